// The writing of a CRM issue, complaint or restocking document into the
// ERP's staging interface: one header row and its line rows in one
// transaction of the ERP connection.

#include "objects/warehouse/ERPDokumentMagObject.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "exchange/DateText.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <exception>
#include <optional>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

// Logged by SaveHeader for the three kinds it refuses, before any other check runs.
constexpr const char* MsgSaveRefused =
    "Obiekt \"TERPDokumentMagObject\" nie obsługuje zapisywania do bazy danych dokumentów:\r\n"
    "Przyjęcia międzymagazynowego, Wydania międzymagazynowego, Przyjęcia zewnętrznego";
constexpr const char* MsgNoAgent = "Nie znaleziono agenta o ID %s";
constexpr const char* MsgNoCustomer = "Nie znaleziono klienta o ID %s";
constexpr const char* MsgNoPayer = "Nie znaleziono płatnika o ID %s";
// After "Dokument " and the kind word: the number and the record of another
// document that holds it.
constexpr const char* MsgStaged =
    " o numerze=%s już istnieje w kolejce do przetwarzania (rekord nr %s innego dokumentu)";
// The record staged under this document's key is its own, as it is now.
constexpr const char* MsgOwnRecord =
    " o numerze=%s jest już w kolejce do przetwarzania z tymi samymi liniami; nie został zapisany "
    "ponownie";
// The record under this document's key (its number, the key) was staged
// with another type, number or lines: the ERP has another state of it.
constexpr const char* MsgOwnRecordDiffers =
    " o numerze=%s jest już w kolejce do przetwarzania (rekord nr %s) z innym typem, numerem lub "
    "liniami; nie można go zapisać ponownie";
// This covers the insert of the header row; the three section messages below cover SaveLines'
// inserts of the header, comment and body lines.
constexpr const char* MsgHeaderFailed = "Błąd podczas dodwania nagłówka dokumentu";
constexpr const char* MsgHeaderSection = "Błąd podczas dodwania sekcji \"Header\" dokumentu";
constexpr const char* MsgCommentSection = "Błąd podczas dodwania sekcji \"Comment\" dokumentu";
constexpr const char* MsgBodySection = "Błąd podczas dodwania sekcji \"Body\" dokumentu";
constexpr const char* MsgContext = "Błąd podczas ustawiania pomocniczych paramterów obiektu "
                                   "\"TERPDokumentMagPozycjeCollectionItem\"";
constexpr const char* MsgNoProduct = "Nie znaleziono produktu o ID %s";
constexpr const char* MsgFieldEmpty = "Pole \"%s\" nie może być puste";

// The staging record types by kind.
constexpr const char* StagingTypeIssue = "WZM";
constexpr const char* StagingTypeComplaint = "REK";
constexpr const char* StagingTypeRestocking = "PMM";

} // namespace

// Derives the staging fields from DokumentMag and fails only when the kind has no description. A
// kind outside the three staged ones gets an empty staging type. It must run before
// OwnStagedRecord and the header insert, which read StagingType and StagingKey3.
bool TERPDokumentMagObject::SetUpKind() {
    const TWarehouseKindInfo* kind = WarehouseKindInfo(DokumentMag);
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    switch (DokumentMag) {
    case dmWydanieZMagazynu:
        StagingType = StagingTypeIssue;
        break;
    case dmReklamacja:
        StagingType = StagingTypeComplaint;
        break;
    case dmZatowarowanie:
        StagingType = StagingTypeRestocking;
        break;
    default:
        StagingType.clear();
        break;
    }
    // The document's prefix, handed to every position by SetContext so that a position's messages
    // start with the document's record number and ids.
    MessagePrefix = kind->KindWord + core::Format("Kolejka ID=%s, ERPID=%s, CRMID=%s \r\n",
                                                  {KolejkaId, ID, EXID});
    KindName = KindNameOf(kind->KindWord);
    // Key 1 is checked to be a whole number by ValidateHeader.
    if (!WholeNumberText(EXID, StagingKey1))
        StagingKey1.clear();
    StagingKey2.clear();
    // Key 3 carries the document number; OwnStagedRecord compares it upper-cased with the stored
    // u##x7ln_key3.
    StagingKey3 = Numer.ToString();
    return true;
}

