// The posting of an order, invoice or cash receipt into the ERP. The
// document is created through the ERP's automation, which books it as the
// ERP would for a user, and reaches the ERP only through the session's Save;
// around it the posting works on the program's own ERP connection: payment
// forms and cash reports, the CRM number written into the created document,
// the feedback row of the warehouse issue that the ERP generates for an
// invoice, and the settlement of a cash receipt against the invoice it pays.
//
// Every path after the application object exists releases it (UnlockApp).
//
// A posting happens once. The document carries the CRM document's own key
// (EXID: the GUID of its order header or payment) as its attribute ID_CRM
// from the ERP's Save on, in the same transaction as the document itself;
// before anything is created the ERP is asked for a document of this kind
// with this key. Such a document is what a posting cut short after the Save
// left: it is finished (issue feedback, number write-back, settlement), not
// created again. A number never identifies a posting, since CRM numbers can
// be empty, repeated or changed: it only decides a collision. A document
// whose number another ERP document of its kind already holds (an order's
// foreign number, an invoice's or cash receipt's own number) is refused with
// an entry naming both, and so is one without the key, or without the
// number its write-back needs; nothing of them reaches the ERP.

#include "objects/sales/ERPZlecenieSPObject.h"

#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "exchange/ErpAutomation.h"
#include "exchange/ExchangeContext.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/DM_ZlecenieSP.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <thread>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds and the automation

namespace {

constexpr const char* MsgLogin = "Blad logowania do systemu Optima";
constexpr const char* MsgNoWarehouse = "W systemie Optima brak magazynu o symbolu id=%s";
constexpr const char* MsgNoCashReport =
    "W systemie Optima brak rejestru o nazwie id=%s\n\rlub rejestr istnieje ale nie wystepuje w "
    "nim żaden aktualny raport dla daty realizacji %s";
constexpr const char* MsgKpExists = "W systemie Optima isteniej juz dokument KP o numerze \"%s\"";
constexpr const char* MsgNoPaymentForm = "W systemie Optima brak formy płatności \"%s\"";
constexpr const char* MsgAddProduct = "Błąd podczas dodwania produktu id=%s";
constexpr const char* MsgNoIssue =
    "W systemie Optima brak jest dokumentu wydania z magazynu "
    "powiązanego\n\rz obiektem faktury o numerze w systemie Optima %s";
constexpr const char* MsgSaved = "Zapisano dokument o numerze %s";
constexpr const char* MsgNumberChange =
    "Błąd zmiany numeru %s w systemie ERP na dokumencie ID=%d\r\nPrawdopodobnie numer nie jest "
    "unikalny. Szczególowy blad: %s";
constexpr const char* MsgSettleNoInvoice =
    "Bład rozliczenia dokumentu o numerze %s nie odnaleziono powiązanej faktury\r\n";
constexpr const char* MsgSettleNoEvent =
    "Bład rozliczenia dokumentu o numerze %s nie odnaleziono powiązanego rozliczenia\r\n";
constexpr const char* MsgSettle = "Bład rozliczenia dokumentu o numerze %s\r\n";
constexpr const char* MsgSave = "Bład zapisu dokumentu o numerze %s\r\n";
// A document that a cut-short posting left in the ERP: the CRM number and the ERP id.
constexpr const char* MsgAlreadyPosted =
    "Dokument o numerze %s jest już w systemie Optima (ID=%s): nie został dodany ponownie, "
    "zostały dokończone pozostałe kroki";
// An invoice whose CRM key is no whole number: no feedback row for its issue.
constexpr const char* MsgNoFeedbackKey =
    "Dokument o numerze %s: identyfikator CRM \"%s\" nie jest liczbą całkowitą, dokument wydania "
    "z magazynu ID=%s nie został dodany do kolejki wymiany danych";
// A document without the CRM key: nothing would tell a second posting of it.
constexpr const char* MsgNoCrmKey =
    "Dokument o numerze %s nie ma identyfikatora systemu CRM (EXID): nie został dodany do "
    "systemu Optima";
// The number another ERP document holds: this number and key, the other's id and number.
constexpr const char* MsgNumberTaken =
    "Dokument o numerze %s (identyfikator CRM %s) nie został dodany do systemu Optima: ten "
    "numer ma już inny dokument systemu Optima (ID=%s, numer %s)";
// Follows MsgKpExists: which CRM document was refused, and the receipt holding the number.
constexpr const char* MsgKpTaken =
    "\r\nZapis kasowy o identyfikatorze CRM %s nie został dodany; numer ma zapis kasowy ID=%s";
// An invoice or cash receipt number that cannot be written back: key, number.
constexpr const char* MsgNumberNeeded =
    "Dokument o identyfikatorze CRM %s nie został dodany do systemu Optima: numer \"%s\" nie ma "
    "postaci symbol/numer/rok";
// The attribute that carries the CRM document's key into the ERP.
// NOTE: the ERP defines it (deploy/schema/erp/CDN.sales.sql); the queries of
// DM_ZlecenieSP look it up by this code.
constexpr const char* CrmKeyAttribute = "ID_CRM";

// The texts of the failures raised here (they follow MsgSave or MsgNumberChange).
constexpr const char* ErrNoAutomation =
    "System Optima nie udostępnia automatyzacji przy tym połączeniu z bazą danych (ODBC)";
constexpr const char* ErrNoDocument = "Dokument nie został utworzony w systemie Optima";
constexpr const char* ErrNumberShape = "Numer \"%s\" nie ma postaci symbol/numer/rok";

// The SET text run on the session's connection.
constexpr const char* SessionSetText =
    "SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; SET ARITHABORT ON; SET "
    "CONCAT_NULL_YIELDS_NULL ON; SET QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF; SET "
    "DEADLOCK_PRIORITY HIGH ";
// LockApp arguments.
constexpr int LockMode = 513;
constexpr int LockWaitMs = 5000;

// The number's sequence part and its template: FA/123/2008 gives 123 and
// FA/@numer/2008 (`marker` "@numer", or "@numerS" for cash receipts).
struct TNumberParts {
    int64_t Sequence = 0;
    std::string Template;
};
TNumberParts SplitNumber(const std::string& number, const std::string& marker) {
    const size_t p1 = number.find('/');
    const size_t p2 = p1 == std::string::npos ? std::string::npos : number.find('/', p1 + 1);
    int64_t sequence = 0;
    if (p2 == std::string::npos ||
        !core::TryStrToInt64(number.substr(p1 + 1, p2 - p1 - 1), sequence))
        throw std::runtime_error(core::Format(ErrNumberShape, {number}));
    return {sequence, number.substr(0, p1 + 1) + marker + number.substr(p2)};
}

} // namespace

