/*
 * Class information for the position item and its collection: the item publishes its variants in
 * their declared order, the collection registers only its type, and each is built once, on the
 * first call.
 */
#include "objects/sales/CRMZlecenieSPPozycje.h"

#include "core/ClassBuilder.h"

namespace pelmora::objects::sales {

const core::TClassInfo& TCRMZlecenieSPPozycjeCollectionItem::StaticClass() {
    using T = TCRMZlecenieSPPozycjeCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TCRMZlecenieSPPozycjeCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TCRMZlecenieSPPozycjeCollection>();
    return info;
}

} // namespace pelmora::objects::sales
