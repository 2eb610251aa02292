#pragma once
// The product transfer's registration: its data module and its two queues.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::products {

void RegisterProductsFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::products