// Writes the header and its lines in one transaction, so a failed check or a raised error rolls
// everything back and a header row never stays without its lines. AlreadyStaged is reset first
// because SaveHeader sets it only when this document's record is already there.
bool TERPDokumentMagObject::SaveToDB() {
    AlreadyStaged = false;
    db::Connection& connection = *Connection;
    try {
        connection.BeginTransaction();
    } catch (const std::exception& e) {
        DocumentError(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())});
        return false;
    }
    try {
        // When the record is already staged as it is now, SaveLines is skipped and the commit
        // writes nothing new, yet the call still succeeds.
        if (SaveHeader() && (AlreadyStaged || SaveLines())) {
            connection.Commit();
            return true;
        }
    } catch (const std::exception& e) {
        // The rollback has its own try, so a failing rollback does not hide the error that caused
        // it.
        try {
            connection.Rollback();
        } catch (const std::exception&) {
        }
        DocumentError(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())});
        return false;
    }
    // A check returned false, possibly after the header row was inserted, so that row is undone
    // here.
    connection.Rollback();
    return false;
}

// Checks only the fields in hand, not the ERP. With a customer, EXID, Numer and KlientId are
// required and an unset payer becomes the customer; the agent is always required. KolejkaId must
// be a whole number because it becomes x7ln_nbr through ToInt, and a set EXID must be one too.
bool TERPDokumentMagObject::ValidateHeader() {
    if (HasCustomer()) {
        if (!RequireSet(EXID, "EXID", TMessageEnding::Added) ||
            !RequireSet(Numer, "Numer", TMessageEnding::Added) ||
            !RequireSet(KlientId, "KlientId", TMessageEnding::Added))
            return false;
        if (IsUnset(PlatnikId))
            PlatnikId = KlientId;
    }
    if (!RequireSet(AgentId, "AgentId", TMessageEnding::Added))
        return false;
    // The record number ties the lines to their header, and key 1 is the
    // document's id: neither may be missing or other than a whole number.
    if (!RequireNotEmpty(KolejkaId, "KolejkaId", TMessageEnding::Added))
        return false;
    std::string number;
    if (!WholeNumberText(KolejkaId, number)) {
        DocumentError(MsgNotWholeNumber, TMessageEnding::Added, {"KolejkaId", KolejkaId});
        return false;
    }
    if (!IsUnset(EXID) && !WholeNumberText(EXID, number)) {
        DocumentError(MsgNotWholeNumber, TMessageEnding::Added, {"EXID", EXID});
        return false;
    }
    return true;
}

// Returns true when DateText gives Ok. Otherwise it logs that result's own message with the field
// name and the value, so each date failure names its field.
bool TERPDokumentMagObject::FormatDate(const core::Variant& value, const std::string& fieldName,
                                       std::string& text) {
    const TDateTextResult result = DateText(value, text);
    if (result == TDateTextResult::Ok)
        return true;
    DocumentError(DateTextMessage(result), TMessageEnding::Added, {fieldName, value});
    return false;
}

