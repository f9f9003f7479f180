// The locale-independent text-to-number readers.

#include "evaluator/decimal_reader.h"
#include "evaluator/integer_reader.h"
#include "evaluator_test_support.h"
#include "tests/support/numeric_locale.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// nConsumed counts from the start of the text, skipped white space and sign included: two blanks,
// a tab, a line break and -2.5 make 8.
struct SReadCase {
    const char* pszText;
    double dValue;
    int nConsumed;
};

TEST(DecimalReaderTest, ReadsLikeStrtod)
{
    // Unlike strtod, d or D may start the exponent, 0x10 reads only the 0, and overflow gives
    // DBL_MAX with the sign instead of infinity. An exponent without digits is not consumed, so 1e
    // uses one character. The whole number decides, not the exponent alone: 123456789e301
    // overflows.
    const SReadCase aCases[] = {
        {"1.5", 1.5, 3},
        {"  \t\n-2.5x", -2.5, 8},
        {"+3", 3, 2},
        {"1e3", 1000, 3},
        {"1E3", 1000, 3},
        {"1d3", 1000, 3},
        {"1D+3", 1000, 4},
        {"2.5d-1", 0.25, 6},
        {"1e", 1, 1},
        {"1d+", 1, 1},
        {"1.", 1, 2},
        {".5", 0.5, 2},
        {"-.5e1", -5, 5},
        {"1e999", DBL_MAX, 5},
        {"-1D999", -DBL_MAX, 6},
        {"1e-999", 0, 6},
        {"0.000001e-400", 0, 13},
        {"123456789e301", DBL_MAX, 13},
        {"1e-310", 1e-310, 6},
        {"0e999999999999", 0, 14},
        {"1.7976931348623157E+308", DBL_MAX, 23},
        {"1,5", 1, 1},
        {"12abc", 12, 2},
        {"0x10", 0, 1},
        {"1e1000000000000000000000", DBL_MAX, 24},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszText);
        const char* pszEnd = nullptr;
        EXPECT_EQ(CDecimalReader::Read(c.pszText, &pszEnd), c.dValue);
        EXPECT_EQ(pszEnd - c.pszText, c.nConsumed);
    }
}

// No number: 0, and nothing consumed, not even the white space or the sign.
TEST(DecimalReaderTest, NoNumber)
{
    // The words for infinity and NaN, which strtod would take, count as no number here.
    const char* const apszTexts[] = {"",    "  ",       "-",  "+.",  ".",           "inf",
                                     "nan", "INFINITY", "e5", " -x", "\xE3\x81\x82"};
    for (const char* pszText : apszTexts) {
        SCOPED_TRACE(pszText);
        const char* pszEnd = nullptr;
        EXPECT_EQ(CDecimalReader::Read(pszText, &pszEnd), 0.0);
        EXPECT_EQ(pszEnd, pszText);
    }
    EXPECT_EQ(CDecimalReader::Read("7"), 7.0); // the end pointer is optional
}

TEST(DecimalReaderTest, LongMantissaIsCorrectlyRounded)
{
    // Even 5000 digits must give the double nearest to a third; the second text overflows through
    // its digits alone, with no exponent.
    const std::string strOnes = "0." + std::string(5000, '3');
    EXPECT_EQ(CDecimalReader::Read(strOnes.c_str()), 1.0 / 3.0);
    const std::string strBig = "1" + std::string(400, '0');
    EXPECT_EQ(CDecimalReader::Read(strBig.c_str()), DBL_MAX);
}

// A comma locale must change neither the decimal point read nor the digits.
TEST(DecimalReaderTest, IndependentOfTheLocale)
{
    CNumericLocale locale;
    if (!locale.UseComma())
        GTEST_SKIP() << "no locale with a decimal comma";
    // Without a comma really in force the reads below would prove nothing.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const char* pszEnd = nullptr;
    EXPECT_EQ(CDecimalReader::Read("0.5", &pszEnd), 0.5);
    EXPECT_STREQ(pszEnd, "");
    EXPECT_EQ(CDecimalReader::Read("0,5", &pszEnd), 0.0);
    EXPECT_STREQ(pszEnd, ",5");
    CEvalContext context;
    // The evaluator must read its literals the same way; stopping at the point would spoil the
    // 1.25.
    ASSERT_EQ(CEvaluator::Evaluate("1.25*2", 0), 1);
    EXPECT_EQ(CEvaluator::GetValue(), 2.5);
}

struct SIntegerCase {
    const char* pszText;
    int nBase;
    int nValue;
    int nConsumed;
};

TEST(IntegerReaderTest, ReadsLikeA32BitStrtol)
{
    // The limits are symmetric, so -80000000 gives -2147483647 and not -2147483648. A 0x prefix
    // counts only in base 16 and before a hex digit: 0x alone consumes nothing, not even the 0,
    // while in base 8 the 0 is read and the x stops it. 10201 in base 2 reads 10, which is 2.
    const SIntegerCase aCases[] = {
        {"ff", 16, 255, 2},
        {"0xff", 16, 255, 4},
        {"0XFF)", 16, 255, 4},
        {" \t-ff", 16, -255, 5},
        {"+7", 8, 7, 2},
        {"789", 8, 7, 1},
        {"10201", 2, 2, 2},
        {"7fffffff", 16, 2147483647, 8},
        {"80000000", 16, 2147483647, 8},
        {"-80000000", 16, -2147483647, 9},
        {"ffffffffffffffffffff", 16, 2147483647, 20},
        {"0x", 16, 0, 0},
        {"0xg", 16, 0, 0},
        {"g", 16, 0, 0},
        {"-", 16, 0, 0},
        {"  ", 2, 0, 0},
        {"0x1", 8, 0, 1},
        {"017", 8, 15, 3},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszText);
        const char* pszEnd = nullptr;
        EXPECT_EQ(CIntegerReader::Read(c.pszText, c.nBase, &pszEnd), c.nValue);
        EXPECT_EQ(pszEnd - c.pszText, c.nConsumed);
    }
}

} // namespace
