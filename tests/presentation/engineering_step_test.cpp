/*
 * Checks the ENG+ and ENG- presses by feeding a sequence of them to CEngineeringStep::Press and
 * formatting the resulting form after each one. The form is the only state carried between
 * presses, while the value itself is passed again unchanged every time. The expected texts
 * therefore depend on CNumberText::FormatEngineering as well, and a change there can fail these
 * tests.
 */
#include "presentation/engineering_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "presentation/number_text.h"

namespace {

struct PressCase {
    const char* pszName;
    double dValue;
    std::string strPresses;             // '+' ENG+, '-' ENG-
    std::vector<std::string> astrTexts; // the result field after each press
};

const double kInf = std::numeric_limits<double>::infinity();

TEST(EngineeringStepTest, ShiftsTheExponentByThreeUpToTheLimits)
{
    // The first press only brings up the engineering form, whichever key it is: 12345 becomes
    // 12.345E+003 for both. Later presses move the exponent by three, at most four times each way
    // from there, so the sixth text repeats the fifth. A first exponent that is no multiple of
    // three goes towards zero: 0.00012345 is 1.2345E-004 and shows as 0.12345E-003, not
    // 123.45E-006.
    const PressCase cases[] = {
        {"ENG+ to the end",
         12345,
         "++++++",
         {"12.345E+003", "12345E+000", "12345000E-003", "12345000000E-006", "12345000000000E-009",
          "12345000000000E-009"}},
        {"ENG- to the end",
         12345,
         "------",
         {"12.345E+003", "0.012345E+006", "0.000012345E+009", "0.000000012345E+012",
          "0.000000000012345E+015", "0.000000000012345E+015"}},
        {"back across the split form",
         12345,
         "++---+",
         {"12.345E+003", "12345E+000", "12.345E+003", "0.012345E+006", "0.000012345E+009",
          "0.012345E+006"}},
        {"from below back up",
         12345,
         "-+++",
         {"12.345E+003", "12345E+000", "12345000E-003", "12345000000E-006"}},
        {"negative exponent", 0.00012345, "++", {"0.12345E-003", "123.45E-006"}},
        {"negative value", -2.5, "++", {"-2.5E+000", "-2500E-003"}},
        {"third", 1.0 / 3, "+", {"0.3333333333333333E+000"}},
        {"third cut at 20 decimals",
         1.0 / 3,
         "-----",
         {"0.3333333333333333E+000", "0.0003333333333333333E+003", "0.00000033333333333333E+006",
          "0.00000000033333333333E+009", "0.00000000000033333333E+012"}},
        {"infinity", kInf, "+-", {"INF", "INF"}},
        {"negative infinity", -kInf, "-", {"-INF"}},
    };
    for (const PressCase& c : cases) {
        // Guards the index into astrTexts below, which runs over the presses.
        ASSERT_EQ(c.strPresses.size(), c.astrTexts.size()) << c.pszName;
        CEngineeringStep::Form form{0, 0, 0.0, 0};
        for (size_t i = 0; i < c.strPresses.size(); ++i) {
            // Press returns true even when the limit stops the shift or the value is infinite; the
            // text then just stays the same.
            ASSERT_TRUE(CEngineeringStep::Press(form, c.dValue, c.strPresses[i] == '+' ? 1 : -1))
                << c.pszName;
            EXPECT_EQ(CNumberText::FormatEngineering(form.dMantissa, form.nExponent),
                      c.astrTexts[i])
                << c.pszName << ", press " << i + 1;
            EXPECT_EQ(form.bEngineering, 1) << c.pszName;
        }
    }
}

// Zero and NaN have no engineering form: a press leaves the shown form as it was.
TEST(EngineeringStepTest, LeavesZeroAndNaNAlone)
{
    for (double dValue : {0.0, -0.0, std::nan("")}) {
        for (int nDirection : {1, -1}) {
            CEngineeringStep::Form form{0, 0, 0.0, 0};
            EXPECT_FALSE(CEngineeringStep::Press(form, dValue, nDirection)) << dValue;
            EXPECT_EQ(form.bEngineering, 0) << dValue;
            // A form already on display, with the mantissa and exponent of 12345000E-003. A
            // refused press must keep its step, mantissa and exponent, not only return false.
            CEngineeringStep::Form shown{1, 3, 12345000.0, -3};
            EXPECT_FALSE(CEngineeringStep::Press(shown, dValue, nDirection)) << dValue;
            EXPECT_EQ(shown.nStep, 3) << dValue;
            EXPECT_EQ(shown.dMantissa, 12345000.0) << dValue;
            EXPECT_EQ(shown.nExponent, -3) << dValue;
        }
    }
}

} // namespace
