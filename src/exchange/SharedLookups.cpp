// Translations of identifiers between the CRM and the ERP, the CRM's system
// registry and its fixed status list.

#include "exchange/SharedOperations.h"

#include "core/Log.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedQueries.h"
#include "core/ConvertError.h"
#include "core/SystemFormats.h"
#include "core/Text.h"

#include <array>
#include <exception>
#include <limits>

namespace pelmora::exchange {

namespace {

// Registry entry holding the identifier of the default supplier.
constexpr const char* DefaultSupplierEntry = "dostawca_domyslny";
// SLO_AKTYW of an active dictionary entry.
constexpr int ActiveEntry = 1;

// The CRM's fixed status list: identifier and name.
struct StatusEntry {
    int Id;
    const char* Name;
};
// Both directions search this list linearly; identifiers are unique, and names are compared
// exactly, case included.
constexpr std::array<StatusEntry, 5> StatusList{{
    {1, "otwarty"},
    {2, "skasowany"},
    {3, "zaakceptowany"},
    {4, "wydrukowany"},
    {5, "anulowany"},
}};

// An EXID column's value: "" for null; false when there is no row.
bool ExidOf(db::Query& query, std::initializer_list<db::TParamValue> params, std::string_view field,
            std::string& exid) {
    // An empty optional means the query returned no row; a present Variant may still be null.
    const std::optional<core::Variant> value = db::FirstFieldValue(query, params, field);
    if (!value)
        return false;
    exid = value->ToString(); // Null gives ""
    return true;
}

// An identifier column's value; false when there is no row.
bool IdOf(db::Query& query, std::initializer_list<db::TParamValue> params, std::string_view field,
          int& id) {
    const std::optional<core::Variant> value = db::FirstFieldValue(query, params, field);
    if (!value)
        return false;
    id = value->ToInt();
    return true;
}

// A registry text as an integer; raises ConvertError for any other text.
int RegistryInteger(const std::string& text) {
    // Parsing to 64 bits first means an out-of-range text such as '3000000000' raises ConvertError
    // here instead of wrapping on the cast to int.
    const int64_t value = core::StrToInt64(text);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw core::ConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(value);
}

} // namespace

// ---- System registry

bool TSharedOperations::ReadRegistryInt(const std::string& name, int& value) {
    // Neither the query failure nor the conversion failure is caught here; both reach the caller.
    const std::optional<core::Variant> text = db::FirstFieldValue(
        queries_->Q_SysRegistryValue_byName, {{"KeyName", name}}, "RES_ENTRY_VALUE");
    if (!text)
        return false;
    value = RegistryInteger(text->ToString());
    return true;
}

// Same registry lookup as ReadRegistryInt; the text goes through core::StrToDateTime, and a
// failure there propagates.
bool TSharedOperations::ReadRegistryDate(const std::string& name, core::TDateTime& value) {
    const std::optional<core::Variant> text = db::FirstFieldValue(
        queries_->Q_SysRegistryValue_byName, {{"KeyName", name}}, "RES_ENTRY_VALUE");
    if (!text)
        return false;
    value = core::StrToDateTime(text->ToString());
    return true;
}

// Parameters are bound by name, so their order in this list need not match the order in the SQL
// text.
bool TSharedOperations::WriteRegistryValue(const std::string& name, const std::string& value) {
    try {
        db::ExecuteWith(queries_->Q_Upd_SysRegistry,
                    {{"RES_ENTRY_VALUE", value}, {"RES_ENTRY_NAME", name}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Identifier translations

bool TSharedOperations::RepExidById(int repId, std::string& exid) {
    // Unlike the ExidOf-based lookups, a rep whose REP_EXID is null counts as not found and leaves
    // exid untouched.
    const std::optional<core::Variant> value =
        db::FirstFieldValue(queries_->Q_CRMFindRep_byID, {{"RepID", repId}}, "REP_EXID");
    if (!value || value->IsNull())
        return false;
    exid = value->ToString();
    return true;
}

bool TSharedOperations::RepIdByExid(const std::string& exid, int& repId) {
    // Each translation below runs one query per direction; the EXID is bound as given, with no
    // change of case.
    return IdOf(queries_->Q_CRMFindRep_byEXID, {{"RepEXID", exid}}, "REP_ID", repId);
}

bool TSharedOperations::ProductExidById(int productId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindTowar3_byID, {{"TowarID", productId}}, "TO3_EXID", exid);
}

bool TSharedOperations::ProductIdByExid(const std::string& exid, int& productId) {
    return IdOf(queries_->Q_CRMFindTowar3_byEXID, {{"TowarEXID", exid}}, "TO3_ID", productId);
}

bool TSharedOperations::UnitExidById(int unitId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindJednostka_byID, {{"JednostkaId", unitId}}, "JED_EXID", exid);
}

bool TSharedOperations::UnitIdByExid(const std::string& exid, int& unitId) {
    return IdOf(queries_->Q_CRMFindJednostka_byEXID, {{"JednostkaEXID", exid}}, "JED_ID", unitId);
}

bool TSharedOperations::CustomerExidById(int customerId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindKlient_byID, {{"KlientID", customerId}}, "KLI_EXID", exid);
}

bool TSharedOperations::CustomerIdByExid(const std::string& exid, int& customerId) {
    return IdOf(queries_->Q_CRMFindKlient_byEXID, {{"KlientEXID", exid}}, "KLI_ID", customerId);
}

bool TSharedOperations::PayerExidById(int payerId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindPlatnik_byID, {{"PlatnikID", payerId}}, "PLA_EXID", exid);
}

bool TSharedOperations::PayerIdByExid(const std::string& exid, int& payerId) {
    return IdOf(queries_->Q_CRMFindPlatnik_byEXID, {{"PlatnikEXID", exid}}, "PLA_ID", payerId);
}

bool TSharedOperations::SupplierExidById(int supplierId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindDostawca_byID, {{"DostawcaID", supplierId}}, "DST_EXID", exid);
}