// One posting: the automation's objects it holds and the steps in order.
class TErpPosting {
public:
    explicit TErpPosting(TERPZlecenieSPObject& document)
        : o_(document), log_(document.Log()), dm_(document.Module<TDM_ZlecenieSP>()) {}
    ~TErpPosting() { Release(); }

    bool Run();

private:
    bool IsOrder() const { return o_.ZlecenieSP == zsZamowienie; }
    bool IsInvoice() const { return o_.ZlecenieSP == zsFaktura; }
    bool IsCashReceipt() const { return o_.ZlecenieSP == zsKasaPrzyjela; }
    std::string Numer() const { return o_.Numer.ToString(); }

    // Creates, fills, saves and settles the ERP document, or finishes the one
    // an earlier posting made; each false after its cause is logged.
    bool Post();
    void CreateDocument();
    bool FindCashReport(int& reportId, int& accountId);
    void SetParties();
    void SetDates();
    bool SetPaymentForm();
    bool AddElements();
    void SaveDocument();
    bool QueueIssueFeedback();
    bool WriteBackNumber();
    void Settle();
    // The CRM document's key (EXID); empty when the file names none.
    std::string CrmKey() const;
    // The document a posting of this CRM document already made in the ERP; its id.
    std::optional<int> FindPosted();
    // False, after an entry naming both, when another ERP document holds the
    // number this one needs, or when the number cannot be written back.
    bool NumberIsFree();
    // The remaining steps for a document FindPosted found.
    bool FinishPosted(int id);
    // The CRM number the document carries as its foreign number; Null when
    // the file names none.
    core::Variant ForeignNumber() const;
    // The automation's wait after a save (none for an automation that
    // finishes its work inside Save).
    void Wait() const;
    // UnlockApp and every object dropped; failures ignored.
    void Release();

