// The built-in functions, their angle modes, literal readers, random numbers and name order.

#include "evaluator/builtin_functions.h"
#include "evaluator_test_support.h"

#include <cstring>

namespace {

using BuiltinTest = EvaluatorTest;

// pszShown is compared as text, not as a double. The values carry at most 15 significant digits
// without trailing zeros, so sqrt(2), rounded to 1.41421356237310, appears as 1.4142135623731.
struct SShownCase {
    const char* pszText;
    int nAngleMode;
    const char* pszShown;
};

TEST_F(BuiltinTest, ShownValues)
{
    // The last digits are checked too: cos(60) and tan(45) in DEG miss 0.5 and 1 slightly. sin
    // follows the angle mode, while sinh(1) is the same in all three. deg2 adds its arguments with
    // their own signs, so deg2(0,-30,90) is -30/60 + 90/3600 = -0.475.
    const SShownCase aCases[] = {
        {"pi()", DEG, "3.14159265358979"},
        {"Pi()", DEG, "3.14159265358979"},
        {"PI ( )", DEG, "3.14159265358979"},
        {"todeg(pi())", DEG, "180"},
        {"deg(180)", DEG, "3.14159265358979"},
        {"gra(200)", DEG, "3.14159265358979"},
        {"togra(pi())", RAD, "200"},
        {"sin(30)", DEG, "0.5"},
        {"cos(60)", DEG, "0.500000000000001"},
        {"tan(45)", DEG, "0.999999999999998"},
        {"asin(1)", DEG, "90.0000000000001"},
        {"acos(0)", DEG, "90.0000000000001"},
        {"atan(1)", DEG, "45"},
        {"sin(30)", RAD, "-0.988031624092862"},
        {"asin(1)", GRA, "100"},
        {"sin(100)", GRA, "1"},
        {"sinh(1)", DEG, "1.1752011936438"},
        {"sinh(1)", RAD, "1.1752011936438"},
        {"sinh(1)", GRA, "1.1752011936438"},
        {"cosh(0)", GRA, "1"},
        {"tanh(0.5)", DEG, "0.46211715726001"},
        {"deg2(10,20,30)", DEG, "10.3416666666667"},
        {"deg2(1,30,0)", DEG, "1.5"},
        {"deg2(0,-30,90)", DEG, "-0.475"},
        {"sqrt(2)", DEG, "1.4142135623731"},
        {"log(100)", DEG, "4.60517018598809"},
        {"log10(1000)", DEG, "3"},
        {"pow(2,10)", DEG, "1024"},
        {"exp(1)", DEG, "2.71828182845905"},
        {"sin (30)", DEG, "0.5"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszText);
        // ASSERT, since the value is worth comparing only after Evaluate returned 1; it ends the
        // whole test, where the EXPECT below goes on to the next case.
        ASSERT_EQ(CEvaluator::Evaluate(c.pszText, c.nAngleMode), 1) << CEvaluator::GetError();
        EXPECT_EQ(Shown(CEvaluator::GetValue()), c.pszShown);
    }
}

// sin(x) in DEG and sin(deg(x)) in RAD must agree to the last bit.
TEST_F(BuiltinTest, ConversionsUseTheModeFactors)
{
    // Pair i belongs to anModes[i]: sin(37) runs in DEG, cos(123) in GRA, and both second forms in
    // RAD.
    const char* const apszPairs[][2] = {{"sin(37)", "sin(deg(37))"}, {"cos(123)", "cos(gra(123))"}};
    const int anModes[] = {DEG, GRA};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(CEvaluator::Evaluate(apszPairs[i][0], anModes[i]), 1);
        const double dInMode = CEvaluator::GetValue();
        ASSERT_EQ(CEvaluator::Evaluate(apszPairs[i][1], RAD), 1);
        EXPECT_EQ(dInMode, CEvaluator::GetValue()) << apszPairs[i][0];
    }
}

TEST_F(BuiltinTest, ExactValues)
{
    // hex, oct and bin read a literal, not an expression; an empty one is 0, and large ones stop
    // at 2147483647 or -2147483647 instead of wrapping. pow(-8,1/3*3) works because 1/3*3 rounds
    // to exactly 1 in double; a fractional exponent would leave a negative base without a real
    // result.
    const SValueCase aCases[] = {
        {"ceil(-1.5)", -1},
        {"floor(-1.5)", -2},
        {"fabs(-3)", 3},
        {"ceil(1.5)", 2},
        {"hex(ff)", 255},
        {"hex(FF)", 255},
        {"hex(0xff)", 255},
        {"hex( ff )", 255},
        {"hex(-ff)", -255},
        {"hex(+ff)", 255},
        {"oct(17)", 15},
        {"bin(101)", 5},
        {"hex()", 0},
        {"bin( )", 0},
        {"hex(80000000)", 2147483647},
        {"hex(-80000000)", -2147483647},
        {"HEX(10)*2", 32},
        {"bin(11111111111111111111111111111111111)", 2147483647},
        {"pow(2,-1)", 0.5},
        {"pow(-2,3)", -8},
        {"pow(0,0)", 1},
        {"sqrt(4)", 2},
        {"log(1)", 0},
        {"exp(0)", 1},
        {"pow(-8,1/3*3)", -8},
        {"hex(\tff)", 255},
    };
    for (const auto& c : aCases)
        ExpectValue(c);
}

