#pragma once
// The warehouse documents' registration: their data module and their two
// queues (the CRM's procedures of their positions register on their own,
// crm/WarehouseProcedures.h).

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::warehouse {

void RegisterWarehouseFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::warehouse
