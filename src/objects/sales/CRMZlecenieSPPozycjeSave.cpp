// The writing of one position of an ERP invoice or correction into the CRM's
// result table of its document (dba.ResultProdInfoFA or dba.ResultProdInfoFK;
// dba.ResultProdInfo for orders). The product, unit and VAT rate are resolved
// from their ERP keys; a second line of a product already in the document (in
// a correction: of the same line type) is refused by the table's primary key
// and merged into the stored line when its price and discount agree.

#include "objects/sales/CRMZlecenieSPPozycje.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/DocumentObject.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/DM_ZlecenieSP.h"

#include <exception>
#include <optional>

namespace pelmora::objects::sales {

namespace {

constexpr const char* MsgContext = "Błąd podczas ustawiania pomocniczych paramterów obiektu "
                                   "\"TZlecenieSPPozycjeCollectionItem\"";
// Two texts for the two ways the VAT lookup can fail; FindVatRate passes them to the services
// together.
constexpr const char* MsgNoVatEntry = "Nie znaleziono stwaki VAT o nazwie %s";
constexpr const char* MsgNoVatRow = "Nie znaleziono stawki VAT o nazwie %s";
constexpr const char* MsgInsertFailed = "Błąd podczas dodawania nowego produktu";
constexpr const char* MsgMergeFailed = "Błąd podczas łączenia identycznych pozycji";
// The second line of a difference message (after MsgMergeFailed and CR LF).
constexpr const char* MsgPriceDiffers = "Różne wartości ceny jednostkowej: %.2f <> %s";
constexpr const char* MsgDiscountDiffers = "Różne wartości rabatu: %.2f <> %s";

} // namespace

// Orders and invoices both get the FA lookup and update queries, and only the correction table
// selects the FK pair. An order line that hits a duplicate key never reaches them, because
// InsertPosition returns false for it first.
exchange::TPositionServices SalesPositionServices(exchange::TSharedOperations& shared,
                                                  core::TLog& log, TDM_ZlecenieSP& module,
                                                  const std::string& resultTable) {
    const bool correction = resultTable == CorrectionResultTable;
    return {shared,
            log,
            {module.Q_FindWartoscVAT, module.Q_Tow3JednPodst, module.Q_Tow3JednPrzelicz,
             module.Q_Ins_ProdInfo,
             correction ? module.Q_FindCRMPozycjeFK : module.Q_FindCRMPozycjeFA,
             correction ? module.Q_Upd_ProdInfoFK : module.Q_Upd_ProdInfoFA}};
}

// Any assigned TypPozycji, whatever its value, counts as 1.
int TCRMZlecenieSPPozycjeCollectionItem::LineType() const {
    return TypPozycji.IsUnassigned() ? 0 : 1;
}

bool TCRMZlecenieSPPozycjeCollectionItem::SetContext(core::TLog& log,
                                                     const std::string& resultTable,
                                                     const std::string& documentPrefix,
                                                     const core::Variant& customerId,
                                                     const core::Variant& documentId,
                                                     const core::Variant& repId,
                                                     const std::string& kindName) {
    try {
        // A value that is no whole number raises and lands in the catch. Ids assigned before the
        // failing one keep their new values.
        OwnerRepId = repId.ToInt();
        OwnerDocumentId = documentId.ToInt();
        OwnerCustomerId = customerId.ToInt();
        ResultTable = resultTable;
        SetMessageContext(documentPrefix, kindName, ProduktID, ProduktEXID);
        return true;
    } catch (const std::exception&) {
        log.AddError(exchange::NotAddedMessage(documentPrefix, kindName, MsgContext, {}));
        return false;
    }
}

bool TCRMZlecenieSPPozycjeCollectionItem::ValidatePosition(core::TLog& log) {
    using exchange::TFieldCheck;
    // The product and unit keys must be text; the amounts and the VAT key only need to be set.
    if (!RequireFields(log, {{"ProduktEXID", ProduktEXID, TFieldCheck::Text},
                             {"Ilosc", Ilosc, TFieldCheck::Set},
                             {"Rabat", Rabat, TFieldCheck::Set},
                             {"CenaJednostkowa", CenaJednostkowa, TFieldCheck::Set},
                             {"JednostkaEXID", JednostkaEXID, TFieldCheck::Text},
                             {"StawkaVatEXID", StawkaVatEXID, TFieldCheck::Set}}))
        return false;
    // A missing document id is written as 0 rather than Null.
    if (exchange::IsUnset(IDDokumentu))
        IDDokumentu = 0;
    // Only corrections need a line number, because only their insert writes "Numer pozycji".
    const TFieldCheck lineNumber =
        ResultTable == CorrectionResultTable ? TFieldCheck::Set : TFieldCheck::Skip;
    return RequireFields(log, {{"NrPozycji", NrPozycji, lineNumber}});
}

bool TCRMZlecenieSPPozycjeCollectionItem::FindVatRate(const exchange::TPositionServices& services,
                                                      int category, const std::string& name,
                                                      int& rate) const {
    // The services log both kinds of failure through this item's error context; the rate is then
    // read as a whole number.
    const std::optional<core::Variant> value =
        services.FindVatRate(category, name, {MsgNoVatEntry, MsgNoVatRow}, ErrorTo(services.Log));
    if (!value)
        return false;
    rate = value->ToInt();
    return true;
}

bool TCRMZlecenieSPPozycjeCollectionItem::SavePosition(
    const exchange::TPositionServices& services) {
    if (!ValidatePosition(services.Log))
        return false;
    // Fills ProduktID and JednostkaID from the ERP keys; the insert binds these CRM ids, not the
    // keys.
    if (!services.ResolveProductAndUnit(ProduktEXID, ProduktID, JednostkaEXID, JednostkaID,
                                        ErrorTo(services.Log)))
        return false;
    const std::string vatName = StawkaVatEXID.ToString();
    int rate = 0;
    if (!FindVatRate(services, SalesVatCategory, vatName, rate))
        return false;
    // Only the exempt key gives TypVAT 1; every other key gives 0, whatever its rate.
    TypVAT = vatName == SalesVatExempt ? 1 : 0;
    StawkaVat = rate;
    return InsertPosition(services);
}

// Columns and parameters are appended in matching order. Invoices and corrections add the document
// id, and corrections also add the line type and number. For example dba.ResultProdInfo gets 16
// columns, the FA table 17 and the FK table 19.
std::string TCRMZlecenieSPPozycjeCollectionItem::InsertStatement(const std::string& resultTable) {
    const bool withDocument =
        resultTable == InvoiceResultTable || resultTable == CorrectionResultTable;
    const bool correction = resultTable == CorrectionResultTable;
    std::string sql = "Insert into ";
    sql += resultTable;
    sql += " (RepID, ZlecenieID, KlientID, TowarID, Nazwa, Magazyn, ";
    sql += "  \"Stara ilość\", Ilość, Rabat, \"Cena jednostkowa\", Jednostka, ";
    sql += "  \"ID promocji\", \"Cena sprzedaży\", Rabat1, \"Stawka VAT\",";
    if (withDocument)
        sql += " \"ID dokumentu\",";
    sql += " \"Typ VAT\"";
    if (correction)
        sql += ", \"Typ pozycji\", \"Numer pozycji\"";
    sql += ") ";
    sql += "Values(:RepID, :ZlecenieID, :KlientID, :TowarID, :Nazwa, :Magazyn, ";
    sql += " :Starailosc, :Ilosc, :Rabat, :CenaJednostkowa, :Jednostka, ";
    sql += " :IDpromocji, :CenaSprzedazy, :Rabat1, :StawkaVAT,";
    if (withDocument)
        sql += " :IDdokumentu,";
    sql += " :TypVAT";
    if (correction)
        sql += ", :TypPozycji, :NrPozycji";
    sql += ") ";
    return sql;
}

bool TCRMZlecenieSPPozycjeCollectionItem::InsertPosition(
    const exchange::TPositionServices& services) {
    db::Query& q = services.Queries.Insert;
    try {
        exchange::TSharedOperations& shared = services.Shared;
        q.Close();
        // The statement is set on every call because the one insert query serves all three tables.
        q.SetSql(InsertStatement(ResultTable));
        // A surcharge (a negative discount) writes the price after it.
        const exchange::TPriceTexts texts = services.PriceTexts(
            Rabat.ToDouble(), [&] { return CenaJednostkowa.ToDouble(); },
            [&] { return CenaJednostkowaPoRabacie.ToDouble(); });
        // Name is a single space, while warehouse, sale price and Rabat1 are fixed values; the
        // unit id is bound as text.
        db::BindParams(q,
                       {{"RepID", OwnerRepId},
                        {"ZlecenieID", OwnerDocumentId},
                        {"KlientID", OwnerCustomerId},
                        {"TowarID", ProduktID},
                        {"Nazwa", " "},
                        {"Magazyn", 0},
                        {"Starailosc", StaraIlosc.IsUnassigned() ? core::Variant(0) : StaraIlosc},
                        {"Ilosc", Ilosc},
                        {"Rabat", texts.Discount},
                        {"CenaJednostkowa", texts.Price},
                        {"Jednostka", std::to_string(JednostkaID.ToInt64())},
                        {"IDpromocji", IDPromocji},
                        {"CenaSprzedazy", "0.00"},
                        {"Rabat1", "0.00"},
                        {"StawkaVAT", shared.DotText(StawkaVat.ToDouble())},
                        {"TypVAT", TypVAT}});
        // These parameters exist only in the wider statements, so they are bound under the same
        // table tests InsertStatement uses.
        if (ResultTable == InvoiceResultTable || ResultTable == CorrectionResultTable)
            db::BindParams(q, {{"IDdokumentu", IDDokumentu}});
        if (ResultTable == CorrectionResultTable)
            db::BindParams(q, {{"TypPozycji", LineType()}, {"NrPozycji", NrPozycji}});
        q.Execute();
        return true;
    } catch (const std::exception& e) {
        // A key clash means the product is already in the document (in a correction, with the same
        // line type). An order has no merge and fails here without a message.
        if (db::IsDuplicateKey(e)) {
            if (ResultTable == InvoiceResultTable)
                return MergeInvoicePosition(services);
            if (ResultTable == CorrectionResultTable)
                return MergeCorrectionPosition(services);
            return false;
        }
        // Any other failure logs only the generic message; the database's cause is not kept.
        Error(services.Log, MsgInsertFailed);
        return false;
    }
}

bool TCRMZlecenieSPPozycjeCollectionItem::MergeInvoicePosition(
    const exchange::TPositionServices& services) {
    db::Query& q = services.Queries.FindStored;
    try {
        exchange::TSharedOperations& shared = services.Shared;
        q.Close();
        // Looked up by document and product only, the invoice table's duplicate key.
        db::BindParams(q, {{"ZlecenieID", OwnerDocumentId}, {"TowarID", ProduktID}});
        q.Open();
        if (q.Eof()) {
            q.Close();
            return false; // the row that refused this one is not there: no message
        }
        const double storedPrice = q.FieldByName("Cena jednostkowa").ToDouble();
        const double storedDiscount = q.FieldByName("Rabat").ToDouble();
        const double storedQuantity = q.FieldByName("Ilość").ToDouble();
        q.Close();
        const double rabat = Rabat.ToDouble();
        // With a surcharge (a negative discount), the price after it is compared, which is the
        // price InsertPosition would have written, and the discount is skipped. For example Rabat
        // -5 with price 100 and 105 after it compares the stored price with 105.
        const double price =
            rabat >= 0 ? CenaJednostkowa.ToDouble() : CenaJednostkowaPoRabacie.ToDouble();
        // Compared exactly; any difference refuses the merge and leaves the stored line unchanged.
        if (storedPrice != price) {
            Error(services.Log, std::string(MsgMergeFailed) + "\r\n" + MsgPriceDiffers,
                  {storedPrice, shared.DotText(price)});
            return false;
        }
        if (rabat >= 0 && storedDiscount != rabat) {
            Error(services.Log, std::string(MsgMergeFailed) + "\r\n" + MsgDiscountDiffers,
                  {storedDiscount, shared.DotText(rabat)});
            return false;
        }
        // The quantities are summed, so a stored 3 and a new 2 leave the line at 5; price and
        // discount stay as stored.
        db::ExecuteWith(services.Queries.UpdateStored,
                        {{"Ilosc", Ilosc.ToDouble() + storedQuantity},
                         {"RepID", OwnerRepId},
                         {"ZlecenieID", OwnerDocumentId},
                         {"KlientID", OwnerCustomerId},
                         {"TowarID", ProduktID}});
        return true;
    } catch (const std::exception&) {
        // Closes the query in case the exception came while it was open.
        q.Close();
        Error(services.Log, MsgMergeFailed);
        return false;
    }
}

bool TCRMZlecenieSPPozycjeCollectionItem::MergeCorrectionPosition(
    const exchange::TPositionServices& services) {
    db::Query& q = services.Queries.FindStored;
    // The line type is part of the correction's key, so an assigned and an unassigned line of one
    // product stay separate rows.
    const int lineType = LineType();
    try {
        exchange::TSharedOperations& shared = services.Shared;
        q.Close();
        db::BindParams(q, {{"ZlecenieID", OwnerDocumentId},
                           {"TowarID", ProduktID},
                           {"TypPozycji", lineType}});
        q.Open();
        if (q.Eof()) {
            q.Close();
            return false;
        }
        const double storedPrice = q.FieldByName("Cena jednostkowa").ToDouble();
        const double storedDiscount = q.FieldByName("Rabat").ToDouble();
        const double storedQuantity = q.FieldByName("Ilość").ToDouble();
        q.Close();
        // Unlike the invoice merge, this one compares the list price and the discount even for a
        // surcharge.
        const double price = CenaJednostkowa.ToDouble();
        const double rabat = Rabat.ToDouble();
        if (storedPrice != price) {
            Error(services.Log, std::string(MsgMergeFailed) + "\r\n" + MsgPriceDiffers,
                  {storedPrice, shared.DotText(price)});
            return false;
        }
        if (storedDiscount != rabat) {
            Error(services.Log, std::string(MsgMergeFailed) + "\r\n" + MsgDiscountDiffers,
                  {storedDiscount, shared.DotText(rabat)});
            return false;
        }
        // Besides summing the quantity, this replaces the stored old quantity with this line's
        // StaraIlosc. An unassigned value is passed as it is, while the insert writes 0 in that
        // case.
        db::ExecuteWith(services.Queries.UpdateStored,
                        {{"Ilosc", Ilosc.ToDouble() + storedQuantity},
                         {"StaraIlosc", StaraIlosc},
                         {"RepID", OwnerRepId},
                         {"ZlecenieID", OwnerDocumentId},
                         {"KlientID", OwnerCustomerId},
                         {"TowarID", ProduktID},
                         {"TypPozycji", lineType}});
        return true;
    } catch (const std::exception&) {
        q.Close();
        Error(services.Log, MsgMergeFailed);
        return false;
    }
}

} // namespace pelmora::objects::sales
