/*
 * Builds this build's family registry on first use by calling each family's registration function,
 * and hands out the same read-only registry afterwards.
 */
#include "app/Families.h"

#include "crm/SalesProcedures.h"
#include "crm/WarehouseProcedures.h"
#include "exchange/FamilyRegistry.h"
#include "objects/customers/CustomersFamily.h"
#include "objects/products/ProductsFamily.h"
#include "objects/receivables/ReceivablesFamily.h"
#include "objects/sales/SalesFamily.h"
#include "objects/sales/SalesFeedbackFamily.h"
#include "objects/warehouse/WarehouseFamily.h"

namespace pelmora::app {

namespace {

// One line per family.
exchange::TFamilyRegistry RegisterAll() {
    exchange::TFamilyRegistry registry;
    objects::customers::RegisterCustomersFamily(registry);
    objects::products::RegisterProductsFamily(registry);
    objects::sales::RegisterSalesFamily(registry);
    objects::warehouse::RegisterWarehouseFamily(registry);
    objects::receivables::RegisterReceivablesFamily(registry);
    crm::RegisterWarehouseProcedures(registry);
    objects::sales::RegisterSalesFeedbackFamily(registry);
    crm::RegisterSalesProcedures(registry);
    return registry;
}

} // namespace

const exchange::TFamilyRegistry& ProgramFamilies() {
    // The function-local static is initialised once, thread-safely on first call, and lives until
    // the program ends.
    static const exchange::TFamilyRegistry registry = RegisterAll();
    return registry;
}

} // namespace pelmora::app