    TERPZlecenieSPObject& o_;
    core::TLog& log_;
    TDM_ZlecenieSP& dm_;
    std::unique_ptr<TErpApplication> app_;
    std::shared_ptr<TErpLogin> login_;
    std::shared_ptr<TErpSession> session_;
    std::shared_ptr<TErpRecord> document_;
};

void TErpPosting::Release() {
    if (app_) {
        try {
            app_->UnlockApp();
        } catch (const std::exception&) {
        }
    }
    document_.reset();
    session_.reset();
    login_.reset();
    app_.reset();
}

void TErpPosting::Wait() const {
    // Asked afresh each time: the setting may change between two waits.
    const std::chrono::milliseconds wait = o_.Context->Automation->SaveWait();
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);
}

bool TErpPosting::Run() {
    o_.FoundPosted = false;
    try {
        const TExchangeContext& ctx = *o_.Context;
        if (ctx.Automation == nullptr)
            throw TErpAutomationError(ErrNoAutomation);
        app_ = ctx.Automation->CreateApplication(ctx.ErpLogin.InstallDir);
        app_->LockApp(LockMode, LockWaitMs);
        try {
            login_ =
                app_->Login(ctx.ErpLogin.Operator, ctx.ErpLogin.Password, ctx.ErpLogin.Company);
        } catch (const std::exception&) {
            log_.AddError(MsgLogin);
            Release();
            return false;
        }
        session_ = login_->CreateSession();
        if (session_->Connection()->State() == 0)
            session_->Connection()->Open();
        session_->Login()->PushBackConnection(session_->Connection(), 0);
        session_->Connection()->Execute(SessionSetText);
        const bool posted = Post();
        Release();
        return posted;
    } catch (const std::exception& e) {
        log_.AddError(core::Format(MsgSave, {o_.Numer}) + e.what());
        Release();
        return false;
    }
}

core::Variant TErpPosting::ForeignNumber() const {
    return IsEmptyValue(o_.Numer) ? core::Variant::Null() : core::Variant(Numer());
}

std::string TErpPosting::CrmKey() const {
    return IsEmptyValue(o_.EXID) ? std::string() : core::Trim(o_.EXID.ToString());
}

std::optional<int> TErpPosting::FindPosted() {
    std::optional<core::Variant> id;
    if (IsOrder() || IsInvoice()) {
        id = db::FirstFieldValue(dm_.Q_ERPFindDokumentCRM,
                                 {{"IdCRM", CrmKey()}, {"Typ", IsOrder() ? 308 : 302}},
                                 "TrN_TrNID");
    } else if (IsCashReceipt()) {
        id = db::FirstFieldValue(dm_.Q_ERPFindKPCRM, {{"IdCRM", CrmKey()}}, "BZp_BZpID");
    }
    if (!id || id->IsUnassigned())
        return std::nullopt;
    return id->ToInt();
}

bool TErpPosting::NumberIsFree() {
    // The write-back of an invoice's or cash receipt's number needs its
    // sequence part.
    TNumberParts parts;
    if (IsCashReceipt() || IsInvoice()) {
        try {
            parts = SplitNumber(Numer(), "@numer");
        } catch (const std::exception&) {
            log_.AddError(core::Format(MsgNumberNeeded, {CrmKey(), Numer()}));
            return false;
        }
    }
    // A document of another CRM record under this number; its foreign number
    // counts too, since a posting cut short before its write-back holds the
    // number only there until its file is taken up again.
    db::Query& q = IsInvoice()       ? dm_.Q_ERPFindFakturaNumer
                   : IsCashReceipt() ? dm_.Q_ERPFindKPNumer
                                     : dm_.Q_ERPFindZamowienieNumer;
    q.Close();
    if (IsInvoice()) {
        db::BindParams(q, {{"NumerPelny", Numer()},
                           {"NumerObcy", Numer()},
                           {"NumerString", parts.Template},
                           {"Numer", parts.Sequence}});
    } else if (!IsEmptyValue(o_.Numer)) {
        db::BindParams(q, {{"NumerObcy", o_.Numer}});
    } else {
        return true; // an order without a number
    }
    q.Open();
    const bool taken = !q.Eof();
    const std::string otherId = taken ? q.FieldByName("Id").ToString() : std::string();
    const core::Variant otherNumber = taken ? q.FieldByName("NumerPelny") : core::Variant();
    q.Close();
    if (!taken)
        return true;
    log_.AddError(core::Format(MsgNumberTaken, {o_.Numer, CrmKey(), otherId, otherNumber}));
    return false;
}

