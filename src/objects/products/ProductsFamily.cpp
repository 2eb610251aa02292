/*
 * Registers the product transfer with the family registry: a factory for TDM_Produkt in the
 * Produkt slot and a factory for each of its two queues, named after the queue class.
 */
#include "objects/products/ProductsFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/products/DM_Produkt.h"
#include "objects/products/M2CJednostkaListQueue.h"
#include "objects/products/M2CProduktListQueue.h"

namespace pelmora::objects::products {

void RegisterProductsFamily(exchange::TFamilyRegistry& registry) {
    // Only the factory's address is handed over here, so no module is built by this call.
    registry.AddDataModule(exchange::TModuleSlot::Produkt, &exchange::MakeDataModule<TDM_Produkt>);
    registry.AddQueue("TM2CProduktListQueue", &exchange::MakeQueue<TM2CProduktListQueue>);
    registry.AddQueue("TM2CJednostkaListQueue", &exchange::MakeQueue<TM2CJednostkaListQueue>);
}

} // namespace pelmora::objects::products
