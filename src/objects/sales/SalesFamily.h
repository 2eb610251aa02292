#pragma once
// The sales documents' registration: their data module and the queue of
// orders, invoices and cash receipts from the CRM into the ERP.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::sales {

void RegisterSalesFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::sales
