// The CRM sales document: its class information, its kind, and the reading
// of a CRM order, invoice or cash receipt into an exchange file.

#include "objects/sales/CRMZlecenieSPObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/DM_ZlecenieSP.h"
#include "objects/sales/SalesMessages.h"

#include <cmath>
#include <exception>
#include <filesystem>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

namespace {

constexpr const char* MsgLoadRefused =
    "Obiekt \"TCRMZlecenieSPObject\" nie obsługuje odczytywania z bazy danych dokumentów:\r\n"
    "Korekata faktury, Kasa wydała";
// After the prefix; "o numerze " and the number follow on the ending's line.
constexpr const char* MsgNoCashRegister =
    "Pracownik CRM ID = %s, ERP ID = %s nie ma \r\nprzypisanego rejestru kasowego";
// The order or invoice the queue selected is not there any more, or lacks
// its task, visit, customer or payment form.
constexpr const char* MsgNoDocument = "Nie znaleziono dokumentu o ID %s";
// A database failure while reading: the cause.
constexpr const char* MsgReadFailed = "Błąd podczas odczytu dokumentu z bazy danych: %s";

// A value as read, Null staying Null.
core::Variant FloatOrNull(const core::Variant& v) {
    // A set value is converted to a double whatever the column type, so it lands in the file as a
    // float; Null stays Null instead of becoming 0.
    return v.IsUnassigned() ? core::Variant::Null() : core::Variant(v.ToDouble());
}

} // namespace

// Maps payment ids by range: 1 is "Gotówka", 2 to 8 "Przelew", 9 to 15 "gotówka_termin", 16 "Za
// pobraniem". For example id 5 gives "Przelew", while 0, 17 or Null give an empty name.
std::string PaymentFormName(const core::Variant& paymentId) {
    if (paymentId.IsUnassigned())
        return {};
    const int id = paymentId.ToInt();
    if (id == 1)
        return "Gotówka";
    if (id >= 2 && id <= 8)
        return "Przelew";
    if (id >= 9 && id <= 15)
        return "gotówka_termin";
    if (id == 16)
        return "Za pobraniem";
    return {};
}

// The user id is trimmed and parsed as a 64-bit integer; an empty, Null or non-numeric id, or one
// missing from the switch, gives no register. For example " 4 " trims to 4 and gives "Kasa PH2",
// while 7 gives an empty name.
std::string CashRegisterOf(const core::Variant& repId) {
    if (repId.IsUnassigned() || repId.ToString().empty())
        return {};
    int64_t id = 0;
    if (!core::TryStrToInt64(core::Trim(repId.ToString()), id))
        return {};
    switch (id) {
    case 3:
        return "Kasa PH1";
    case 4:
        return "Kasa PH2";
    case 5:
        return "Kasa PH3";
    case 6:
        return "Kasa PH4";
    case 10:
        return "Kasa PH5";
    case 12:
        return "Kasa PH6";
    case 13:
        return "Kasa PH7";
    default:
        return {};
    }
}

