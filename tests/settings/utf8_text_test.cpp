#include "settings/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "aあb" is the bytes a, E3 81 82, b: a byte offset inside あ counts it as begun. Stray
// continuation bytes begin nothing.
struct CountCase {
    std::string str;
    size_t nBytes;
    size_t nExpected;
};

TEST(Utf8TextTest, CountsTheCharactersThatBeginInTheBytes)
{
    const CountCase cases[] = {
        {"aあb", 0, 0},   {"aあb", 1, 1},      {"aあb", 2, 2},
        {"aあb", 4, 2},   {"aあb", 5, 3},      {"aあb", std::string::npos, 3},
        {"aあb", 100, 3}, {"\x80\x80x", 3, 1}, {"", 5, 0},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(CUtf8Text::CountChars(c.str, c.nBytes), c.nExpected) << c.str << " " << c.nBytes;
}

struct OffsetCase {
    std::string str;
    size_t nChar;
    size_t nExpected;
};

TEST(Utf8TextTest, FindsWhereACharacterBegins)
{
    const OffsetCase cases[] = {
        {"aあb", 0, 0}, {"aあb", 1, 1}, {"aあb", 2, 4},  {"aあb", 3, 5},
        {"aあb", 9, 5}, {"", 0, 0},     {"\x80x", 0, 1},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(CUtf8Text::CharOffset(c.str, c.nChar), c.nExpected) << c.str << " " << c.nChar;
}

} // namespace