bool TErpPosting::FinishPosted(int id) {
    o_.ID = std::to_string(id);
    o_.FoundPosted = true;
    log_.AddInfo(core::Format(MsgAlreadyPosted, {o_.Numer, o_.ID}));
    if (IsInvoice() && !QueueIssueFeedback())
        return false;
    if (!WriteBackNumber())
        return false;
    if (IsCashReceipt() && !db::HasRow(dm_.Q_ERPFindRozliczenieKP, {{"DokumentID", id}}))
        Settle();
    return true;
}

bool TErpPosting::Post() {
    if (CrmKey().empty()) {
        log_.AddError(core::Format(MsgNoCrmKey, {o_.Numer}));
        return false;
    }
    if (const auto posted = FindPosted())
        return FinishPosted(*posted);
    if (!NumberIsFree())
        return false;
    CreateDocument();
    if (IsCashReceipt()) {
        // A cash receipt of this number is there already (not this
        // CRM document's: that one FindPosted finds).
        if (const auto other =
                db::FirstFieldValue(dm_.Q_ERP_FindKP, {{"NumerPelny", Numer()}}, "bzp_bzpid")) {
            log_.AddError(core::Format(MsgKpExists, {o_.Numer}) +
                          core::Format(MsgKpTaken, {CrmKey(), *other}));
            return false;
        }
    }
    if (!document_)
        throw TErpAutomationError(ErrNoDocument);
    SetParties();
    SetDates();
    if (!IsCashReceipt()) {
        if (!SetPaymentForm() || !AddElements())
            return false;
    }
    if (IsOrder())
        document_->Put("Bufor", 1); // the order stays in the buffer
    document_->Put("NumerObcy", ForeignNumber());
    // Saved with the document: FindPosted finds it by this.
    auto key = document_->Atrybuty()->AddNew();
    key->Put("Kod", CrmKeyAttribute);
    key->Put("Wartosc", CrmKey());
    SaveDocument();
    if (IsInvoice() && !QueueIssueFeedback())
        return false;
    if (!WriteBackNumber())
        return false;
    if (IsCashReceipt()) {
        Wait();
        Settle();
    }
    return true;
}

void TErpPosting::CreateDocument() {
    TErpSession& s = *session_;
    auto definition = [&](const char* filter) {
        return s.CreateObject("CDN.DefinicjeDokumentow")->Item(filter);
    };
    if (IsOrder()) {
        auto doc = s.CreateObject("CDN.DokumentyHaMag")->AddNew();
        doc->Numerator()->PutRecord("DefinicjaDokumentu", definition("DDf_Symbol='RO'"));
        doc->Put("Rodzaj", "308000");
        doc->Put("TypDokumentu", 308);
        doc->Put("MagazynZrodlowyID", 1);
        document_ = doc;
    } else if (IsInvoice()) {
        auto doc = s.CreateObject("CDN.DokumentyHaMag")->AddNew();
        doc->Put("Rodzaj", "302000");
        doc->Put("TypDokumentu", 302);
        const int warehouse =
            SourceWarehouseOf(o_.Magazyn.IsUnassigned() ? std::string() : o_.Magazyn.ToString());
        if (warehouse == 0) {
            log_.AddError(core::Format(MsgNoWarehouse, {o_.Magazyn}));
            return;
        }
        doc->Put("MagazynZrodlowyID", warehouse);
        doc->Numerator()->PutRecord("DefinicjaDokumentu", definition("DDf_Symbol='FA'"));
        document_ = doc;
    } else if (IsCashReceipt()) {
        auto doc = s.CreateObject("CDN.ZapisyKB")->AddNew();
        doc->Numerator()->PutRecord("DefinicjaDokumentu", definition("DDf_Symbol='KP'"));
        int reportId = 0, accountId = 0;
        if (!FindCashReport(reportId, accountId)) {
            log_.AddError(core::Format(MsgNoCashReport, {o_.RejestrKasowy, o_.DataRealizacji}));
            return;
        }
        auto account =
            s.CreateObject("CDN.Rachunki")->Item("BRa_BRaID=" + std::to_string(accountId));
        doc->PutRecord("Rachunek", account);
        doc->Numerator()->Put("Rejestr", account->Symbol());
        auto report =
            s.CreateObject("CDN.RaportyKB")->Item("BRp_BRpID=" + std::to_string(reportId));
        doc->PutRecord("RaportKB", report);
        doc->Put("DataDok", o_.DataRealizacji);
        doc->Put("Kwota", o_.Kwota);
        doc->Put("Kierunek", 1);
        document_ = doc;
    }
}

