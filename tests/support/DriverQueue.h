#pragma once
// A single queue built as the driver builds it, for tests and benchmarks that
// run one queue on a started program: both connections, the kinds, and its
// rules read from an ObjectRules.xml. Header only.

#include "app/DM_Main.h"
#include "app/RunEnvironment.h"
#include "core/XMLSerializer.h"
#include "exchange/DocumentKinds.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pelmora::test {

// A queue of class Q with the rules of `rulesEntry` from `rulesFile`.
template <class Q>
std::unique_ptr<Q> NewDriverQueue(app::TDM_Main& dm, app::TRunEnvironment& environment,
                                  const std::filesystem::path& rulesFile,
                                  const std::string& rulesEntry,
                                  exchange::t_zlecenie_sp documentKind = exchange::zsUnDef,
                                  exchange::t_dokument_mag warehouseKind = exchange::dmUnDef) {
    auto queue = std::make_unique<Q>(environment);
    queue->CrmConnection = &dm.CRM_Connection;
    queue->ErpConnection = &dm.ERP_Connection;
    queue->DocumentKind = documentKind;
    queue->WarehouseKind = warehouseKind;
    auto serializer = dm.CreateSerializer();
    serializer->LoadFromFile(rulesFile.string());
    serializer->LoadObject(&queue->Rules, rulesEntry);
    return queue;
}

} // namespace pelmora::test
