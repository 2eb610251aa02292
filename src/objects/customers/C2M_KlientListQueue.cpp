#include "objects/customers/C2M_KlientListQueue.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Query.h"
#include "exchange/ExchangeContext.h"
#include "objects/customers/DM_Klient.h"

#include <exception>

namespace pelmora::objects::customers {

namespace {

// A field of the current row as text; NULL gives the empty text.
std::string FieldText(const db::Query& query, const char* name) {
    return query.FieldByName(name).ToString();
}

// The cause of a failure as the database or the conversion told it.
std::string Cause(const std::exception& e) {
    return core::Trim(e.what());
}

} // namespace

void SplitKontrahentName(const std::string& name, std::string& nazwa, std::string& nazwa2) {
    if (core::Utf8Length(name) > KontrahentNazwa1Length) {
        nazwa = core::Utf8Left(name, KontrahentNazwa1Length);
        nazwa2 = core::Utf8Mid(name, KontrahentNazwa1Length);
    } else {
        nazwa = name;
        nazwa2.clear();
    }
}

TDM_Klient& TC2M_KlientListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_Klient>();
}

bool TC2M_KlientListQueue::CollectFromDatabase() {
    Items.clear();
    DatabaseItemCount = 0;
    TDM_Klient& module = Module();
    module.PrepareComparison();
    int rows = 0;
    const bool ok = CollectRows(module.Q_ZmianaDanychKlienta, [this](const db::Query& row) {
        RObiektKlient item;
        item.CUS_GUID = FieldText(row, "CUS_GUID");
        item.Knt_KntId = FieldText(row, "Knt_KntId");
        item.CUS_LONG_NAME = FieldText(row, "CUS_LONG_NAME");
        item.ADR_CITY = FieldText(row, "ADR_CITY");
        item.ADR_POSTALCODE = FieldText(row, "ADR_POSTALCODE");
        item.ADR_STREET = FieldText(row, "ADR_STREET");
        item.ADR_HOUSENUMBER = FieldText(row, "ADR_HOUSENUMBER");
        item.CUS_TAX_NUMBER = FieldText(row, "CUS_TAX_NUMBER");
        Items.push_back(std::move(item));
    }, rows);
    if (ok)
        DatabaseItemCount = static_cast<int>(Items.size());
    return ok;
}

bool TC2M_KlientListQueue::UpdateKontrahent(const RObiektKlient& item) {
    try {
        std::string nazwa, nazwa2;
        SplitKontrahentName(item.CUS_LONG_NAME, nazwa, nazwa2);
        db::Query& update = Module().Q_UpdateKontrahent;
        update.Close();
        // Wide texts for the names and the address, plain texts for the
        // postal code and the tax number; an empty text stays a text, not NULL.
        update.SetParam("Nazwa", core::Variant::FromOleStr(core::Trim(nazwa)));
        update.SetParam("Nazwa2", core::Variant::FromOleStr(core::Trim(nazwa2)));
        update.SetParam("Miasto", core::Variant::FromOleStr(core::Trim(item.ADR_CITY)));
        update.SetParam("Kod", core::Variant(core::Trim(item.ADR_POSTALCODE)));
        update.SetParam("Ulica", core::Variant::FromOleStr(core::Trim(item.ADR_STREET)));
        update.SetParam("NumerDomu", core::Variant::FromOleStr(core::Trim(item.ADR_HOUSENUMBER)));
        update.SetParam("NIP", core::Variant(core::Trim(item.CUS_TAX_NUMBER)));
        update.SetParam("KontrahentId",
                        core::Variant(core::Variant(core::Trim(item.Knt_KntId)).ToInt()));
        update.Execute();
        return true;
    } catch (const std::exception& e) {
        // The item is counted as not processed; the cause says why.
        Log().AddError(
            core::Format("Błąd aktualizacji danych kontrahenta o ID=%s (klient %s):\r\n%s",
                         {item.Knt_KntId, item.CUS_GUID, Cause(e)}));
        return false;
    }
}

} // namespace pelmora::objects::customers
