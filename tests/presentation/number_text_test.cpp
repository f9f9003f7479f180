/*
 * Checks the texts CNumberText makes from doubles, mostly through tables of value and expected
 * text. The decimal formats work from at most 16 significant digits, so many expected texts differ
 * from what printf would give. The radix format works on a 32-bit integer, and FormatForBase picks
 * one of the formats by index. The last test repeats some decimal cases under a locale with a
 * decimal comma.
 */
#include "presentation/number_text.h"

#include <gtest/gtest.h>

#include "tests/support/numeric_locale.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct ValueText {
    double d;
    const char* pszText;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Stands in place of digits when a value does not fit the 32-bit range of the radix formats;
// infinity and NaN get it too.
const char kOverRange[] = "オーバーレンジです";

// The factors the evaluator multiplies with.
const double kDegToRad = 0.017453292519943278;
// Both factors belong to the 15-digit kPi below, not to pi in full double precision: 180 /
// 3.14159265358979 gives 57.29577951308238. With exact factors, expected texts such as
// 90.0000000000001 for the arc sine of 1 would no longer hold.
const double kRadToDeg = 57.29577951308238;
const double kPi = 3.14159265358979;

// Degrees, minutes and seconds as one number: 10, 20, 30 gives 0.3333 + 0.0083 + 10 = 10.3417.
// Keep the rounded factors and the order of the sums, since either can change the last bits, and
// the expected texts show up to 15 digits.
double Deg2(double d, double m, double s)
{
    return (m * 0.016666666666666666 + s * 0.0002777777777777778) + d;
}

// Takes the formatters whose only argument is the value; those with a radix, base or exponent have
// loops of their own.
void ExpectTexts(CString (*pfnFormat)(double), const std::vector<ValueText>& cases)
{
    for (const ValueText& c : cases)
        EXPECT_EQ(pfnFormat(c.d), c.pszText) << "value " << c.d;
}

TEST(NumberTextG15, ResultFieldExamples)
{
    // Trailing zeros go after rounding, which can make a text shorter than expected: the square
    // root of 2 is 1.414213562373095 in 16 digits, rounds to 1.41421356237310 and shows as
    // 1.4142135623731. Plain notation reaches down to 0.0001, and 0.00001 already takes an
    // exponent of at least three digits.
    ExpectTexts(CNumberText::FormatG15, {
                                            {1.0 / 3, "0.333333333333333"},
                                            {2.0 / 3, "0.666666666666667"},
                                            {0.1 + 0.2, "0.3"},
                                            {-2.5, "-2.5"},
                                            {100, "100"},
                                            {0.0001, "0.0001"},
                                            {0.00001, "1E-005"},
                                            {1E20, "1E+020"},
                                            {123456789012345.0, "123456789012345"},
                                            {1234567890123456.0, "1.23456789012346E+015"},
                                            {DBL_MAX, "1.79769313486232E+308"},
                                            {kPi, "3.14159265358979"},
                                            {kPi * kRadToDeg, "180"},
                                            {Deg2(10, 20, 30), "10.3416666666667"},
                                            {Deg2(1, 30, 0), "1.5"},
                                            {std::sin(30 * kDegToRad), "0.5"},
                                            {std::cos(60 * kDegToRad), "0.500000000000001"},
                                            {std::tan(45 * kDegToRad), "0.999999999999998"},
                                            {std::asin(1.0) * kRadToDeg, "90.0000000000001"},
                                            {std::sin(30.0), "-0.988031624092862"},
                                            {std::sinh(1.0), "1.1752011936438"},
                                            {std::sqrt(2.0), "1.4142135623731"},
                                            {std::log(100.0), "4.60517018598809"},
                                            {1024, "1024"},
                                            {41, "41"},
                                        });
}

