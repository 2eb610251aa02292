#pragma once
// The ERP side of the sales document exchange. It reads an invoice or an
// invoice correction of the ERP (CDN.TraNag with its elements) into an
// exchange file, removing the work item's row from the exchange table once
// the file is written; and it posts an order, invoice or cash receipt read
// from an exchange file into the ERP through the ERP's automation
// (SaveToDB, ERPZlecenieSPPosting.cpp).

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "objects/sales/ERPZlecenieSPPozycje.h"

#include <memory>
#include <string>

namespace pelmora::exchange {
class TErpAutomation;
}

namespace pelmora::objects::sales {

class TErpPosting;

class TERPZlecenieSPObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TERPZlecenieSPObject, exchange::TDocumentObject)
public:
    TERPZlecenieSPObject() = default;

    // The kind: set by the queue before loading, read from the file when posting.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format; the
    // style sheets CRMtoERP_*.xsl write them.
    PELMORA_PUBLISHED_VARIANTS(Header, KolejkaId, ID, EXID, Numer, NumerKorekty, KlientId,
                               PlatnikId, DataRealizacji, DataWystawienia, Uwagi, DataPlatnosci,
                               SposobPlatnosci, Kwota, Magazyn, RejestrKasowy,
                               FakturaEXIDZwiazanaZKP, TypKorekty)
    TERPZlecenieSPPozycjeCollection Pozycje;

    // The standard reading; a file that cannot be read is logged with its name.
    bool LoadFromXML() override;
    // The file, then the work item's exchange-table row is deleted; false
    // without a KolejkaId.
    bool SaveToXML() override;
    // Invoices and corrections with their lines.
    bool LoadFromDB() override;
    // Posts an order, invoice or cash receipt into the ERP through the
    // automation of the object's context (ERPZlecenieSPPosting.cpp).
    bool SaveToDB() override;

    // ---- Steps of LoadFromDB.
    // The kind word of an invoice or correction and the message texts; any
    // other kind is logged: false.
    bool SetUpLoadKind();
    bool LoadInvoiceHeader(core::Variant& correctedId);
    bool LoadInvoicePositions(const core::Variant& correctedId);
    // The entry for a header the header query did not find.
    void ReportMissingHeader();

    // Whether the last SaveToDB found the document already in the ERP (a
    // posting that a stop interrupted after the ERP saved it) and finished it
    // instead of creating it again.
    bool FoundPosted = false;

private:
    friend class TErpPosting;
};

// Source warehouse of an invoice by the text of Magazyn; 0 when there is none.
int SourceWarehouseOf(const std::string& magazyn);

} // namespace pelmora::objects::sales
