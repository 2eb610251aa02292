/*
 * Builds each class description once, on first call, as a function-local static; the item's comes
 * from its published Properties, the collection's from the builder alone.
 */
#include "objects/sales/ERPZlecenieSPPozycje.h"

#include "core/ClassBuilder.h"

namespace pelmora::objects::sales {

const core::TClassInfo& TERPZlecenieSPPozycjeCollectionItem::StaticClass() {
    using T = TERPZlecenieSPPozycjeCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TERPZlecenieSPPozycjeCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TERPZlecenieSPPozycjeCollection>();
    return info;
}

} // namespace pelmora::objects::sales
