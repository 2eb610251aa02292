/*
 * Registers the factory of the sales identifier feedback queue under its class name; no data
 * module is added here.
 */
#include "objects/sales/SalesFeedbackFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/sales/M2CZlecenieSPEXIDListQueue.h"

namespace pelmora::objects::sales {

void RegisterSalesFeedbackFamily(exchange::TFamilyRegistry& registry) {
    registry.AddQueue("TM2CZlecenieSPEXIDListQueue",
                      &exchange::MakeQueue<TM2CZlecenieSPEXIDListQueue>);
}

} // namespace pelmora::objects::sales
