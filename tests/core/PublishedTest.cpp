// Variant properties named once, where they are declared.
#include "core/ClassInfo.h"
#include "core/Published.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pelmora::core;

namespace {

class TPublishedDocument : public TPersistent {
    PELMORA_CLASS(TPublishedDocument, TPersistent)
public:
    std::string Kind; // declared before the group, so written first
    // Declares each listed name as a Variant member, plus a group named Header that Apply later
    // turns into properties in the listed order.
    PELMORA_PUBLISHED_VARIANTS(Header, ID, EXID, Numer, DataWystawienia)
    PELMORA_PUBLISHED_VARIANTS(Trailer, Uwagi)
};

// Apply adds a group's properties where it is called, so Kind comes first and Trailer's Uwagi
// comes last.
const TClassInfo& TPublishedDocument::StaticClass() {
    using T = TPublishedDocument;
    static const TClassInfo info =
        TClassBuilder<T>().Text("Kind", &T::Kind).Apply(T::Header).Apply(T::Trailer);
    return info;
}

} // namespace

TEST(PublishedVariants, DeclaredInOrderAndReachableByName) {
    std::vector<std::string> names;
    for (const TPropertyInfo* p : TPublishedDocument::StaticClass().Properties())
        names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kind", "ID", "EXID", "Numer", "DataWystawienia",
                                               "Uwagi"}));

    TPublishedDocument d;
    const TClassInfo& info = d.ClassType();
    // The members are plain Variants, reachable both directly and by name. One never set reads as
    // empty.
    info.FindProperty("Numer")->Set(d, Variant("FA/1/2026"));
    d.EXID = 17;
    EXPECT_EQ(d.Numer.ToString(), "FA/1/2026");
    EXPECT_EQ(info.FindProperty("EXID")->Get(d).ToInt(), 17);
    EXPECT_TRUE(info.FindProperty("Uwagi")->Get(d).IsEmpty());
}
