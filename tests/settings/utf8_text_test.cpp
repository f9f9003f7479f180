#include "settings/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "aあb" is the bytes a, E3 81 82, b. Stray continuation bytes begin nothing.
struct OffsetCase {
    std::string str;
    size_t nChar;
    size_t nExpected;
};

TEST(Utf8TextTest, FindsWhereACharacterBegins)
{
    const OffsetCase cases[] = {
        {"aあb", 0, 0}, {"aあb", 1, 1},  {"aあb", 2, 4},  {"aあb", 3, 5}, {"aあb", 9, 5},
        {"", 0, 0},     {"\x80x", 0, 1}, {"\x80x", 1, 2}, {"ああ", 1, 3}, {"ああ", 2, 6},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(CUtf8Text::CharOffset(c.str.data(), c.str.size(), c.nChar), c.nExpected)
            << c.str << " " << c.nChar;
    }
}

} // namespace
