/*
 * Registers the sales documents with the exchange: the data module holding their statements under
 * its module slot, and a factory for each of the two queues, CRM to ERP and ERP to CRM, under its
 * class name.
 */
#include "objects/sales/SalesFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/sales/C2MZlecenieSPListQueue.h"
#include "objects/sales/DM_ZlecenieSP.h"
#include "objects/sales/M2CZlecenieSPListQueue.h"

namespace pelmora::objects::sales {

void RegisterSalesFamily(exchange::TFamilyRegistry& registry) {
    registry.AddDataModule(exchange::TModuleSlot::ZlecenieSP,
                           &exchange::MakeDataModule<TDM_ZlecenieSP>);
    registry.AddQueue("TC2MZlecenieSPListQueue", &exchange::MakeQueue<TC2MZlecenieSPListQueue>);
    registry.AddQueue("TM2CZlecenieSPListQueue", &exchange::MakeQueue<TM2CZlecenieSPListQueue>);
}

} // namespace pelmora::objects::sales
