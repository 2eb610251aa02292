#pragma once
// The CRM side of the warehouse identifier feedback: the number of the
// warehouse issue the ERP made for a posted CRM invoice becomes the DMG_EXID
// of every CRM warehouse document tied to that invoice (DMG_DZIECKO =
// ZSP_ID), whatever its type, in one transaction of the CRM connection. The
// update sets a value, so it may be applied any number of times; an invoice
// without tied documents changes nothing and succeeds.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"

namespace pelmora::objects::warehouse {

// NOTE: the statement of Q_UpdateWZEXID (warehouse documents' statements, CRM connection).
inline constexpr const char* UpdateWZEXIDSql =
    "update dba.dokument_mag set dmg_exid=:EXID\n where dmg_dziecko=:FakturaId";

class TCRMDokumentMagEXIDObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TCRMDokumentMagEXIDObject, exchange::TDocumentObject)
public:
    TCRMDokumentMagEXIDObject() = default;

    // The kind; it only names the document in messages.
    exchange::t_dokument_mag DokumentMag = exchange::dmUnDef;
    // NOTE: the names and their order are the exchange file's format. ID:
    // messages only; EXID: the ERP issue's number, the new DMG_EXID;
    // FakturaID: the CRM invoice whose documents get it.
    PELMORA_PUBLISHED_VARIANTS(Header, ID, EXID, FakturaID)

    // DMG_FLAGA2 of the kind (201 to 206); computed, not used further.
    int DocumentTypeCode = 0;

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { NotImplemented("SaveToXML"); }
    bool LoadFromDB() override { NotImplemented("LoadFromDB"); }
    // The number given to the invoice's warehouse documents.
    bool SaveToDB() override;

private:
    // The checks and the update inside the transaction.
    bool UpdateDocuments();
};

} // namespace pelmora::objects::warehouse
