/*
 * Registers the customer transfer's data module and queue with the exchange's family registry.
 */
#include "objects/customers/CustomersFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/customers/C2M_KlientListQueue.h"
#include "objects/customers/DM_Klient.h"

namespace pelmora::objects::customers {

// TDM_Klient goes into the Klient module slot and TC2M_KlientListQueue under its class name, each
// with a factory.
void RegisterCustomersFamily(exchange::TFamilyRegistry& registry) {
    registry.AddDataModule(exchange::TModuleSlot::Klient,
                           &exchange::MakeDataModule<TDM_Klient>);
    registry.AddQueue("TC2M_KlientListQueue", &exchange::MakeQueue<TC2M_KlientListQueue>);
}

} // namespace pelmora::objects::customers
