/*
 * Reads the exchange-table rows of one document kind, joined to the ERP document each names, and
 * turns every row into the keys of an export object. DocumentKind picks both the query text and
 * the number column, so it must be set before SelectQuery is first called. ReadRow copies a row's
 * queue id, CRM id and ERP number into an item, and SetExportKeys puts them onto the source object
 * with the kind.
 */
#include "objects/sales/M2CZlecenieSPEXIDListQueue.h"

#include "db/Query.h"

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

// Each query keeps only the rows whose typ_obiektu names its kind; orders and invoices join trade
// headers, and cash receipts join cash entries, so the number column differs by kind.
const char* const Q_Find_EXIDZamowien =
    "SELECT * FROM dbo.Wymiana_danych wd inner join CDN.TraNag tn on wd.id_obiektu = "
    "tn.trn_trnid WHERE wd.typ_obiektu = 'ZlecenieEXID'";
const char* const Q_Find_EXIDFaktura =
    "SELECT * FROM dbo.Wymiana_danych wd inner join CDN.TraNag tn on wd.id_obiektu = "
    "tn.trn_trnid WHERE wd.typ_obiektu = 'FakturaEXID'";
const char* const Q_Find_EXIDKP =
    "SELECT * FROM dbo.Wymiana_danych wd inner join CDN.bnkzapisy bz on wd.id_obiektu = "
    "bz.bzp_bzpid WHERE wd.typ_obiektu = 'WplataGotowkiEXID'";

namespace {

constexpr const char* OrdersStartText =
    "Rozpoczęcie zbierania obiektów EXID do zamówień z bazy danych";
// The number columns of trade documents and of cash entries.
constexpr const char* TradeNumberColumn = "TrN_NumerPelny";
constexpr const char* CashNumberColumn = "BZp_NumerPelny";

} // namespace

TM2CZlecenieSPEXIDListQueue::~TM2CZlecenieSPEXIDListQueue() = default;

std::string TM2CZlecenieSPEXIDListQueue::NumberColumn() const {
    switch (DocumentKind) {
    case zsZamowienie:
    case zsFaktura:
        return TradeNumberColumn;
    case zsKasaPrzyjela:
        return CashNumberColumn;
    default:
        return {};
    }
}

// Returns null for any other kind, and also while there is no ERP connection.
db::Query* TM2CZlecenieSPEXIDListQueue::SelectQuery() {
    const char* sql = nullptr;
    switch (DocumentKind) {
    case zsZamowienie:
        sql = Q_Find_EXIDZamowien;
        break;
    case zsFaktura:
        sql = Q_Find_EXIDFaktura;
        break;
    case zsKasaPrzyjela:
        sql = Q_Find_EXIDKP;
        break;
    default:
        return nullptr;
    }
    // The query is built once and then reused, so a later change of DocumentKind keeps the first
    // kind's text.
    if (!query_ && ErpConnection != nullptr)
        query_ = std::make_unique<db::Query>(*ErpConnection, sql);
    return query_.get();
}

std::string TM2CZlecenieSPEXIDListQueue::CollectionStartText() const {
    return DocumentKind == zsZamowienie ? OrdersStartText : std::string();
}

void TM2CZlecenieSPEXIDListQueue::ReadRow(const db::Query& row, RObiektZlecenieEXID& item) {
    item.QueueId = row.FieldByName("Id").ToString();
    item.CrmId = row.FieldByName("Num1").ToString();
    item.ErpNumber = row.FieldByName(NumberColumn()).ToString();
}

void TM2CZlecenieSPEXIDListQueue::SetExportKeys(const RObiektZlecenieEXID& item,
                                                TERPZlecenieEXIDObject& source) {
    source.ZlecenieSP = DocumentKind;
    source.KolejkaId = item.QueueId;
    source.EXID = item.CrmId;
    source.ID = item.ErpNumber;
}

} // namespace pelmora::objects::sales