TEST_F(BuiltinTest, Errors)
{
    // Offsets count from 0 and skip blanks, so sin 30 fails at 4. log1(5) is taken as log, and the
    // 1 at offset 3 stands where the parenthesis should be. At the end of the text the offset is
    // its length, 6 for fabs(1.
    const SErrorCase aCases[] = {
        {"pi", msg::kOpen, 2},         {"pin(1)", msg::kOpen, 2},    {"log1(5)", msg::kOpen, 3},
        {"sin 30", msg::kOpen, 4},     {"hex(1+1)", msg::kClose, 5}, {"oct(8)", msg::kClose, 4},
        {"hex(zz)", msg::kClose, 4},   {"hex(0x)", msg::kClose, 4},  {"bin(2)", msg::kClose, 4},
        {"rand(5)", msg::kClose, 5},   {"pi(1)", msg::kClose, 3},    {"pow(2;10)", msg::kComma, 5},
        {"sin(30,1)", msg::kClose, 6}, {"pow(2)", msg::kComma, 5},   {"deg2(1,2)", msg::kComma, 8},
        {"sqrt()", msg::kSyntax, 5},   {"sin(", msg::kSyntax, 4},    {"fabs(1", msg::kClose, 6},
        {"sqrt(1+)", msg::kSyntax, 7},
    };
    for (const auto& c : aCases)
        ExpectError(c);
}

// The generator starts from seed 1; the test sets it so that its place in the run is no matter.
TEST_F(BuiltinTest, RandomSequence)
{
    CEvaluatorProbe::SetRandomSeed(1);
    // Order matters: each rand() must draw exactly once, as one draw more would shift the later
    // values.
    const double adExpected[] = {41, 18467, 6334, 26500, 19169};
    for (double dExpected : adExpected) {
        ASSERT_EQ(CEvaluator::Evaluate("rand()", DEG), 1);
        EXPECT_EQ(CEvaluator::GetValue(), dExpected);
    }
}

// A name that begins a later one would take that one's calls.
TEST(BuiltinOrderTest, NoNameHidesALaterOne)
{
    const int nCount = CBuiltinFunctions::Count();
    // A new function must change this number; it also keeps the loops below from passing on an
    // empty list.
    ASSERT_EQ(nCount, 27);
    for (int i = 0; i < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            const char* pszEarlier = CBuiltinFunctions::Name(i);
            const char* pszLater = CBuiltinFunctions::Name(j);
            // Only the earlier name's length is compared: sin before sinh would match in 3
            // characters and fail, while sinh before sin differs at the h.
            EXPECT_NE(std::strncmp(pszLater, pszEarlier, std::strlen(pszEarlier)), 0)
                << pszEarlier << " hides " << pszLater;
        }
    }
}

// Each name that shares its beginning with another reaches its own function.
TEST_F(BuiltinTest, LongerNamesReachTheirOwnFunction)
{
    // RAD keeps mode factors out of the results, and the values lie far enough apart to show a
    // mix-up: 1.175 for sinh(1) against 0.841 for sin(1).
    const SShownCase aCases[] = {
        {"deg2(1,0,0)", RAD, "1"},
        {"deg(1)", RAD, "0.0174532925199433"},
        {"sinh(1)", RAD, "1.1752011936438"},
        {"sin(1)", RAD, "0.841470984807897"},
        {"cosh(1)", RAD, "1.54308063481524"},
        {"cos(1)", RAD, "0.54030230586814"},
        {"tanh(1)", RAD, "0.761594155955765"},
        {"tan(1)", RAD, "1.5574077246549"},
        {"log10(10)", RAD, "1"},
        {"log(10)", RAD, "2.30258509299405"},
        {"asin(1)", RAD, "1.5707963267949"},
        {"atan(1)", RAD, "0.785398163397448"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszText);
        ASSERT_EQ(CEvaluator::Evaluate(c.pszText, c.nAngleMode), 1) << CEvaluator::GetError();
        EXPECT_EQ(Shown(CEvaluator::GetValue()), c.pszShown);
    }
}

} // namespace