bool TErpPosting::FindCashReport(int& reportId, int& accountId) {
    // The day of DataRealizacji; the property keeps the truncated value.
    const core::TDateTime day = std::floor(o_.DataRealizacji.ToDate());
    o_.DataRealizacji = core::Variant::FromDate(day);
    db::Query& q = dm_.Q_ERPFindRachunek;
    q.Close();
    db::BindParams(q, {{"RejestrId", o_.RejestrKasowy}});
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const core::Variant from = q.FieldByName("brp_datadok");
        const core::Variant to = q.FieldByName("brp_datazam");
        if (from.IsUnassigned() || to.IsUnassigned())
            continue;
        if (std::floor(from.ToDate()) <= day && std::floor(to.ToDate()) >= day) {
            reportId = q.FieldByName("brp_brpid").ToInt();
            accountId = q.FieldByName("RachunekId").ToInt();
            q.Close();
            return true;
        }
    }
    q.Close();
    return false;
}

void TErpPosting::SetParties() {
    auto contractors = session_->CreateObject("CDN.Kontrahenci", true);
    auto contractor = [&](const core::Variant& id) {
        return contractors->Item("Knt_KntID=" + id.ToString());
    };
    if (IsEmptyValue(o_.PlatnikId)) {
        document_->PutRecord("Podmiot", contractor(o_.KlientId));
    } else {
        document_->PutRecord("Podmiot", contractor(o_.PlatnikId));
        if (!IsCashReceipt())
            document_->PutRecord("Odbiorca", contractor(o_.KlientId));
    }
}

void TErpPosting::SetDates() {
    if (IsCashReceipt()) {
        document_->Put("DataDok", o_.DataWystawienia);
        return;
    }
    const std::string issued = core::FormatDateTime("mm-dd-yyyy", o_.DataWystawienia.ToDate());
    document_->Put("DataDok", issued);
    if (IsInvoice())
        document_->Put("DataWys", issued);
    else
        document_->Put("DataWys", core::FormatDateTime("yyyy-mm-dd", o_.DataRealizacji.ToDate()));
}

bool TErpPosting::SetPaymentForm() {
    const auto id = db::FirstFieldValue(dm_.Q_FormaPlatnosci,
                                        {{"FormaPlatnosc", o_.SposobPlatnosci}}, "FPl_FPlId");
    if (!id || id->IsUnassigned()) {
        log_.AddError(core::Format(MsgNoPaymentForm, {o_.SposobPlatnosci}));
        return false;
    }
    auto form =
        session_->CreateObject("CDN.FormyPlatnosci", true)->Item("FPl_FPlId=" + id->ToString());
    document_->PutRecord("FormaPlatnosci", form);
    document_->Put("Termin", core::FormatDateTime("yyyy-mm-dd", o_.DataPlatnosci.ToDate()));
    return true;
}

bool TErpPosting::AddElements() {
    auto products = session_->CreateObject("CDN.Towary");
    for (int i = 0; i < o_.Pozycje.Count(); ++i) {
        TERPZlecenieSPPozycjeCollectionItem& p = *o_.Pozycje.Items(i);
        try {
            auto product = products->Item("Twr_TwrId=" + p.ProduktID.ToString());
            auto element = document_->Elementy()->AddNew();
            element->PutRecord("Towar", product);
            element->Put("Cena0", p.CenaJednostkowa);
            element->Put("IloscJM", p.Ilosc);
            element->Put("Rabat", p.Rabat);
            element->Put("LpPow", i);
            element->Put("Lp", i);
        } catch (const std::exception&) {
            log_.AddError(core::Format(MsgAddProduct, {p.ProduktID}));
            return false;
        }
    }
    return true;
}

void TErpPosting::SaveDocument() {
    session_->Save();
    o_.ID = document_->ID().ToString();
    Wait();
}

