// Save of a stand-in session: what the ERP writes for the new records of a
// session, in one transaction (StandInAutomation.h states it).

#include "core/DateTime.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "erp/StandInObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace pelmora::erp {

namespace {

// Amounts below this are nothing (half a grosz).
constexpr double Nothing = 0.005;
// Document types of the ERP.
constexpr int TypeOrder = 308;
// Saving a document of this type also writes a warehouse issue of TypeIssue and a payment event in
// CDN.BnkZdarzenia (see SaveDocument).
constexpr int TypeInvoice = 302;
// SaveDocument never accepts this type from a record. It uses it only for the issue it generates
// alongside an invoice.
constexpr int TypeIssue = 306;
// BZd_DokumentTyp of an invoice's payment event.
constexpr int EventOfInvoice = 1;
// Symbol of the definition of the warehouse issues the ERP generates.
constexpr const char* IssueDefinition = "WZ";

using TParams = std::initializer_list<std::pair<const char*, core::Variant>>;

// Sets each named parameter in list order and returns the same query, so the caller can chain Open
// or Execute in one expression.
db::Query& Bind(db::Query& query, TParams params) {
    for (const auto& [name, value] : params)
        query.SetParam(name, value);
    return query;
}

// For statements that return no rows. The query exists only for the length of this call.
void Exec(db::Connection& db, const std::string& sql, TParams params) {
    db::Query query(db, sql);
    Bind(query, params).Execute();
}

// The first row of a query; raises `missing` when there is none.
std::map<std::string, core::Variant> Row(db::Connection& db, const std::string& sql, TParams params,
                                         const std::string& missing) {
    db::Query query(db, sql);
    Bind(query, params).Open();
    // Eof right after Open means the query produced no rows. The caller's message (for example
    // "Brak magazynu o id=7") is raised instead of returning an empty map.
    if (query.Eof())
        Raise(missing);
    std::map<std::string, core::Variant> row;
    // Only the first row is read. Column names are upper-cased, so callers look up "DEA_DEAID" or
    // "BZP_KWOTA" whatever case the database reports.
    for (int i = 0; i < query.FieldCount(); ++i)
        row[Upper(query.FieldName(i))] = query.Field(i);
    return row;
}

int64_t MaxOf(db::Connection& db, const std::string& sql, TParams params) {
    db::Query query(db, sql);
    Bind(query, params).Open();
    // An empty table yields either no row or a null max. Both count as 0, so the first key of a
    // table is 1.
    return query.Eof() || query.Field(0).IsUnassigned() ? 0 : query.Field(0).ToInt64();
}

// The next key of a table: the ERP's keys grow by one.
int64_t NextKey(db::Connection& db, const std::string& table, const std::string& column) {
    // Reads max(column)+1 afresh on each call, so the second of two inserts into one table within
    // a Save sees the first one's row. The table and column names are pasted into the statement
    // text, not bound.
    return MaxOf(db, "select max(" + column + ") from " + table, {}) + 1;
}

double Round2(double value) {
    // Rounds to two decimals with a 1e-7 nudge away from zero. For example, 2.675 times 100 is
    // stored as 267.4999…; the nudge makes it 267.5000001, which rounds to 268, giving 2.68.
    // Negative values are nudged downward, so -2.675 gives -2.68.
    return std::round(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

// A number put as a number or as a text with "," or "." as the separator.
double NumberOf(const core::Variant& value, std::string_view property) {
    // Numeric variants convert directly; only text is parsed.
    if (value.IsNumeric())
        return value.ToDouble();
    if (value.IsText()) {
        std::string text = value.ToString();
        // Commas become dots, so "12,50" reads as 12.5. Note that "1,234.5" becomes "1.234.5",
        // which is then rejected.
        for (char& c : text)
            if (c == ',')
                c = '.';
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // The whole text must be consumed, so an empty text or "12,5 zł" falls through and raises.
        if (!text.empty() && end && *end == '\0')
            return d;
    }
    // Reached for text that did not parse and for variants that are neither numeric nor text.
    // Raise never returns, so no value is needed.
    Raise("Właściwość " + std::string(property) + ": \"" + value.ToString() + "\" nie jest liczbą");
}

double NumberOr(const TStandInRecord& record, std::string_view property, double fallback) {
    const core::Variant* v = record.Value(property);
    // A property put as unassigned counts as not put and takes the fallback. A value that is put
    // but is not a number still raises.
    return v && !v->IsUnassigned() ? NumberOf(*v, property) : fallback;
}

double RequiredNumber(const TStandInRecord& record, std::string_view property,
                      const std::string& what) {
    const core::Variant* v = record.Value(property);
    // The message starts with `what`, for example "Element 2 dokumentu: brak właściwości IloscJM".
    if (!v || v->IsUnassigned())
        Raise(what + ": brak właściwości " + std::string(property));
    return NumberOf(*v, property);
}

int64_t WholeOf(const core::Variant& value, std::string_view property) {
    const double d = NumberOf(value, property);
    // A value of 3 or "3,0" gives 3, while 2.5 raises. The cast is reached only for values that
    // are already whole.
    if (d != std::floor(d))
        Raise("Właściwość " + std::string(property) + ": \"" + value.ToString() +
              "\" nie jest liczbą całkowitą");
    return static_cast<int64_t>(d);
}

// A date put as a date (or its day count), or as a text "yyyy-mm-dd" or
// "mm-dd-yyyy"; the day only.
core::TDateTime DateOf(const core::Variant& value, std::string_view property) {
    // Dates and floats are taken as day counts and floored, so 45000.75 becomes 45000 and the time
    // of day is dropped.
    if (value.Type() == core::varDate || value.IsFloat())
        return std::floor(value.ToDate());
    if (value.IsText()) {
        // Only the first ten characters are examined, so a "yyyy-mm-ddThh:mm" text is read by its
        // date part alone.
        const std::string t = value.ToString().substr(0, 10);
        int y = 0, m = 0, d = 0;
        bool parsed = false;
        // The dash positions choose the layout: dashes at 4 and 7 mean year-month-day, dashes at 2
        // and 5 mean month-day-year. Any other shape raises below, as does a day that
        // TryEncodeDate rejects, such as month 13.
        if (t.size() == 10 && t[4] == '-' && t[7] == '-')
            parsed = std::sscanf(t.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3;
        else if (t.size() == 10 && t[2] == '-' && t[5] == '-')
            parsed = std::sscanf(t.c_str(), "%2d-%2d-%4d", &m, &d, &y) == 3;
        core::TDateTime out = 0;
        if (parsed && core::TryEncodeDate(y, m, d, out))
            return out;
    }
    Raise("Właściwość " + std::string(property) + ": \"" + value.ToString() + "\" nie jest datą");
}

core::TDateTime Today() {
    // Today as a whole day, matching the floored dates DateOf returns, so comparisons against a
    // report's days are by day only.
    return std::floor(core::Now());
}

core::TDateTime DateOr(const TStandInRecord& record, std::string_view property,
                       core::TDateTime fallback) {
    const core::Variant* v = record.Value(property);
    return v && !v->IsUnassigned() ? DateOf(*v, property) : fallback;
}

core::Variant DateValue(core::TDateTime d) {
    return core::Variant::FromDate(d);
}

std::string Replace(std::string text, std::string_view what, std::string_view with) {
    // Each search resumes after the inserted text, so a replacement that itself contains `what` is
    // not expanded again.
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A number by a definition's scheme: the string with its year and account
// filled in and the number's mark kept, the next number of that string, and
// the full number.
struct TNumber {
    // Keeps the number mark, so it identifies documents of one scheme, year and account when
    // NextNumber looks up the highest number already used.
    std::string String;
    // One more than the highest number stored under String; 1 when there is none.
    int64_t Nr = 0;
    std::string Full;
};

TNumber NextNumber(db::Connection& db, const std::string& scheme, core::TDateTime date,
                   const std::string& account, const std::string& maxSql, TParams extra) {
    const int year = core::DecodeDateTime(date).Year;
    TNumber n;
    // For example, the scheme "FA/@numer/@rok" becomes String "FA/@numer/" plus the year. Trade
    // documents pass an empty account, so "@rejestr" vanishes; cash entries pass the account
    // symbol.
    n.String = Replace(Replace(scheme, "@rok", std::to_string(year)), "@rejestr", account);
    db::Query query(db, maxSql);
    // :Numer is bound before `extra`, so every maxSql must use :Numer. Trade queries also bind
    // :Typ through `extra`.
    query.SetParam("Numer", core::Variant(n.String));
    Bind(query, extra).Open();
    n.Nr = (query.Eof() || query.Field(0).IsUnassigned() ? 0 : query.Field(0).ToInt64()) + 1;
    // "@numerS" is checked first because replacing "@numer" inside it would leave a stray "S".
    // With Nr 1, "FA/@numer/…" gives Full "FA/1/…".
    const std::string mark = n.String.find("@numerS") != std::string::npos ? "@numerS" : "@numer";
    n.Full = Replace(n.String, mark, std::to_string(n.Nr));
    return n;
}

// Leaves a row in the exchange table, as the ERP side does.
void LeaveExchangeRow(db::Connection& db, const char* type, int64_t objectId,
                      const core::Variant& num1) {
    // Each row takes its own key from NextKey and stores the full current date and time, not just
    // the day.
    Exec(db,
         "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) "
         "values (:Id, :Obiekt, :Typ, :Data, :Num1)",
         {{"Id", core::Variant(NextKey(db, "dbo.Wymiana_Danych", "Id"))},
          {"Obiekt", core::Variant(objectId)},
          {"Typ", core::Variant(type)},
          {"Data", DateValue(core::Now())},
          {"Num1", num1}});
}

// The feedback row of a record given the CRM identifier (IdCRM).
void LeaveFeedback(db::Connection& db, const TStandInRecord& record, const char* type,
                   int64_t objectId) {
    const core::Variant* crm = record.Value("IdCRM");
    if (!crm || crm->IsUnassigned())
        return;
    LeaveExchangeRow(db, type, objectId, core::Variant(WholeOf(*crm, "IdCRM")));
}

// The attributes of a saved document (`trnId`) or cash entry (`bzpId`): one
// CDN.DokAtrybuty row each, under the definition its code names.
void SaveAttributes(db::Connection& db, const TStandInRecord& record, const core::Variant& trnId,
                    const core::Variant& bzpId) {
    // Attributes are inserted in the order they were added. Exactly one of trnId and bzpId is
    // given by the callers; the other is null.
    for (const auto& attribute : record.AttributeRecords) {
        const core::Variant* code = attribute->Value("Kod");
        // A missing, unassigned or empty Kod raises. So does a Kod with no CDN.DefAtrybuty row,
        // through Row.
        if (!code || code->IsUnassigned() || code->ToString().empty())
            Raise("Atrybut dokumentu nie ma kodu (Kod)");
        const auto definition =
            Row(db, "select DeA_DeAID from CDN.DefAtrybuty where DeA_Kod = :Kod",
                {{"Kod", *code}}, "Brak definicji atrybutu o kodzie " + code->ToString());
        const core::Variant* value = attribute->Value("Wartosc");
        // Wartosc is stored as its text form, whatever variant type was put, and as NULL when not
        // put.
        Exec(db,
             "insert into CDN.DokAtrybuty (DAt_DAtID, DAt_DeAID, DAt_TrNID, DAt_BZpID, "
             "DAt_WartoscTxt) values (:Id, :DeA, :TrN, :BZp, :Wartosc)",
             {{"Id", core::Variant(NextKey(db, "CDN.DokAtrybuty", "DAt_DAtID"))},
              {"DeA", definition.at("DEA_DEAID")},
              {"TrN", trnId},
              {"BZp", bzpId},
              {"Wartosc", value && !value->IsUnassigned() ? core::Variant(value->ToString())
                                                          : core::Variant::Null()}});
    }
}

// One line of a trade document, as the ERP computes it.
struct TLine {
    int64_t Product = 0;
    // Rate is a percentage taken from the product. PriceW is Price0 less Discount percent. Net and
    // Gross are the line's values, each rounded by Round2.
    double Quantity = 0, Price0 = 0, Discount = 0, PriceW = 0, Rate = 0, Net = 0, Gross = 0;
    std::string Unit;
    // Copied from the element's LpPow, or else its Lp. It stays unassigned when neither was put.
    core::Variant LpPow;
};

struct THeader {
    int Type = 0;
    int64_t Definition = 0;
    TNumber Number;
    core::TDateTime DataDok = 0, DataWys = 0, Termin = 0;
    int64_t Warehouse = 0;
    int64_t Buyer = 0;
    core::Variant Recipient, PaymentForm, InvoiceId, Buffer, Description, ForeignNumber;
    // Sums of the lines' already rounded values, rounded again after summing.
    double Net = 0, Gross = 0;
};

int64_t InsertDocument(db::Connection& db, const THeader& h, const std::vector<TLine>& lines,
                       int quantitySign) {
    // The header key is taken before any element, so every TraElem row can point at it through
    // TrE_TrNId.
    const int64_t id = NextKey(db, "CDN.TraNag", "TrN_TrNID");
    // TrN_Rodzaj is always Type times 1000 and TrN_Korekta is always 0. :DataDok fills both
    // TrN_DataDok and TrN_DataOpe.
    Exec(db,
         "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_DDfId, "
         "TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_NumerObcy, TrN_Bufor, TrN_Korekta, "
         "TrN_DataDok, "
         "TrN_DataWys, TrN_DataOpe, TrN_Termin, TrN_MagZrdId, TrN_PodID, TrN_OdbID, TrN_FPlId, "
         "TrN_FaId, TrN_RazemNetto, TrN_RazemBrutto, TrN_Opis) values (:Id, :Typ, :Rodzaj, "
         ":DDf, :Pelny, :String, :Nr, :Obcy, :Bufor, 0, :DataDok, :DataWys, :DataDok, :Termin, "
         ":Mag, "
         ":Pod, :Odb, :FPl, :Fa, :Netto, :Brutto, :Opis)",
         {{"Id", core::Variant(id)},
          {"Typ", core::Variant(h.Type)},
          {"Rodzaj", core::Variant(h.Type * 1000)},
          {"DDf", core::Variant(h.Definition)},
          {"Pelny", core::Variant(h.Number.Full)},
          {"String", core::Variant(h.Number.String)},
          {"Nr", core::Variant(h.Number.Nr)},
          {"Obcy", h.ForeignNumber},
          {"Bufor", h.Buffer},
          {"DataDok", DateValue(h.DataDok)},
          {"DataWys", DateValue(h.DataWys)},
          {"Termin", DateValue(h.Termin)},
          {"Mag", core::Variant(h.Warehouse)},
          {"Pod", core::Variant(h.Buyer)},
          {"Odb", h.Recipient},
          {"FPl", h.PaymentForm},
          {"Fa", h.InvoiceId},
          {"Netto", core::Variant(h.Net)},
          {"Brutto", core::Variant(h.Gross)},
          {"Opis", h.Description}});
    // Lines are numbered from 1 in the order of `lines`, and each takes the next TrE_TrEID.
    int lp = 0;
    for (const TLine& l : lines) {
        ++lp;
        // quantitySign is 1 for the document itself and -1 for an invoice's issue. The issue
        // therefore reuses the same lines with negated quantities; prices and values keep their
        // sign.
        Exec(db,
             "insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_LpPow, TrE_TwrId, "
             "TrE_Ilosc, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka, TrE_WartoscNetto, "
             "TrE_WartoscBrutto) values (:Id, :Dok, :Lp, :LpPow, :Twr, :Ilosc, :Jm, :Cena0, "
             ":CenaW, :Rabat, :Stawka, :Netto, :Brutto)",
             {{"Id", core::Variant(NextKey(db, "CDN.TraElem", "TrE_TrEID"))},
              {"Dok", core::Variant(id)},
              {"Lp", core::Variant(lp)},
              {"LpPow", l.LpPow},
              {"Twr", core::Variant(l.Product)},
              {"Ilosc", core::Variant(quantitySign * l.Quantity)},
              {"Jm", core::Variant(l.Unit)},
              {"Cena0", core::Variant(l.Price0)},
              {"CenaW", core::Variant(l.PriceW)},
              {"Rabat", core::Variant(l.Discount)},
              {"Stawka", core::Variant(l.Rate)},
              {"Netto", core::Variant(l.Net)},
              {"Brutto", core::Variant(l.Gross)}});
    }
    return id;
}

// Numbers are counted per number string and document type. An invoice and its issue are numbered
// independently even when their strings are equal.
const char* TradeNumberMax =
    "select max(TrN_NumerNr) from CDN.TraNag where TrN_NumerString = :Numer and "
    "TrN_TypDokumentu = :Typ";

int64_t SaveDocument(db::Connection& db, TStandInRecord& doc) {
    const std::string what = "Dokument";
    const core::Variant* typeValue = doc.Value("TypDokumentu");
    if (!typeValue || typeValue->IsUnassigned())
        Raise("Dokument nie ma typu (TypDokumentu)");
    THeader h;
    h.Type = static_cast<int>(WholeOf(*typeValue, "TypDokumentu"));
    if (h.Type != TypeOrder && h.Type != TypeInvoice)
        Raise("Typ dokumentu " + std::to_string(h.Type) + " nie jest obsługiwany");
    // Rodzaj is optional, but if put its text must match Type times 1000, for example "302000" for
    // an invoice.
    if (const core::Variant* rodzaj = doc.Value("Rodzaj");
        rodzaj && rodzaj->ToString() != std::to_string(h.Type * 1000))
        Raise("Rodzaj " + rodzaj->ToString() + " nie zgadza się z typem dokumentu " +
              std::to_string(h.Type));
    // The definition is reached through the numerator's DefinicjaDokumentu. Its DDf_Klasa must
    // equal the document type.
    TStandInRecord* definition =
        doc.NumeratorRecord ? doc.NumeratorRecord->RecordValue("DefinicjaDokumentu") : nullptr;
    if (!definition)
        Raise("Dokument nie ma definicji dokumentu (Numerator.DefinicjaDokumentu)");
    // Field raises when the record has no such column, so a definition record without DDf_Klasa
    // fails here as well.
    if (definition->Field("DDf_Klasa").ToInt() != h.Type)
        Raise("Definicja " + definition->Field("DDf_Symbol").ToString() +
              " nie dotyczy dokumentów typu " + std::to_string(h.Type));
    TStandInRecord* buyer = doc.RecordValue("Podmiot");
    if (!buyer)
        Raise("Dokument nie ma kontrahenta (Podmiot)");
    // The warehouse id is required and truncated to a whole number (2.9 gives 2). It must exist in
    // CDN.Magazyny; the row itself is not used.
    h.Warehouse = static_cast<int64_t>(RequiredNumber(doc, "MagazynZrodlowyID", what));
    Row(db, "select Mag_MagId from CDN.Magazyny where Mag_MagId = :Id",
        {{"Id", core::Variant(h.Warehouse)}}, "Brak magazynu o id=" + std::to_string(h.Warehouse));
    // Every check in this block runs before any insert, so a rejected document writes nothing and
    // reads no number.
    if (doc.ElementRecords.empty())
        Raise("Dokument nie ma elementów");

    h.Definition = *definition->Key;
    h.Buyer = *buyer->Key;
    if (TStandInRecord* recipient = doc.RecordValue("Odbiorca"))
        h.Recipient = core::Variant(*recipient->Key);
    // Defaults: DataDok is today, DataWys is DataDok, and Termin is DataDok plus the payment
    // form's FPl_Termin days. With FPl_Termin 14 and no Termin put, Termin is DataDok+14.
    h.DataDok = DateOr(doc, "DataDok", Today());
    h.DataWys = DateOr(doc, "DataWys", h.DataDok);
    double days = 0;
    if (TStandInRecord* form = doc.RecordValue("FormaPlatnosci")) {
        h.PaymentForm = core::Variant(*form->Key);
        const core::Variant& termin = form->Field("FPl_Termin");
        days = termin.IsUnassigned() ? 0 : termin.ToDouble();
    }
    h.Termin = DateOr(doc, "Termin", h.DataDok + days);
    // Any nonzero Bufor gives 1 and no Bufor gives 0. A Bufor that is not a number raises.
    h.Buffer = core::Variant(static_cast<int>(NumberOr(doc, "Bufor", 0) != 0 ? 1 : 0));
    if (const core::Variant* opis = doc.Value("Opis"))
        h.Description = *opis;
    if (const core::Variant* obcy = doc.Value("NumerObcy"))
        h.ForeignNumber = *obcy;

    std::vector<TLine> lines;
    for (const auto& element : doc.ElementRecords) {
        // The element's 1-based position, used only in messages.
        const std::string which = "Element " + std::to_string(lines.size() + 1) + " dokumentu";
        TStandInRecord* product = element->RecordValue("Towar");
        if (!product)
            Raise(which + " nie ma towaru");
        TLine l;
        l.Product = *product->Key;
        l.Quantity = RequiredNumber(*element, "IloscJM", which);
        if (l.Quantity <= 0)
            Raise(which + ": ilość musi być większa od zera");
        l.Price0 = NumberOr(*element, "Cena0", 0);
        l.Discount = NumberOr(*element, "Rabat", 0);
        // Quantity must be above zero, Price0 at least zero, and Discount between 0 and 100.
        if (l.Price0 < 0 || l.Discount < 0 || l.Discount > 100)
            Raise(which + ": nieprawidłowa cena lub rabat");
        const core::Variant& rate = product->Field("Twr_Stawka");
        l.Rate = rate.IsUnassigned() ? 0 : rate.ToDouble();
        l.Unit = product->Field("Twr_JM").ToString();
        // Example: Price0 10, Discount 15, Quantity 3, Rate 23 gives PriceW 8.5, Net 25.5 and
        // Gross 31.365, which rounds to 31.37. Each line is rounded before it is added to the
        // totals.
        l.PriceW = Round2(l.Price0 * (1 - l.Discount / 100));
        l.Net = Round2(l.PriceW * l.Quantity);
        l.Gross = Round2(l.Net * (1 + l.Rate / 100));
        if (const core::Variant* lpPow = element->Value("LpPow"))
            l.LpPow = *lpPow;
        else if (const core::Variant* lp = element->Value("Lp"))
            l.LpPow = *lp;
        h.Net += l.Net;
        h.Gross += l.Gross;
        lines.push_back(std::move(l));
    }
    h.Net = Round2(h.Net);
    h.Gross = Round2(h.Gross);
    // The number is drawn only after every element has been checked. Trade numbers use an empty
    // account.
    h.Number = NextNumber(db, definition->Field("DDf_Numeracja").ToString(), h.DataDok, "",
                          TradeNumberMax, {{"Typ", core::Variant(h.Type)}});
    const int64_t id = InsertDocument(db, h, lines, 1);

    // For an invoice, this also adds the warehouse issue and a payment event. The event has
    // direction 1, the invoice's gross as its amount, nothing settled, and the invoice's buyer,
    // payment form and dates.
    if (h.Type == TypeInvoice) {
        // The warehouse issue the ERP generates for an invoice.
        const auto def =
            Row(db, "select DDf_DDfID, DDf_Numeracja from CDN.DefDokum where DDf_Symbol = :S",
                {{"S", core::Variant(IssueDefinition)}},
                std::string("Brak definicji dokumentu ") + IssueDefinition);
        // The issue copies the invoice header (dates, warehouse, buyer, recipient, payment form,
        // totals) and overrides only the fields set below. Its Bufor is always 0, whatever the
        // invoice's is.
        THeader issue = h;
        issue.Type = TypeIssue;
        issue.Definition = def.at("DDF_DDFID").ToInt64();
        // The issue is numbered under the definition with symbol IssueDefinition and counted
        // separately under TypeIssue.
        issue.Number = NextNumber(db, def.at("DDF_NUMERACJA").ToString(), h.DataDok, "",
                                  TradeNumberMax, {{"Typ", core::Variant(TypeIssue)}});
        issue.InvoiceId = core::Variant(id);
        issue.Buffer = core::Variant(0);
        issue.Description = core::Variant("Wydanie do faktury " + h.Number.Full);
        issue.ForeignNumber = core::Variant::Null();
        InsertDocument(db, issue, lines, -1);
        // The invoice's payment event.
        Exec(db,
             "insert into CDN.BnkZdarzenia (BZd_BZdId, BZd_DokumentTyp, BZd_DokumentID, "
             "BZd_NumerPelny, BZd_PodmiotID, BZd_FPlId, BZd_DataDok, BZd_Termin, BZd_Kierunek, "
             "BZd_Kwota, BZd_KwotaRozliczona, BZd_Rozliczono) values (:Id, :Typ, :Dok, :Numer, "
             ":Pod, :FPl, :DataDok, :Termin, 1, :Kwota, 0, 0)",
             {{"Id", core::Variant(NextKey(db, "CDN.BnkZdarzenia", "BZd_BZdId"))},
              {"Typ", core::Variant(EventOfInvoice)},
              {"Dok", core::Variant(id)},
              {"Numer", core::Variant(h.Number.Full)},
              {"Pod", core::Variant(h.Buyer)},
              {"FPl", h.PaymentForm},
              {"DataDok", DateValue(h.DataDok)},
              {"Termin", DateValue(h.Termin)},
              {"Kwota", core::Variant(h.Gross)}});
    }
    // Attributes and feedback come after every insert for the document, so a failure in them rolls
    // back the whole document.
    SaveAttributes(db, doc, core::Variant(id), core::Variant::Null());
    // Orders and invoices leave feedback under different exchange types, both keyed by the new
    // document's TrN id.
    LeaveFeedback(db, doc, h.Type == TypeOrder ? "ZlecenieEXID" : "FakturaEXID", id);
    return id;
}

int64_t SaveCashEntry(db::Connection& db, TStandInRecord& entry) {
    const std::string what = "Zapis kasowy";
    TStandInRecord* account = entry.RecordValue("Rachunek");
    TStandInRecord* report = entry.RecordValue("RaportKB");
    if (!account)
        Raise("Zapis kasowy nie ma rachunku (Rachunek)");
    if (!report)
        Raise("Zapis kasowy nie ma raportu (RaportKB)");
    // The report must belong to the account (its BRp_BRaID equals the account's key) and must not
    // be closed.
    if (report->Field("BRp_BRaID").ToInt64() != *account->Key)
        Raise("Raport " + report->Field("BRp_NumerPelny").ToString() + " nie należy do rachunku " +
              account->Field("BRa_Symbol").ToString());
    if (report->Field("BRp_Zamkniety").ToInt() != 0)
        Raise("Raport " + report->Field("BRp_NumerPelny").ToString() + " jest zamknięty");
    const core::TDateTime date = DateOr(entry, "DataDok", Today());
    // The entry's day must lie within the report's days, both ends included. Times on the report's
    // dates are dropped.
    if (date < std::floor(report->Field("BRp_DataDok").ToDate()) ||
        date > std::floor(report->Field("BRp_DataZam").ToDate()))
        Raise("Data zapisu jest poza okresem raportu " +
              report->Field("BRp_NumerPelny").ToString());
    // The amount is rounded before the check, so 0.004 becomes 0 and raises, while 0.005 becomes
    // 0.01 and passes. Negative amounts raise; the sign belongs in Kierunek.
    const double amount = Round2(RequiredNumber(entry, "Kwota", what));
    if (amount < Nothing)
        Raise("Kwota zapisu kasowego musi być większa od zera");
    const core::Variant* kierunek = entry.Value("Kierunek");
    const int64_t direction =
        kierunek && !kierunek->IsUnassigned() ? WholeOf(*kierunek, "Kierunek") : 1;
    if (direction != 1 && direction != -1)
        Raise("Kierunek zapisu kasowego musi być 1 lub -1");
    TStandInRecord* definition =
        entry.NumeratorRecord ? entry.NumeratorRecord->RecordValue("DefinicjaDokumentu") : nullptr;
    if (!definition)
        Raise("Zapis kasowy nie ma definicji dokumentu (Numerator.DefinicjaDokumentu)");
    // The account symbol fills "@rejestr". The numerator's Rejestr, if put, must equal that
    // symbol.
    const std::string symbol = account->Field("BRa_Symbol").ToString();
    if (const core::Variant* reg = entry.NumeratorRecord->Value("Rejestr");
        reg && reg->ToString() != symbol)
        Raise("Rejestr numeracji " + reg->ToString() + " nie jest rachunkiem " + symbol);
    // Cash numbers are counted per number string alone, with no document type involved.
    const TNumber number =
        NextNumber(db, definition->Field("DDf_Numeracja").ToString(), date, symbol,
                   "select max(BZp_NumerNr) from CDN.BnkZapisy where BZp_NumerString = :Numer", {});
    // Stays unassigned when no Podmiot was put.
    core::Variant party;
    if (TStandInRecord* p = entry.RecordValue("Podmiot"))
        party = core::Variant(*p->Key);
    const int64_t id = NextKey(db, "CDN.BnkZapisy", "BZp_BZpID");
    Exec(db,
         "insert into CDN.BnkZapisy (BZp_BZpID, BZp_BRaID, BZp_BRpID, BZp_DDfId, BZp_NumerPelny, "
         "BZp_NumerString, BZp_NumerNr, BZp_DataDok, BZp_Kierunek, BZp_Kwota, "
         "BZp_KwotaRozliczona, BZp_PodmiotID, BZp_Opis, BZp_NumerObcy) values (:Id, :Ra, :Rp, "
         ":DDf, :Pelny, :String, :Nr, :Data, :Kier, :Kwota, 0, :Pod, :Opis, :Obcy)",
         {{"Id", core::Variant(id)},
          {"Ra", core::Variant(*account->Key)},
          {"Rp", core::Variant(*report->Key)},
          {"DDf", core::Variant(*definition->Key)},
          {"Pelny", core::Variant(number.Full)},
          {"String", core::Variant(number.String)},
          {"Nr", core::Variant(number.Nr)},
          {"Data", DateValue(date)},
          {"Kier", core::Variant(direction)},
          {"Kwota", core::Variant(amount)},
          {"Pod", party},
          {"Opis", entry.Value("Opis") ? *entry.Value("Opis") : core::Variant::Null()},
          {"Obcy", entry.Value("NumerObcy") ? *entry.Value("NumerObcy") : core::Variant::Null()}});
    SaveAttributes(db, entry, core::Variant::Null(), core::Variant(id));
    LeaveFeedback(db, entry, "WplataGotowkiEXID", id);
    return id;
}

int64_t SaveSettlement(db::Connection& db, TStandInRecord& settlement) {
    // Both the entry and the event must have been paired through UstawDokumentyKB before Save.
    if (!settlement.Entry || !settlement.Event)
        Raise("Rozliczenie nie ma dokumentów (UstawDokumentyKB)");
    // A cash entry made earlier in the same session gets its key during this Save's loop. Because
    // Save walks records in the order they were made, a settlement made after its entry finds that
    // key already set.
    if (!settlement.Entry->Key)
        Raise("Zapis kasowy rozliczenia nie został zapisany");
    const int64_t entryId = *settlement.Entry->Key;
    const int64_t eventId = *settlement.Event->Key;
    // Amounts are re-read from the database rather than from the records, so rows inserted earlier
    // in this transaction are seen.
    const auto entry = Row(db,
                           "select BZp_Kwota, BZp_KwotaRozliczona, BZp_Kierunek from CDN.BnkZapisy "
                           "where BZp_BZpID = :Id",
                           {{"Id", core::Variant(entryId)}},
                           "Brak zapisu kasowego o id=" + std::to_string(entryId));
    const auto event =
        Row(db,
            "select BZd_Kwota, BZd_KwotaRozliczona, BZd_Kierunek, BZd_DokumentTyp, "
            "BZd_DokumentID from CDN.BnkZdarzenia where BZd_BZdId = :Id",
            {{"Id", core::Variant(eventId)}}, "Brak zdarzenia o id=" + std::to_string(eventId));
    if (entry.at("BZP_KIERUNEK").ToInt() != event.at("BZD_KIERUNEK").ToInt())
        Raise("Zapis kasowy i zdarzenie mają różne kierunki");
    const double entryOpen =
        Round2(entry.at("BZP_KWOTA").ToDouble() - entry.at("BZP_KWOTAROZLICZONA").ToDouble());
    const double eventOpen =
        Round2(event.at("BZD_KWOTA").ToDouble() - event.at("BZD_KWOTAROZLICZONA").ToDouble());
    // Example: an entry of 100 with 0 settled and an event of 150 with 30 settled give open
    // amounts of 100 and 120. The settlement is 100, and the event's settled amount becomes 130
    // with 20 still open.
    const double amount = std::min(entryOpen, eventOpen);
    if (amount < Nothing)
        Raise("Brak kwoty do rozliczenia (zapis id=" + std::to_string(entryId) +
              ", zdarzenie id=" + std::to_string(eventId) + ")");
    const int64_t id = NextKey(db, "CDN.BnkRozliczenia", "BRo_BRoID");
    Exec(db,
         "insert into CDN.BnkRozliczenia (BRo_BRoID, BRo_BZpID, BRo_BZdID, BRo_Kwota, BRo_Data) "
         "values (:Id, :Zp, :Zd, :Kwota, :Data)",
         {{"Id", core::Variant(id)},
          {"Zp", core::Variant(entryId)},
          {"Zd", core::Variant(eventId)},
          {"Kwota", core::Variant(amount)},
          {"Data", DateValue(Today())}});
    // The entry records only its settled total. No flag marks the entry as fully settled.
    Exec(db, "update CDN.BnkZapisy set BZp_KwotaRozliczona = :Kwota where BZp_BZpID = :Id",
         {{"Kwota", core::Variant(Round2(entry.at("BZP_KWOTAROZLICZONA").ToDouble() + amount))},
          {"Id", core::Variant(entryId)}});
    // The event counts as paid once less than half a grosz remains open.
    const bool paid = eventOpen - amount < Nothing;
    Exec(db,
         "update CDN.BnkZdarzenia set BZd_KwotaRozliczona = :Kwota, BZd_Rozliczono = :Paid "
         "where BZd_BZdId = :Id",
         {{"Kwota", core::Variant(Round2(event.at("BZD_KWOTAROZLICZONA").ToDouble() + amount))},
          {"Paid", core::Variant(paid ? 1 : 0)},
          {"Id", core::Variant(eventId)}});
    // Only a fully paid invoice event leaves a "ROZLICZONA" row, keyed by the invoice's TrN id.
    if (paid && event.at("BZD_DOKUMENTTYP").ToInt() == EventOfInvoice)
        LeaveExchangeRow(db, "ROZLICZONA", event.at("BZD_DOKUMENTID").ToInt64(),
                         core::Variant::Null());
    return id;
}

} // namespace

void TStandInSession::Save() {
    // Takes the held records that have no key, in the order they were made. Found records and
    // records saved earlier carry a key and are skipped.
    std::vector<TStandInRecord*> saving;
    for (const auto& record : held_)
        if (!record->Key)
            saving.push_back(record.get());
    // With nothing to save, no transaction is opened.
    if (saving.empty())
        return;
    try {
        // Every insert and update of this Save runs in one transaction, so either all of the new
        // records are written or none.
        database_.BeginTransaction();
        for (TStandInRecord* record : saving) {
            switch (record->Kind()) {
            case TRecordKind::Document:
                record->Key = SaveDocument(database_, *record);
                break;
            case TRecordKind::CashEntry:
                record->Key = SaveCashEntry(database_, *record);
                break;
            case TRecordKind::Settlement:
                record->Key = SaveSettlement(database_, *record);
                break;
            // Elements, numerators and attributes are written by their owner's save, so they need
            // no case here.
            default:
                break;
            }
        }
        database_.Commit();
    } catch (const std::exception& e) {
        // All keys taken in this attempt are cleared, including those of records saved before the
        // failure. None of them then points at a rolled-back row, and a later Save retries them
        // all.
        database_.Rollback();
        for (TStandInRecord* record : saving)
            record->Key.reset();
        // The automation's own errors pass through unchanged. Any other std::exception, such as a
        // database error, is reworded through Raise with its message appended.
        if (dynamic_cast<const exchange::TErpAutomationError*>(&e))
            throw;
        Raise(std::string("Błąd zapisu w bazie danych systemu ERP: ") + e.what());
    }
}

} // namespace pelmora::erp
