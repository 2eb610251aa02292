#pragma once
// The ERP side of the sales identifier feedback. When a sales document that
// came from the CRM has been booked in the ERP, the ERP side leaves a row in
// its exchange table (type 'ZlecenieEXID', 'FakturaEXID' or
// 'WplataGotowkiEXID') that ties the ERP document to the CRM document: the
// ERP document's id in Id_obiektu, the CRM document's id in Num1. The queue
// reads the row and the document's full number; this object carries them into
// an exchange file and then takes the row out of the exchange table. It reads
// and writes nothing else: SaveToDB is not supported.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"

namespace pelmora::objects::sales {

class TERPZlecenieEXIDObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TERPZlecenieEXIDObject, exchange::TDocumentObject)
public:
    // The kind of the document; the queue's kind.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format, which
    // ERPtoCRM_EXID_Faktura.xsl reads. KolejkaId: the exchange-table row (Id);
    // ID: the ERP document's full number; EXID: the CRM document's id (Num1).
    PELMORA_PUBLISHED_VARIANTS(Properties, KolejkaId, ID, EXID)

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    // Writes the file; once it is on disk, deletes the exchange-table row
    // KolejkaId. A row that cannot be deleted is logged and fails the export
    // (the row is then offered again and supersedes the file).
    bool SaveToXML() override;
    // Reads no database: sets up the kind's texts, then requires KolejkaId, ID
    // and EXID, in this order, to hold a text. An empty one (a row without
    // Num1, a document without a number) is logged and keeps the row in the
    // exchange table.
    bool LoadFromDB() override;
    bool SaveToDB() override { NotImplemented("SaveToDB"); }

    // From ZlecenieSP: MessagePrefix and KindName; an unknown kind is logged
    // with the ending "załadowany": false.
    bool SetUpKind();
};

} // namespace pelmora::objects::sales