const core::TClassInfo& TCRMZlecenieSPObject::StaticClass() {
    using T = TCRMZlecenieSPObject;
    // Apply adds the header variants in their published order, then the positions collection under
    // Pozycje.
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("ZlecenieSP", &T::ZlecenieSP)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TCRMZlecenieSPObject::SetUpKind() {
    const TSalesKindInfo* kind = SalesKindInfo(ZlecenieSP);
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    // Every working field comes from the one kind entry; the loading in this file reads none of
    // ProdInfoConfigCode, the two procedures or ResultTable.
    DocumentTypeCode = kind->DocumentTypeCode;
    ProdInfoConfigCode = kind->ProdInfoConfigCode;
    DecodeTemplateProcedure = kind->DecodeTemplateProcedure;
    EncodeProcedure = kind->EncodeProcedure;
    ResultTable = kind->ResultTable;
    // The message texts take ID and EXID as they are at this call, so in LoadFromDB they carry the
    // queue's ID and whatever EXID was set before the reading.
    BuildMessageTexts(kind->KindWord, ID, EXID);
    return true;
}

void TCRMZlecenieSPObject::AssignCashRegister() {
    // LoadCashReceipt treats an empty result as a user without a cash register.
    RejestrKasowy = CashRegisterOf(RepId);
}

bool TCRMZlecenieSPObject::LoadFromXML() {
    if (StandardLoadFromXML())
        return true;
    Log().AddError(
        core::Format(MsgUnreadableFile,
                     {std::filesystem::path(XmlFilePath).filename().string(), XmlFailure()}));
    return false;
}

bool TCRMZlecenieSPObject::SaveToXML() {
    try {
        if (!StandardSaveToXML())
            return false;
        // The file is written first, so a record leaves the waiting documents only once its file
        // exists. An exception from either step counts as failure and logs no message.
        return Shared().MarkSalesDocumentExported(ID.ToString(), ZlecenieSP);
    } catch (const std::exception&) {
        return false;
    }
}

bool TCRMZlecenieSPObject::LoadFromDB() {
    // These two kinds have no reading here; they are refused before SetUpKind, so no kind messages
    // are built for them.
    if (ZlecenieSP == zsKorektaFaktury || ZlecenieSP == zsKasaWydala) {
        Log().AddError(MsgLoadRefused);
        return false;
    }
    if (!SetUpKind())
        return false;
    if (!RequireNotEmpty(ID, "ID", TMessageEnding::Loaded))
        return false;
    try {
        // A cash receipt has a header only. Orders and invoices need both header and positions,
        // and the positions are not read when the header is missing.
        if (ZlecenieSP == zsKasaPrzyjela)
            return LoadCashReceipt();
        return LoadOrderHeader() && LoadOrderPositions();
    } catch (const std::exception& e) {
        DocumentError(MsgReadFailed, TMessageEnding::Loaded, {core::Trim(e.what())});
        return false;
    }
}

bool TCRMZlecenieSPObject::LoadOrderHeader() {
    db::Query& q = Module<TDM_ZlecenieSP>().Q_CRMZlecenie;
    // The module's query is shared and may still be open from an earlier object, so it is closed
    // before rebinding.
    q.Close();
    db::BindParams(q, {{"ID", ID}});
    q.Open();
    if (q.Eof()) {
        // Nothing to carry: an empty file would be marked as passed on and
        // then fail in the ERP for ever. The order stays where it is.
        q.Close();
        DocumentError(MsgNoDocument, TMessageEnding::Loaded, {ID});
        return false;
    }
    auto field = [&](const char* name) { return q.FieldByName(name); };
    // ORD_NUMBER fills both EXID and Numer, and VIS_ID_USR fills both RepId and RepEXID, so the
    // file carries each value under both names.
    EXID = field("ORD_NUMBER");
    Numer = field("ORD_NUMBER");
    RepId = field("VIS_ID_USR");
    RepEXID = field("VIS_ID_USR");
    KlientEXID = field("Customer");
    PlatnikEXID = field("Payer");
    const core::Variant begin = field("VIS_BEGIN_DATE");
    const core::Variant term = field("DIC_ENUM");
    DataWystawienia = begin;
    DataRealizacji = field("ORD_REALIZATION_DATE");
    // The payment date is the visit's begin date plus the term in days. A Null term counts as 0,
    // and a Null begin date gives Null. For example begin day 10 with term 14 gives day 24.
    DataPlatnosci =
        begin.IsUnassigned()
            ? core::Variant::Null()
            : core::Variant::FromDate(begin.ToDate() + (term.IsUnassigned() ? 0 : term.ToInt()));
    TerminPlatnosci = term;
    WartoscBrutto = FloatOrNull(field("ORD_TOTAL_GROSS"));
    SposobPlatnosci = PaymentFormName(field("ORD_ID_PAYMENT"));
    Status = field("ORD_ID_STATUS");
    Uwagi = field("ORD_NOTE");
    q.Close();
    return true;
}

bool TCRMZlecenieSPObject::LoadOrderPositions() {
    db::Query& q = Module<TDM_ZlecenieSP>().Q_CRMPozycje;
    q.Close();
    db::BindParams(q, {{"OrderID", ID}});
    q.Open();
    if (q.Eof()) {
        q.Close();
        // Numer was set by LoadOrderHeader, which has to run first for this message to name the
        // order.
        Log().AddError(MessagePrefix + MsgNoPositions + "\r\nDokument " + KindName + "o numerze " +
                       Numer.ToString() + " nie został załadowany");
        // Marked all the same, so that it is not collected again.
        Shared().MarkSalesDocumentExported(ID.ToString(), ZlecenieSP);
        return false;
    }
    for (; !q.Eof(); q.Next()) {
        // Items are appended to whatever the collection already holds.
        TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Add();
        const core::Variant product = q.FieldByName("POR_EXID_PRO");
        // The product key is written as an integer, dropping any fraction; Null stays Null.
        p.ProduktEXID =
            product.IsUnassigned() ? core::Variant::Null() : core::Variant(product.ToInt());
        p.Ilosc = q.FieldByName("ORP_QUANTITY");
        p.Rabat = FloatOrNull(q.FieldByName("ORP_DISCOUNT"));
        p.CenaJednostkowa = FloatOrNull(q.FieldByName("ORP_LIST_PRICE_NET"));
        p.JednostkaEXID = q.FieldByName("PRO_TRANSACTION_UNIT");
    }
    q.Close();
    return true;
}

bool TCRMZlecenieSPObject::LoadCashReceipt() {
    db::Query& q = Module<TDM_ZlecenieSP>().Q_CRM_KP;
    q.Close();
    db::BindParams(q, {{"ID", ID}});
    q.Open();
    // A missing payment row is not an error by itself. The fields keep their earlier values, and
    // the cash register check below decides the outcome.
    if (!q.Eof()) {
        auto field = [&](const char* name) { return q.FieldByName(name); };
        DataRealizacji = field("PAY_CREATE_DATE");
        DataWystawienia = field("PAY_CREATE_DATE");
        KlientEXID = field("Customer");
        PlatnikEXID = field("Payer");
        WartoscBrutto = field("PAY_AMOUNT");
        Numer = field("PAY_NAME");
        RepId = field("PAY_ID_USR");
        RepEXID = field("PAY_ID_USR");
        FakturaEXIDZwiazanaZKP = field("DUE_NAME");
    }
    q.Close();
    AssignCashRegister();
    if (IsEmptyValue(RejestrKasowy)) {
        // When the row was found, RepId and RepEXID both hold PAY_ID_USR and fill the two %s of
        // the message.
        DocumentError(MsgNoCashRegister, TMessageEnding::None, {RepId, RepEXID});
        return false;
    }
    return true;
}

} // namespace pelmora::objects::sales
