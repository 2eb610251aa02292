#pragma once
// The receivables' registration: their data module and their queue.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::receivables {

void RegisterReceivablesFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::receivables