bool TErpPosting::QueueIssueFeedback() {
    const auto issue = db::FirstFieldValue(dm_.Q_ERP_FindWZ, {{"FakturaID", o_.ID}}, "trn_trnid");
    if (!issue || issue->IsUnassigned())
        return true; // no issue: nothing queued
    const int issueId = issue->ToInt();
    const std::string typ = ExidEntryTypeText(TExidEntryType::WydanieZMagazynuEXID);
    if (db::HasRow(dm_.Q_ERPFindKolejkaEXID, {{"IdObiektu", issueId}, {"Typ", typ}}))
        return true; // queued by the posting a stop cut short
    int64_t crmId = 0;
    if (!core::TryStrToInt64(core::Trim(o_.EXID.ToString()), crmId)) {
        // A CRM key that is no number (the GUID of a CRM order header) ties no
        // CRM warehouse document to the issue; the invoice stands.
        log_.AddWarning(core::Format(MsgNoFeedbackKey, {o_.Numer, o_.EXID, issueId}));
        return true;
    }
    if (!o_.Shared().AddExidToQueue(issueId, static_cast<int>(crmId), o_.ID.ToString(),
                                    TExidEntryType::WydanieZMagazynuEXID)) {
        log_.AddError(core::Format(MsgNoIssue, {o_.ID}));
        return false;
    }
    return true;
}

bool TErpPosting::WriteBackNumber() {
    try {
        db::TOwnTransaction transaction(*o_.Connection);
        if (IsOrder()) {
            const core::Variant remarks =
                IsEmptyValue(o_.Uwagi) ? core::Variant(std::string()) : o_.Uwagi;
            db::ExecuteWith(dm_.Q_UpdateERPNumerStringZamowienie,
                            {{"NumerString", o_.Numer}, {"Opis", remarks}, {"DokumentID", o_.ID}});
        } else if (IsInvoice()) {
            const TNumberParts parts = SplitNumber(Numer(), "@numer");
            db::ExecuteWith(dm_.Q_UpdateERPNumerStringFaktura, {{"NumerString", parts.Template},
                                                                {"Numer", parts.Sequence},
                                                                {"DokumentID", o_.ID}});
        } else {
            const TNumberParts parts = SplitNumber(Numer(), "@numerS");
            db::ExecuteWith(dm_.Q_UpdateERPNumer_KP, {{"NumerString", parts.Template},
                                                      {"Numer", parts.Sequence},
                                                      {"DokumentID", o_.ID}});
        }
        if (!IsCashReceipt())
            db::ExecuteWith(dm_.Q_Upd_ERPBankZdarzenia,
                            {{"Numer", o_.Numer}, {"DokumentId", o_.ID}});
        transaction.Commit();
    } catch (const std::exception& e) {
        log_.AddError(
            core::Format(MsgNumberChange, {o_.Numer, o_.ID.ToInt(), core::Trim(e.what())}));
        return false;
    }
    if (!IsCashReceipt())
        log_.AddEvent(core::Format(MsgSaved, {o_.Numer}));
    return true;
}

void TErpPosting::Settle() {
    try {
        const auto invoice =
            db::FirstFieldValue(dm_.Q_ERPFindFakturaIDZwiazaneZKp,
                                {{"NumerFakturyEXID", o_.FakturaEXIDZwiazanaZKP}}, "Trn_trnId");
        if (!invoice || invoice->IsUnassigned()) {
            log_.AddError(core::Format(MsgSettleNoInvoice, {o_.Numer}));
            return;
        }
        const auto event = db::FirstFieldValue(dm_.Q_ERPFindFakutraZdarzenieDoRozliczenia,
                                               {{"FakturaId", *invoice}}, "BZd_BZdId");
        if (!event || event->IsUnassigned()) {
            log_.AddError(core::Format(MsgSettleNoEvent, {o_.Numer}));
            return;
        }
        auto settlement = session_->CreateObject("CDN.RozliczeniaKB")->AddNew();
        auto bankEvent =
            session_->CreateObject("CDN.ZdarzeniaKB", true)->Item("BZd_BZdID=" + event->ToString());
        auto entry = session_->CreateObject("CDN.ZapisyKB")->Item("BZp_BZpID=" + o_.ID.ToString());
        settlement->UstawDokumentyKB(entry, bankEvent, 1);
        session_->Save();
    } catch (const std::exception& e) {
        log_.AddError(core::Format(MsgSettle, {o_.Numer}) + e.what());
    }
}

bool TERPZlecenieSPObject::SaveToDB() {
    try {
        return TErpPosting(*this).Run();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pelmora::objects::sales
