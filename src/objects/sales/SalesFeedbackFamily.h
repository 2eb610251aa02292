#pragma once
// The sales identifier feedback: its queue class.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::objects::sales {

void RegisterSalesFeedbackFamily(exchange::TFamilyRegistry& registry);

} // namespace pelmora::objects::sales
