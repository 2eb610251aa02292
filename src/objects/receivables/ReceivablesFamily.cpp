/*
 * Registers the receivables with the family registry: a factory for TDM_Naleznosc in the Naleznosc
 * slot and a factory for its one queue, named after the queue class.
 */
#include "objects/receivables/ReceivablesFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/receivables/DM_Naleznosc.h"
#include "objects/receivables/M2CNaleznoscListQueue.h"

namespace pelmora::objects::receivables {

void RegisterReceivablesFamily(exchange::TFamilyRegistry& registry) {
    registry.AddDataModule(exchange::TModuleSlot::Naleznosc,
                           &exchange::MakeDataModule<TDM_Naleznosc>);
    registry.AddQueue("TM2CNaleznoscListQueue", &exchange::MakeQueue<TM2CNaleznoscListQueue>);
}

} // namespace pelmora::objects::receivables
