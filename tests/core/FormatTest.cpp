// The placeholders of the program's messages.
#include "core/Text.h"

#include <gtest/gtest.h>

using namespace pelmora::core;

TEST(Format, EveryPlaceholderTheMessagesUse) {
    const struct {
        const char* Pattern;
        std::initializer_list<Variant> Args;
        const char* Expected;
    } cases[] = {
        {"Obiekt %s: %d z %d", {"Klienci", 3, 7}, "Obiekt Klienci: 3 z 7"},
        {"100%% %s", {"x"}, "100% x"},
        // Money in the system's format, arguments in order after it.
        {"Cena %.2f różni się od %.2f (produkt %s)", {12.5, 3.14159, "P1"},
         "Cena 12,50 różni się od 3,14 (produkt P1)"},
        {"%f", {2}, "2,00"},
        {"%.0f", {2.5}, "2"},
        {"%.3f", {-0.0005}, "-0,001"},
        // Zero-padded whole numbers, as in "WZ/000017/03/2008".
        {"WZ/%.6d/%.2d/%d", {17, 3, 2008}, "WZ/000017/03/2008"},
        {"%.3d", {-7}, "-007"},
        {"[%5s|%-5s]", {"ab", "ąb"}, "[   ab|ąb   ]"},
        {"%x", {255}, "FF"},
        // A placeholder without an argument gives nothing; an unknown one stays.
        {"a%sb%dc", {}, "abc"},
        {"50% rabatu", {}, "50% rabatu"},
        {"%", {}, "%"},
        {"%s", {Variant::Null()}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.Pattern, c.Args), c.Expected) << c.Pattern;
}
