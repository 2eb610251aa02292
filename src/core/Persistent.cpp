/*
 * Gives TPersistent its root class information and copying through published properties. Assign
 * hands the work to the source's AssignTo, which checks that both objects share one class and then
 * calls CopyPublishedProperties to copy each writable property by its kind.
 */
#include "core/Persistent.h"

namespace pelmora::core {

const TClassInfo& TPersistent::StaticClass() {
    // The root class has no base and no properties; the static object is built on the first call.
    static const TClassInfo info(StaticClassName(), nullptr, {});
    return info;
}

void TPersistent::Assign(const TPersistent& source) {
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const {
    // Classes are compared by the address of their class information, so an object of a subclass
    // is refused as well.
    if (&dest.ClassType() != &ClassType())
        throw ConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
    CopyPublishedProperties(*this, dest);
}

void CopyPublishedProperties(const TPersistent& source, TPersistent& dest) {
    if (&dest == &source)
        return;
    if (&dest.ClassType() != &source.ClassType())
        throw ConvertError("Cannot assign a " + source.ClassName() + " to a " + dest.ClassName());
    for (const TPropertyInfo* p : source.ClassType().Properties()) {
        if (!p->HasWriter())
            continue;
        switch (p->Kind) {
        case TPropertyKind::Method:
            break;
        case TPropertyKind::Class:
            if (p->IsLink) {
                // A link copies the pointer, so both objects then refer to the same object.
                p->SetObject(dest, p->GetObject(source));
            } else {
                TPersistent* from = p->GetObject(source);
                TPersistent* to = p->GetObject(dest);
                // An owned object is copied into the destination's existing one by its own Assign;
                // if either side is null, nothing is copied.
                if (from && to)
                    to->Assign(*from);
            }
            break;
        case TPropertyKind::Enumeration:
        case TPropertyKind::Set:
            p->SetOrdinal(dest, p->GetOrdinal(source));
            break;
        default:
            p->Set(dest, p->Get(source));
            break;
        }
    }
}

} // namespace pelmora::core
