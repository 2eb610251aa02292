#pragma once
// The ERP side of the warehouse identifier feedback. When a CRM invoice is
// posted into the ERP, the ERP makes its own warehouse issue for it and the
// posting leaves a row of type 'WydanieZMagazynuEXID' in the exchange table
// (Id_obiektu the ERP issue, Num1 the CRM invoice's ZSP_ID). The queue
// reads the number with the row; this object only checks what the
// queue gave it, writes the exchange file and deletes the row.
//
// Unlike the first version of this object it reads its own files back (the
// standard LoadFromXML): a file left by a stop between its writing and its
// transformation is taken up by the next run like every other queue's,
// instead of making every later collection of the queue fail.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"

namespace pelmora::objects::warehouse {

class TERPDokumentMagEXIDObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TERPDokumentMagEXIDObject, exchange::TDocumentObject)
public:
    TERPDokumentMagEXIDObject() = default;

    // The queue's kind.
    exchange::t_dokument_mag DokumentMag = exchange::dmUnDef;
    // NOTE: the names and their order are the exchange file's format
    // (ERPtoCRM_EXID_WydanieZMagazynu.xsl reads them). KolejkaId: the
    // feedback row's Id; ID: the ERP issue's full number; FakturaID: the CRM
    // invoice (ZSP_ID). EXID and FakturaEXID are never set.
    PELMORA_PUBLISHED_VARIANTS(Header, KolejkaId, ID, EXID, FakturaID, FakturaEXID)

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    // Writes the file; once it is on disk, deletes the feedback row (a failed
    // delete is logged and gives false: the row stays).
    bool SaveToXML() override;
    // Checks the kind and the values the queue set; what fails is logged.
    bool LoadFromDB() override;
    bool SaveToDB() override { NotImplemented("SaveToDB"); }

    // MessagePrefix and KindName of the kind; false for a kind outside the list.
    bool BuildTexts();
};

} // namespace pelmora::objects::warehouse
