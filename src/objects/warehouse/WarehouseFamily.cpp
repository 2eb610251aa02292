/*
 * Registers the warehouse documents with the family registry: one data-module factory for
 * TDM_DokumentMag under the DokumentMag slot, then three queue factories, each under a name
 * string.
 */
#include "objects/warehouse/WarehouseFamily.h"

#include "exchange/FamilyRegistry.h"
#include "objects/warehouse/C2MDokMagListQueue.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/M2CDokMagEXIDListQueue.h"
#include "objects/warehouse/M2CDokMagListQueue.h"

namespace pelmora::objects::warehouse {

void RegisterWarehouseFamily(exchange::TFamilyRegistry& registry) {
    registry.AddDataModule(exchange::TModuleSlot::DokumentMag,
                           &exchange::MakeDataModule<TDM_DokumentMag>);
    // The queue name is a plain string written by hand, so renaming a queue class does not change
    // the name it is filed under.
    registry.AddQueue("TM2CDokMagListQueue", &exchange::MakeQueue<TM2CDokMagListQueue>);
    registry.AddQueue("TC2MDokMagListQueue", &exchange::MakeQueue<TC2MDokMagListQueue>);
    registry.AddQueue("TM2CDokMagEXIDListQueue", &exchange::MakeQueue<TM2CDokMagEXIDListQueue>);
}

} // namespace pelmora::objects::warehouse