bool TSharedOperations::SupplierIdByExid(const std::string& exid, int& supplierId) {
    // An empty EXID skips the query entirely. Example: an EXID with no DOSTAWCA row falls through
    // to the registry's default supplier. That answer is true when the registry holds a number,
    // and a non-numeric registry text raises ConvertError.
    if (!exid.empty() &&
        IdOf(queries_->Q_CRMFindDostawca_byEXID, {{"DostawcaEXID", exid}}, "DST_ID", supplierId))
        return true;
    return ReadRegistryInt(DefaultSupplierEntry, supplierId);
}

bool TSharedOperations::DictionaryIdByName(int categoryId, const std::string& name, int& dictionaryId) {
    // Both the category and the exact name must match for a row to be found.
    return IdOf(queries_->Q_CRMFindSlownik_byName, {{"SloKateg", categoryId}, {"SloNazwa", name}},
                "SLO_ID", dictionaryId);
}

bool TSharedOperations::DictionaryExidById(int dictionaryId, std::string& exid) {
    return ExidOf(queries_->Q_CRMFindSlownikEXT_byID, {{"SloId", dictionaryId}}, "SOE_EXID", exid);
}

bool TSharedOperations::DictionaryIdByExid(int categoryId, const std::string& exid, int& dictionaryId) {
    // The EXID is passed as given: only an upper-case one can match.
    return IdOf(queries_->Q_CRMFindSlownikEXT_byEXID,
                {{"SloEXID", exid}, {"KategId", categoryId}, {"Aktywny", ActiveEntry}},
                "SOE_ID_SLO", dictionaryId);
}

// ---- Fixed status list

bool TSharedOperations::StatusIdByName(const std::string& name, int& statusId) {
    // The comparison is case-sensitive, so 'Otwarty' gives false and leaves statusId unchanged.
    for (const StatusEntry& s : StatusList)
        if (name == s.Name) {
            statusId = s.Id;
            return true;
        }
    return false;
}

bool TSharedOperations::StatusNameById(int statusId, std::string& name) {
    // Example: 4 gives 'wydrukowany'; 0 or 6 gives false and leaves name as it was.
    for (const StatusEntry& s : StatusList)
        if (statusId == s.Id) {
            name = s.Name;
            return true;
        }
    return false;
}

// ---- Existence checks in schema qad (ERP)

bool TSharedOperations::ErpProductExists(const std::string& productId) {
    // The identifier is upper-cased before binding because the query compares it with = against
    // the u## column; 'abc' is searched as 'ABC'.
    return db::HasRow(queries_->Q_ERPFindProdukt, {{"UProduktId", core::UpperCase(productId)}});
}

bool TSharedOperations::ErpCustomerExists(const std::string& customerId) {
    return db::HasRow(queries_->Q_ERPFindKlient, {{"UKlientId", core::UpperCase(customerId)}});
}

bool TSharedOperations::ErpAgentExists(const std::string& agent) {
    return db::HasRow(queries_->Q_ERPFindAgent, {{"UAgent", core::UpperCase(agent)}});
}

} // namespace pelmora::exchange