// The 15 digits come from the 16-digit string, not from the binary value.
TEST(NumberTextG15, RoundsHalfUpFromSixteenDigits)
{
    // The carry comes before the choice of style. 0.00009999999999999995 would need an exponent by
    // its own size, but it rounds to 0.0001 and stays plain. In the other direction
    // 999999999999999.5 rounds up to a sixteenth integer digit and becomes 1E+015.
    ExpectTexts(CNumberText::FormatG15,
                {
                    {0.1234567890123445, "0.123456789012345"}, // the C library gives ...344
                    {9.999999999999995, "10"}, // the C library gives 9.99999999999999
                    {1234567890.123455, "1234567890.12346"},
                    {-0.1234567890123445, "-0.123456789012345"},
                    {999999999999999.5, "1E+015"}, // carry into a new digit moves to exponent style
                    {99999999999999.95, "100000000000000"},
                    {0.00009999999999999995, "0.0001"},
                });
}

TEST(NumberTextG15, ExponentStyleAndDigits)
{
    // The switch to exponent style lies between 1E14, which has 15 integer digits, and 1E15, which
    // has 16.
    ExpectTexts(CNumberText::FormatG15, {
                                            {1E14, "100000000000000"},
                                            {1E15, "1E+015"},
                                            {1.5E300, "1.5E+300"},
                                            {1E100, "1E+100"},
                                            {1E-100, "1E-100"},
                                            {0.000123, "0.000123"},
                                            {-1.25E-7, "-1.25E-007"},
                                            {-DBL_MAX, "-1.79769313486232E+308"},
                                        });
}

TEST(NumberTextG15, ZerosDenormalsAndNonFinite)
{
    // Zero keeps its sign but NaN loses it. The smallest denormal still gets the full 15 digits,
    // rounded from 4.940656458412465.
    ExpectTexts(CNumberText::FormatG15, {
                                            {0.0, "0"},
                                            {-0.0, "-0"},
                                            {DBL_MIN, "2.2250738585072E-308"},
                                            {DBL_TRUE_MIN, "4.94065645841247E-324"},
                                            {-DBL_TRUE_MIN, "-4.94065645841247E-324"},
                                            {kInf, "INF"},
                                            {-kInf, "-INF"},
                                            {kNaN, "NAN"},
                                            {-kNaN, "NAN"},
                                        });
}

TEST(NumberTextF20, FillsZerosBeyondSixteenDigits)
{
    // Only 16 significant digits are real and the rest up to 20 decimals are zeros: 1/3 gives
    // sixteen threes and four zeros. For small values the 20-decimal limit cuts first, so
    // 3.333333333333333E-013 keeps just eight threes after its twelve zeros. Infinity and NaN are
    // lower case here, unlike in the G15 and E15 formats.
    ExpectTexts(
        CNumberText::FormatF20,
        {
            {1.2345, "1.23450000000000000000"},
            {0.0, "0.00000000000000000000"},
            {-0.0, "-0.00000000000000000000"},
            {-2.5, "-2.50000000000000000000"},
            {1.0 / 3, "0.33333333333333330000"},
            {3.333333333333333E-013, "0.00000000000033333333"},
            {123456789.123456789, "123456789.12345680000000000000"},
            {1E20, "100000000000000000000.00000000000000000000"},
            {6.5E-20, "0.00000000000000000007"}, // cut at 20 decimals, rounded half up
            {9.999999999999999E-21, "0.00000000000000000001"}, // the rounding digit is the first
            {4.9E-21, "0.00000000000000000000"},
            {1E-30, "0.00000000000000000000"},
            {kInf, "inf"},
            {-kInf, "-inf"},
            {kNaN, "nan"},
        });
}

TEST(NumberTextF20, LargestDoubleHasAllIntegerDigits)
{
    // The largest double has 309 integer digits: the 16 significant ones and 293 zeros.
    CString str = CNumberText::FormatF20(DBL_MAX);
    EXPECT_EQ(str, "1797693134862316" + CString(293, '0') + "." + CString(20, '0'));
}

