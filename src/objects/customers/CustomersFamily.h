#pragma once
// The customer transfer's registration: its data module and its queue.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::customers {

void RegisterCustomersFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::customers
