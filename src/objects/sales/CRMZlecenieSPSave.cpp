// The saving of an invoice or correction from the ERP into the CRM's
// document tables. That direction is not built yet: the CRM-to-ERP queue
// never saves a CRM document, and a call says so clearly instead of writing
// anything.

#include "objects/sales/CRMZlecenieSPObject.h"

#include "core/Log.h"

namespace pelmora::objects::sales {

namespace {

constexpr const char* MsgNotBuilt =
    "Zapis dokumentów sprzedaży z systemu ERP do systemu CRM nie jest jeszcze dostępny";

} // namespace

bool TCRMZlecenieSPObject::SaveToDB() {
    if (Context != nullptr && Context->Log != nullptr)
        Log().AddError(MsgNotBuilt);
    return false;
}

} // namespace pelmora::objects::sales