TEST(NumberTextE15, SixteenDigitsAndThreeDigitExponent)
{
    // Unlike G15, this format keeps trailing zeros, so a finite number always has one digit before
    // the point and 15 after it.
    ExpectTexts(CNumberText::FormatE15, {
                                            {12345, "1.234500000000000E+004"},
                                            {0.00012345, "1.234500000000000E-004"},
                                            {-2.5, "-2.500000000000000E+000"},
                                            {0.0, "0.000000000000000E+000"},
                                            {-0.0, "-0.000000000000000E+000"},
                                            {1.0 / 3, "3.333333333333333E-001"},
                                            {DBL_MAX, "1.797693134862316E+308"},
                                            {DBL_TRUE_MIN, "4.940656458412465E-324"},
                                            {1E100, "1.000000000000000E+100"},
                                            {kInf, "INF"},
                                            {-kInf, "-INF"},
                                            {kNaN, "NAN"},
                                        });
}

struct RadixCase {
    double d;
    int nRadix;
    const char* pszText;
};

TEST(NumberTextRadix, PatternsAndRange)
{
    // The value is cut towards zero and shown as its 32-bit two's complement pattern: -2.9 becomes
    // -2, which ends in 10 in binary. The range is checked before the cut, so 2147483647.5 is
    // refused although its integer part would fit. In octal, -1 starts with 3 because 32 bits are
    // ten groups of three and two bits left over.
    const RadixCase cases[] = {
        {5, 2, "101"},
        {0, 2, "0"},
        {0.9, 2, "0"},
        {-0.9, 2, "0"},
        {-0.0, 2, "0"},
        {2.9, 2, "10"},
        {-1, 2, "11111111111111111111111111111111"},
        {-2.9, 2, "11111111111111111111111111111110"},
        {-2147483648.0, 2, "10000000000000000000000000000000"},
        {2147483648.0, 2, kOverRange},
        {8, 8, "10"},
        {-1, 8, "37777777777"},
        {2147483647, 8, "17777777777"},
        {255, 16, "FF"},
        {3.99, 16, "3"},
        {-1, 16, "FFFFFFFF"},
        {-2147483648.0, 16, "80000000"},
        {2147483647.5, 16, kOverRange},
        {-2147483648.5, 16, kOverRange},
        {2147483647.0, 16, "7FFFFFFF"},
        {kNaN, 16, kOverRange},
        {kInf, 2, kOverRange},
        {-kInf, 8, kOverRange},
        {DBL_MAX, 16, kOverRange},
    };
    for (const RadixCase& c : cases)
        EXPECT_EQ(CNumberText::FormatRadix(c.d, c.nRadix), c.pszText)
            << "value " << c.d << " radix " << c.nRadix;
}

TEST(NumberTextSexagesimal, DegreesMinutesSeconds)
{
    // The degrees are rounded down, not towards zero, and minutes and seconds then count upwards:
    // -1.5 is -2 degrees plus 30 minutes. For 123.456 the fraction gives 27.36 minutes, and 0.36
    // of a minute gives 21.6 seconds; the digits after that are binary rounding error, which the
    // text keeps.
    ExpectTexts(CNumberText::FormatSexagesimal,
                {
                    {1.5, "1'30\"0"},
                    {2.75, "2'45\"0"},
                    {-1.5, "-2'30\"0"},
                    {-0.5, "-1'30\"0"},
                    {0, "0'0\"0"},
                    {Deg2(10, 20, 30), "10'20\"30"},
                    {123.456, "123'27\"21.6000000000349"},
                    {1E20, "1E+020'0\"0"},
                    // v * 60 overflows here; the value is an integer, so the seconds are 0.
                    {DBL_MAX, "1.79769313486232E+308'0\"0"},
                    {-DBL_MAX, "-1.79769313486232E+308'0\"0"},
                    {kInf, "INF"},
                    {-kInf, "-INF"},
                    {kNaN, "NAN"},
                });
}

struct EngineeringCase {
    double dMantissa;
    int nExponent;
    const char* pszText;
};

