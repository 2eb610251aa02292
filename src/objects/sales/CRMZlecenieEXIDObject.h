#pragma once
// The CRM side of the sales identifier feedback: the number a document got
// in the ERP becomes the EXID (ZSP_EXID) of the CRM document it came from
// (dba.ZLECENIE_SP, by ZSP_ID and the kind's type code ZSP_FLAGA2). A
// feedback that is already there is recognised and succeeds without a write;
// a document that already carries another number keeps it. It reads its
// exchange file and writes the CRM; it neither reads the CRM into a file nor
// writes one.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"

#include <string>

namespace pelmora::objects::sales {

// The two statements of the update, as the CRM's sales data module holds them.
// NOTE: Q_Upd_Zlecenie is also the EXID update of the saving of ERP invoices
// into the CRM; both must set ZSP_EXID by ZSP_ID and ZSP_FLAGA2 alone.
extern const char* const Q_FindZlecenie_byID;
extern const char* const Q_Upd_Zlecenie;

class TCRMZlecenieEXIDObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TCRMZlecenieEXIDObject, exchange::TDocumentObject)
public:
    // The kind of the document; selects its type code.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format, which
    // ERPtoCRM_EXID_Faktura.xsl writes. ID: the CRM document (ZSP_ID); EXID:
    // the ERP document's number to store.
    PELMORA_PUBLISHED_VARIANTS(Properties, ID, EXID)

    // ---- Working fields.
    // ZSP_FLAGA2 of the kind (102, 104, 105, 106, 107).
    int DocumentTypeCode = 0;
    // The ZSP_EXID found in the CRM by SaveToDB.
    std::string StoredExid;

    // The standard reading; a file that cannot be read is logged with its name.
    bool LoadFromXML() override;
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    // In one transaction of the CRM connection: the document's ZSP_EXID is
    // read; empty, it gets EXID; equal to EXID, nothing is written and the
    // feedback counts as done; another number is kept and the item fails. An
    // empty EXID is refused (it would consume the feedback and store nothing).
    bool SaveToDB() override;

    // From ZlecenieSP: DocumentTypeCode, MessagePrefix and KindName; an
    // unknown kind is logged with the ending "uaktualniony": false.
    bool SetUpKind();

private:
    // Inside SaveToDB's transaction: reads the document's ZSP_EXID and writes
    // EXID into an empty one; false after the cause is logged (no such
    // document, another number stored); database failures are raised.
    bool UpdateDocument();
};

} // namespace pelmora::objects::sales
