#pragma once
// The ERP side of the receivables. When the ERP settles an invoice or an
// invoice correction, it leaves a row of type 'ROZLICZONA' in its exchange
// table Wymiana_Danych whose Id_obiektu is the settled document (CDN.TraNag).
// TERPNaleznoscObject turns one such row into an exchange file for the CRM:
// it checks that the document exists, learns its kind and full number,
// writes its file and then deletes the row. It writes nothing into a
// database otherwise: SaveToDB is not supported.

#include "core/Published.h"
#include "exchange/DocumentKinds.h"
#include "exchange/DocumentObject.h"
#include "exchange/ObjectCollection.h"

namespace pelmora::db {
class Query;
}

namespace pelmora::objects::receivables {

// A position of a receivable; the ERP side never fills one (the file carries
// an empty collection).
class TERPNaleznoscPozycjeCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TERPNaleznoscPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;
    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, Ilosc, Rabat, CenaJednostkowa, Jednostka,
                               JednostkaName, StawkaVat, StawkaVatName, TypPozycji, NrPozycji)
};

class TERPNaleznoscPozycjeCollection
    : public exchange::TObjectCollectionOf<TERPNaleznoscPozycjeCollectionItem> {
    PELMORA_CLASS(TERPNaleznoscPozycjeCollection, exchange::TObjectCollection)
};

class TERPNaleznoscObject : public exchange::TDocumentObject {
    PELMORA_CLASS(TERPNaleznoscObject, exchange::TDocumentObject)
public:
    TERPNaleznoscObject() = default;

    // zsKorektaFaktury when the document's TrN_Korekta is not 0, else zsFaktura.
    exchange::t_zlecenie_sp ZlecenieSP = exchange::zsUnDef;
    // NOTE: the names and their order are the exchange file's format
    // (ERPtoCRM_Naleznosc.xsl reads them). The queue sets KolejkaId (the
    // row's Id), KlientId ("0") and Numer (the row's Id_obiektu, which
    // LoadFromDB replaces by the full number); LoadFromDB sets FakturaId.
    // The others are never set.
    PELMORA_PUBLISHED_VARIANTS(Header, KolejkaId, FakturaId, FakturaEXID, Numer, NumerKorekty,
                               KlientId, PlatnikId, Uwagi, Kwota, DataFaktury, DataSplaty, Data,
                               Zaklad, TerminPlatnosci)
    TERPNaleznoscPozycjeCollection Pozycje;

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    // Writes the file; once it is on disk, deletes the settlement's row from
    // the exchange table. A failed delete is logged and gives false (the row
    // stays and is offered again).
    bool SaveToXML() override;
    // Checks the settled document and reads its kind, identifier and full
    // number; a document the ERP does not have is logged: false. Database
    // failures are raised to the queue.
    bool LoadFromDB() override;
    bool SaveToDB() override { NotImplemented("SaveToDB"); }

private:
    // Opens `query` (closed first) for the document Numer names under the
    // parameter `param`; true when it found the document.
    bool OpenDocument(db::Query& query, const char* param) const;
    // Kind from TrN_Korekta of the open query's row.
    void ReadKind(const db::Query& row);
    // Logs MessagePrefix + text + CR LF + the closing line; false.
    bool Fail(const char* text) const;
};

} // namespace pelmora::objects::receivables