TEST(NumberTextEngineering, MantissaCutAtTwentyDecimals)
{
    // Mantissas as the shifts produce them: one multiplication per press.
    const double dPlus4 = 12.345 * 1000 * 1000 * 1000 * 1000;
    // Not the same as one multiplication by 1E-12, since each step rounds; the text must still
    // come out as 0.000000000012345.
    const double dMinus4 = 12.345 * 0.001 * 0.001 * 0.001 * 0.001;
    const double dThirdMinus4 = 0.3333333333333333 * 0.001 * 0.001 * 0.001 * 0.001;
    // The mantissa is cut like F20, then loses its trailing zeros and a bare decimal point, so
    // 12345 shows as 12345E+000. The exponent is padded to three digits but may be longer, as in
    // 5E-1000. An infinite or NaN mantissa shows no exponent at all.
    const EngineeringCase cases[] = {
        {12.345, 3, "12.345E+003"},
        {12345, 0, "12345E+000"},
        {0.3333333333333333, 0, "0.3333333333333333E+000"},
        {3.333333333333333E-013, 12, "0.00000000000033333333E+012"},
        {-2.5, 0, "-2.5E+000"},
        {1, 300, "1E+300"},
        {-2500, -3, "-2500E-003"},
        {0.12345, -3, "0.12345E-003"},
        {0.12345 * 1000, -6, "123.45E-006"},
        {dPlus4, -9, "12345000000000E-009"},
        {dMinus4, 15, "0.000000000012345E+015"},
        {dThirdMinus4, 12, "0.00000000000033333333E+012"},
        {5, -1000, "5E-1000"},
        {kInf, 3, "INF"},
        {-kInf, 0, "-INF"},
        {kNaN, 0, "NAN"},
    };
    for (const EngineeringCase& c : cases)
        EXPECT_EQ(CNumberText::FormatEngineering(c.dMantissa, c.nExponent), c.pszText)
            << "mantissa " << c.dMantissa << " exponent " << c.nExponent;
}

// nBase is an index and not a radix: 0 is binary, 1 octal, 2 hexadecimal, 3 decimal and 4
// sexagesimal.
struct BaseCase {
    double d;
    int nBase;
    const char* pszText;
};

TEST(NumberTextForBase, EachBaseIndexAndDecimalForTheRest)
{
    // Indexes outside this range, such as 5 and -1, fall back to decimal. The range limit belongs
    // to the radix formats only: 2147483648 is refused for index 2 and shown in full for index 3.
    const BaseCase cases[] = {
        {5, 0, "101"},
        {8, 1, "10"},
        {255, 2, "FF"},
        {12345, 3, "12345"},
        {1.5, 4, "1'30\"0"},
        {12345, 5, "12345"},
        {12345, -1, "12345"},
        {2147483648.0, 2, kOverRange},
        {2147483648.0, 3, "2147483648"},
        {1E20, 3, "1E+020"},
        {kNaN, 0, kOverRange},
    };
    for (const BaseCase& c : cases)
        EXPECT_EQ(CNumberText::FormatForBase(c.d, c.nBase), c.pszText)
            << "value " << c.d << " base " << c.nBase;
}

TEST(NumberTextLocale, CommaDecimalLocaleChangesNothing)
{
    CNumericLocale locale;
    if (!locale.UseComma())
        GTEST_SKIP() << "no locale with a decimal comma";
    // Makes sure the comma is really in force; otherwise the checks below would pass without
    // testing anything.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    // The C library's printf family takes its decimal point from the locale, so a formatter that
    // passed its output on unchanged would give "0,5" here.
    EXPECT_EQ(CNumberText::FormatG15(0.5), "0.5");
    EXPECT_EQ(CNumberText::FormatG15(-1.25E-7), "-1.25E-007");
    EXPECT_EQ(CNumberText::FormatF20(1.2345), "1.23450000000000000000");
    EXPECT_EQ(CNumberText::FormatE15(12345), "1.234500000000000E+004");
    EXPECT_EQ(CNumberText::FormatSexagesimal(123.456), "123'27\"21.6000000000349");
    EXPECT_EQ(CNumberText::FormatEngineering(12.345, 3), "12.345E+003");
}

} // namespace
