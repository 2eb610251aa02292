#include "objects/products/ERPProductObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "objects/products/DM_Produkt.h"

#include <cstdint>
#include <exception>

namespace pelmora::objects::products {

namespace {

// The first line of every message of the product; then the check's text and
// the closing line. Placeholders: KolejkaId, ID, Jednostka.
constexpr const char* MsgHead = "Kolejka ID=%s, Produkt=%s, Jendostka=%s \r\n";
constexpr const char* MsgClosing = "\r\nProdukt nie został załadowany";
constexpr const char* MsgNoQueueId = "Pole \"KolejkaId\" nie może być puste";
constexpr const char* MsgNoId = "Pole \"ID\" nie może być puste";
// The fourth placeholder is ID again.
constexpr const char* MsgNotFound = "Nie znaleziono produktu o ID %s";
// The ERP database refused a read: its own words.
constexpr const char* MsgDatabaseFailed = "Błąd bazy danych: %s";

// NOTE: the start of the statement that takes a product out of the exchange
// table; the product's identifier follows it directly.
constexpr const char* DeleteRowsStart =
    "DELETE FROM Wymiana_Danych WHERE Typ_obiektu='PRODUKT' AND Id_obiektu=";

// A column's value as the text the file carries (NULL gives the empty text).
core::Variant AsText(const core::Variant& value) {
    return core::Variant(value.ToString());
}

// ID as a whole number; false when it is none.
bool IdNumber(const core::Variant& id, int64_t& number) {
    return !id.IsUnassigned() && core::TryStrToInt64(core::Trim(id.ToString()), number);
}

} // namespace

const core::TClassInfo& TERPJednostkaAltItem::StaticClass() {
    static const core::TClassInfo info =
        core::TClassBuilder<TERPJednostkaAltItem>().Apply(TERPJednostkaAltItem::Properties);
    return info;
}

const core::TClassInfo& TERPJednostkiAltCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TERPJednostkiAltCollection>();
    return info;
}

const core::TClassInfo& TERPProductObject::StaticClass() {
    using T = TERPProductObject;
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Apply(T::Properties).Object("JednostkiAlt", &T::JednostkiAlt);
    return info;
}

bool TERPProductObject::LoadFromDB() {
    try {
        return ReadProduct();
    } catch (const std::exception& e) {
        // The queue would count the item as failed without a word of the cause.
        Log().AddError(core::Format(MsgHead, {KolejkaId, ID, Jednostka}) +
                       core::Format(MsgDatabaseFailed, {core::Trim(e.what())}) + MsgClosing);
        return false;
    }
}

bool TERPProductObject::ReadProduct() {
    const auto fail = [this](const std::string& text) {
        Log().AddError(core::Format(MsgHead, {KolejkaId, ID, Jednostka}) + text + MsgClosing);
        return false;
    };
    if (KolejkaId.IsUnassigned())
        return fail(MsgNoQueueId);
    if (ID.IsUnassigned())
        return fail(MsgNoId);

    TDM_Produkt& dm = Module<TDM_Produkt>();
    db::Query& product = dm.Q_ERP_Optima_Produkt;
    product.Close();
    int64_t id = 0;
    // An identifier that is no whole number names no product.
    if (!IdNumber(ID, id))
        return fail(core::Format(MsgNotFound, {ID}));
    product.SetParam("ProduktId", id);
    product.Open();
    if (product.Eof()) {
        product.Close();
        return fail(core::Format(MsgNotFound, {ID}));
    }
    Nazwa = AsText(product.FieldByName("Twr_Nazwa"));
    Jednostka = AsText(product.FieldByName("Twr_JM"));
    TypName = core::Variant(std::string());

    db::Query& brand = dm.Q_ERP_Optima_ProduktMarka;
    brand.Close();
    brand.SetParam("ProduktId", id);
    brand.Open();
    if (!brand.Eof())
        TypName = AsText(brand.FieldByName("TwA_WartoscTxt"));
    brand.Close();

    JednostkaName = core::Variant(core::UpperCase(Jednostka.ToString()));
    StawkaVAT = AsText(product.FieldByName("Twr_Stawka"));
    StawkaVATName = StawkaVAT;
    Aktywny = core::Variant(product.FieldByName("Twr_NieAktywny").ToString() == "1" ? "0" : "1");
    PWKiU = AsText(product.FieldByName("Twr_SWW"));
    product.Close();

    // The alternative units: the ERP's table of a product's units.
    db::Query& units = dm.Q_ERP_Optima_ProduktJM;
    units.Close();
    units.SetParam("ProduktId", id);
    units.Open();
    JednostkiAlt.Clear();
    for (; !units.Eof(); units.Next()) {
        TERPJednostkaAltItem* unit = JednostkiAlt.Add();
        unit->Jednostka = AsText(units.FieldByName("TwJ_JM"));
        unit->JednostkaName = core::Variant(core::UpperCase(unit->Jednostka.ToString()));
        const core::Variant& factor = units.FieldByName("TwJ_Przelicznik");
        if (!factor.IsNull())
            unit->Przelicznik = core::Variant(factor.ToDouble());
    }
    units.Close();
    return true;
}

std::string TERPProductObject::DeleteQueueRowsSql() const {
    int64_t id = 0;
    if (!IdNumber(ID, id))
        return {};
    return DeleteRowsStart + std::to_string(id);
}

bool TERPProductObject::SaveToXML() {
    try {
        // Only a file that is on disk lets the product leave the exchange table.
        if (!StandardSaveToXML())
            return false;
        const std::string sql = DeleteQueueRowsSql();
        if (sql.empty())
            return false;
        Connection->Execute(sql);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace pelmora::objects::products