// Its steps run in an order that each later one relies on: the refusal of unsupported kinds, then
// kind set-up, field checks, ERP lookups, date texts, the own-record check and the number
// collision check. The insert comes last, so a header row is written only after every check has
// passed.
bool TERPDokumentMagObject::SaveHeader() {
    if (DokumentMag == dmPrzyjecieMM || DokumentMag == dmWydanieMM ||
        DokumentMag == dmPrzyjecieZew) {
        Log().AddError(MsgSaveRefused);
        return false;
    }
    if (!SetUpKind() || !ValidateHeader())
        return false;
    TSharedOperations& shared = Shared();
    if (!shared.ErpAgentExists(AgentId.ToString())) {
        DocumentError(MsgNoAgent, TMessageEnding::Added, {AgentId});
        return false;
    }
    if (HasCustomer()) {
        if (!shared.ErpCustomerExists(KlientId.ToString())) {
            DocumentError(MsgNoCustomer, TMessageEnding::Added, {KlientId});
            return false;
        }
        // With no payer given, ValidateHeader set PlatnikId to KlientId, so the customer is looked
        // up a second time here.
        if (!shared.ErpCustomerExists(PlatnikId.ToString())) {
            DocumentError(MsgNoPayer, TMessageEnding::Added, {PlatnikId});
            return false;
        }
    }
    std::string date, batchDate;
    if (!FormatDate(DataRealizacji, "FDataRealizacji", date) ||
        !FormatDate(core::Variant::FromDate(core::Now()), "Dzisiejsza data", batchDate))
        return false;

    TDM_DokumentMag& module = Module<TDM_DokumentMag>();
    // The record number is the document's own key: a record under it is this
    // document's, whatever number it was staged under.
    switch (OwnStagedRecord()) {
    // The same record with the same lines: AlreadyStaged tells SaveToDB to skip the lines, and
    // true lets it commit, so a repeated save is reported as information rather than as an error.
    case TStagedRecord::Same:
        AlreadyStaged = true;
        Log().AddInfo(DocumentMessage("Dokument " + KindName + MsgOwnRecord, TMessageEnding::None,
                                      {Numer}));
        return true;
    case TStagedRecord::Different:
        DocumentError("Dokument " + KindName + MsgOwnRecordDiffers, TMessageEnding::Added,
                      {Numer, KolejkaId});
        return false;
    case TStagedRecord::None:
        break;
    }
    // The number decides only a collision with another document's record.
    // The key column holds the number upper-cased: so is the number it is
    // compared with, or a number with small letters would be staged twice.
    const std::optional<core::Variant> staged =
        db::FirstFieldValue(module.Q_FindDokumentMag_ERP,
                            {{"Rodzaj1", StagingApplication},
                             {"Kierunek", StagingDirection},
                             {"Typ", StagingType},
                             {"Rodzaj2", StagingApplication},
                             {"NazwaDokumentu", core::UpperCase(Numer.ToString())}},
                            "x7ln_nbr");
    // A hit holds the x7ln_nbr of the record that already uses this number; for Numer "wz/7" the
    // lookup searches "WZ/7".
    if (staged) {
        DocumentError("Dokument " + KindName + MsgStaged, TMessageEnding::Added, {Numer, *staged});
        return false;
    }

    // The u## columns receive the keys upper-cased next to the keys as given. Any raised error
    // becomes one header message, and SaveToDB then rolls back.
    try {
        db::ExecuteWith(module.Q_Ins_X7lnMstr,
                        {{"x7ln_app", StagingApplication},
                         {"u##x7ln_app", StagingApplication},
                         {"x7ln_impexp", StagingDirection},
                         {"x##7ln_impexp", StagingDirection},
                         {"x7ln_nbr", KolejkaId.ToInt()},
                         {"x7ln_type", StagingType},
                         {"x7ln_status", StagingStatus},
                         {"u##x7ln_status", StagingStatus},
                         {"x7ln_owner", StagingApplication},
                         {"u##x7ln_owner", StagingApplication},
                         {"x7ln_date", date},
                         {"x7ln_batch_date", batchDate},
                         {"x7ln_key1", StagingKey1},
                         {"u##x7ln_key1", core::UpperCase(StagingKey1)},
                         {"x7ln_key2", StagingKey2},
                         {"u##x7ln_key2", core::UpperCase(StagingKey2)},
                         {"x7ln_key3", StagingKey3},
                         {"u##x7ln_key3", core::UpperCase(StagingKey3)}});
    } catch (const std::exception&) {
        DocumentError(MsgHeaderFailed, TMessageEnding::Added);
        return false;
    }
    return true;
}

// Gives "H;" and the agent, and with a customer also the customer and the payer. For example,
// agent 5, customer 12 and payer 12 give "H;5;12;12".
std::string TERPDokumentMagObject::HeaderLine() const {
    std::string line = "H;" + AgentId.ToString();
    if (HasCustomer())
        line += ";" + KlientId.ToString() + ";" + PlatnikId.ToString();
    return line;
}

// Cuts the remarks into pieces of CommentPieceLength characters, counted by Utf8Length and cut by
// Utf8Mid. With a piece length of 100, remarks of 250 characters give three lines of 100, 100 and
// 50; empty remarks give none.
std::vector<std::string> TERPDokumentMagObject::CommentLines() const {
    std::vector<std::string> lines;
    const std::string remarks = Uwagi.ToString();
    const size_t length = core::Utf8Length(remarks);
    for (size_t start = 0; start < length; start += CommentPieceLength)
        lines.push_back("C;" + core::Utf8Mid(remarks, start, CommentPieceLength));
    return lines;
}

// The lines SaveLines would insert, in its order: the header, the comments, then one body line per
// position. OwnStagedRecord compares the stored lines with these, so a change to either order must
// be made in both.
std::vector<std::string> TERPDokumentMagObject::StagingLines() const {
    std::vector<std::string> lines{HeaderLine()};
    for (std::string& comment : CommentLines())
        lines.push_back(std::move(comment));
    for (int i = 0; i < Pozycje.Count(); ++i)
        lines.push_back(Pozycje.Items(i)->BodyLine());
    return lines;
}

// None when no header row has this record number. Different when its type or key 3 differ, or when
// its stored lines differ from StagingLines in text, count or order. Same only when all of these
// match.
TERPDokumentMagObject::TStagedRecord TERPDokumentMagObject::OwnStagedRecord() {
    TDM_DokumentMag& module = Module<TDM_DokumentMag>();
    db::Query& header = module.Q_FindX7lnMstr_Nbr;
    // Closed before new parameters are bound, so a query left open from an earlier document is run
    // again.
    header.Close();
    db::BindParams(header, {{"Rodzaj1", StagingApplication},
                            {"Kierunek", StagingDirection},
                            {"Nbr", KolejkaId.ToInt()}});
    header.Open();
    if (header.Eof()) {
        header.Close();
        return TStagedRecord::None;
    }
    const bool sameHeader = header.FieldByName("x7ln_type").ToString() == StagingType &&
                            header.FieldByName("u##x7ln_key3").ToString() ==
                                core::UpperCase(StagingKey3);
    header.Close();
    if (!sameHeader)
        return TStagedRecord::Different;
    db::Query& q = module.Q_X7lndDet_Linie;
    q.Close();
    db::BindParams(q, {{"Rodzaj1", StagingApplication},
                       {"Kierunek", StagingDirection},
                       {"Nbr", KolejkaId.ToInt()}});
    q.Open();
    std::vector<std::string> staged;
    // Lines are taken in the order the query returns them, and the vector comparison below is
    // order-sensitive.
    for (; !q.Eof(); q.Next())
        staged.push_back(q.FieldByName("x7lnd_line").ToString());
    q.Close();
    return staged == StagingLines() ? TStagedRecord::Same : TStagedRecord::Different;
}

// Inserts one detail row of the record. Errors are not caught here, so each caller maps them to
// its own message.
void TERPDokumentMagObject::InsertLine(int lineNumber, const std::string& text) {
    db::ExecuteWith(Module<TDM_DokumentMag>().Q_Ins_X7lndDet,
                    {{"x7lnd_app", StagingApplication},
                     {"u##x7lnd_app", StagingApplication},
                     {"x7lnd_impexp", StagingDirection},
                     {"u##x7lnd_impexp", StagingDirection},
                     {"x7lnd_nbr", KolejkaId.ToInt()},
                     {"x7lnd_linenbr", lineNumber},
                     {"x7lnd_line", text}});
}

bool TERPDokumentMagObject::SaveLines() {
    int line = 1;
    try {
        InsertLine(line++, HeaderLine());
    } catch (const std::exception&) {
        DocumentError(MsgHeaderSection, TMessageEnding::Added);
        return false;
    }
    try {
        for (const std::string& comment : CommentLines())
            InsertLine(line++, comment);
    } catch (const std::exception&) {
        DocumentError(MsgCommentSection, TMessageEnding::Added);
        return false;
    }
    TSharedOperations& shared = Shared();
    for (int i = 0; i < Pozycje.Count(); ++i) {
        TERPDokumentMagPozycjeCollectionItem& p = *Pozycje.Items(i);
        try {
            // A raise here is reported with the document's prefix, since the position's own prefix
            // is not set yet.
            p.SetContext(MessagePrefix, KindName, KolejkaId);
        } catch (const std::exception&) {
            DocumentError(MsgContext, TMessageEnding::Added);
            return false;
        }
        // The position's messages carry its own prefix.
        auto positionError = [&](const std::string& text, std::initializer_list<core::Variant> args) {
            Log().AddError(exchange::NotAddedMessage(p.MessagePrefix, p.KindName, text, args));
            return false;
        };
        if (IsEmptyValue(p.ProduktID))
            return positionError(MsgFieldEmpty, {"ProduktID"});
        if (IsUnset(p.Ilosc))
            return positionError(MsgFieldEmpty, {"Ilosc"});
        if (IsEmptyValue(p.JednostkaName))
            return positionError(MsgFieldEmpty, {"JednostkaName"});
        // The product must exist in the ERP before its line is inserted; the lines of earlier
        // positions stay only until the rollback.
        if (!shared.ErpProductExists(p.ProduktID.ToString()))
            return positionError(MsgNoProduct, {p.ProduktID});
        try {
            InsertLine(line++, p.BodyLine());
        } catch (const std::exception&) {
            return positionError(MsgBodySection, {});
        }
    }
    return true;
}

} // namespace pelmora::objects::warehouse
