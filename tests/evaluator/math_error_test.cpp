// Failing mathematical routines: their classification, message and error position.

#include "evaluator/math_error.h"
#include "evaluator_test_support.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using MathErrorTest = EvaluatorTest;

TEST_F(MathErrorTest, MessagesAndPositions)
{
    // The position is where reading stands once the last argument is complete, at the closing
    // bracket: offset 7 in sqrt(-1), and 11 in the text whose blanks are skipped. A failure ends
    // the evaluation, so multiplying the bad root by 0 does not rescue it.
    const SErrorCase aCases[] = {
        {"sqrt(-1)", "DOMAINエラーです(sqrt)", 7},
        {"log(0)", "SINGエラーです(log)", 5},
        {"log(-1)", "DOMAINエラーです(log)", 6},
        {"log10(0)", "SINGエラーです(log10)", 7},
        {"log10(-2)", "DOMAINエラーです(log10)", 8},
        {"exp(1000)", "OVERFLOWエラーです(exp)", 8},
        {"exp(-1000)", "UNDERFLOWエラーです(exp)", 9},
        {"sinh(1000)", "OVERFLOWエラーです(sinh)", 9},
        {"cosh(-1000)", "OVERFLOWエラーです(cosh)", 10},
        {"pow(10,400)", "OVERFLOWエラーです(pow)", 10},
        {"pow(10,-400)", "UNDERFLOWエラーです(pow)", 11},
        {"pow(-8,1/3)", "DOMAINエラーです(pow)", 10},
        {"pow(0,-1)", "SINGエラーです(pow)", 8},
        {"asin(2)", "DOMAINエラーです(asin)", 6},
        {"acos(-1.5)", "DOMAINエラーです(acos)", 9},
        {"sin(1e17)", "TLOSSエラーです(sin)", 8},
        {"cos(1e9)", "PLOSSエラーです(cos)", 7},
        {"tan(-1e20)", "TLOSSエラーです(tan)", 9},
        {"sqrt(-1)*0+1", "DOMAINエラーです(sqrt)", 7},
        {"1+sqrt( -4 ) ", "DOMAINエラーです(sqrt)", 11},
        {"sqrt(1e308*10)", "OVERFLOWエラーです(sqrt)", 13},        // an infinite argument
        {"atan(1e308*10-1e308*10)", "DOMAINエラーです(atan)", 22}, // a NaN argument
    };
    // In radians the number written is the number that the sine, cosine and tangent bounds are
    // applied to.
    for (const auto& c : aCases)
        ExpectError(c, RAD);
}

// In DEG mode the bounds apply to the argument in radians.
TEST_F(MathErrorTest, TrigonometricBoundsAreInRadians)
{
    // 1e10 degrees are about 1.75e8 radians, which is still accepted, while 1e10 taken as radians
    // is past the bound for partial loss.
    EXPECT_EQ(CEvaluator::Evaluate("sin(1e10)", DEG), 1) << CEvaluator::GetError();
    EXPECT_EQ(CEvaluator::Evaluate("sin(1e10)", RAD), 0);
    EXPECT_EQ(CEvaluator::GetError(), "PLOSSエラーです(sin)");
}

TEST_F(MathErrorTest, FunctionsThatNeverReport)
{
    // An infinite argument is no failure where the limit is exact: exp of minus infinity is 0 and
    // tanh of infinity is 1. This differs from exp(-1000), whose true result is not zero but too
    // small to hold, and which is reported as an underflow.
    const SValueCase aCases[] = {
        {"fabs(-2)", 2},       {"ceil(1.5)", 2},  {"floor(-1.5)", -2},   {"5%0", 0}, {"sqrt(4)", 2},
        {"tanh(1e308*10)", 1}, {"tanh(1000)", 1}, {"exp(-1e308*10)", 0}, // exp(-inf) is exactly 0
    };
    for (const auto& c : aCases) {
        ExpectValue(c);
        EXPECT_EQ(CEvaluatorProbe::MathError(), 0) << c.pszText;
    }
    // Division by zero fails the evaluation with its own message but does not go through the
    // mathematical routines, so their flag stays 0.
    ASSERT_EQ(CEvaluator::Evaluate("1/0", DEG), 0);
    EXPECT_EQ(CEvaluator::GetError(), msg::kDivZero);
    EXPECT_EQ(CEvaluatorProbe::MathError(), 0);
}

TEST_F(MathErrorTest, FlagIsClearedByTheNextEvaluation)
{
    ASSERT_EQ(CEvaluator::Evaluate("sqrt(-1)", DEG), 0);
    // The flag is still set after Evaluate has returned.
    EXPECT_EQ(CEvaluatorProbe::MathError(), 1);
    ASSERT_EQ(CEvaluator::Evaluate("sqrt(4)", DEG), 1);
    EXPECT_EQ(CEvaluatorProbe::MathError(), 0);
    EXPECT_EQ(CEvaluator::GetValue(), 2);
}

// The substitute results stay finite, so no infinity reaches the display after a failure.
TEST(MathErrorClassification, KindsAndSubstitutes)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct SCase {
        const char* pszWhat;
        // Lambdas that capture nothing convert to this plain pointer, which lets routines of one
        // and of two arguments share a table. Those of one argument ignore y.
        double (*pfn)(double, double, CMathException&);
        double x, y;
        int nType;
        // Compared only when an error is expected. In the NONE rows it is a filler, since there
        // the result just has to be finite.
        double dRetval;
    };
    using E = CMathError;
    // The substitute keeps the sign that the true result would have: sinh(-1000) and pow(-10,401),
    // with its odd exponent, give -DBL_MAX. exp(710) lies just past the largest argument that
    // fits, about 709.78. pow(1,nan) counts as a domain error here, although the C library's pow
    // returns 1 for it.
    const SCase aCases[] = {
        {"sqrt(-1)", [](double x, double, CMathException& e) { return E::Sqrt(x, e); }, -1, 0,
         E::DOMAIN_ERROR, 0.0},
        {"sqrt(nan)", [](double x, double, CMathException& e) { return E::Sqrt(x, e); }, dNaN, 0,
         E::DOMAIN_ERROR, 0.0},
        {"log(0)", [](double x, double, CMathException& e) { return E::Log(x, e); }, 0, 0, E::SING,
         -DBL_MAX},
        {"log(-0)", [](double x, double, CMathException& e) { return E::Log(x, e); }, -0.0, 0,
         E::SING, -DBL_MAX},
        {"exp(710)", [](double x, double, CMathException& e) { return E::Exp(x, e); }, 710, 0,
         E::OVERFLOW_ERROR, DBL_MAX},
        {"exp(-746)", [](double x, double, CMathException& e) { return E::Exp(x, e); }, -746, 0,
         E::UNDERFLOW_ERROR, 0.0},
        {"exp(-709) is subnormal but not zero",
         [](double x, double, CMathException& e) { return E::Exp(x, e); }, -709, 0, E::NONE, 0},
        {"sinh(-1000)", [](double x, double, CMathException& e) { return E::Sinh(x, e); }, -1000, 0,
         E::OVERFLOW_ERROR, -DBL_MAX},
        {"pow(-2,0.5)", [](double x, double y, CMathException& e) { return E::Pow(x, y, e); }, -2,
         0.5, E::DOMAIN_ERROR, 0.0},
        {"pow(0,-2)", [](double x, double y, CMathException& e) { return E::Pow(x, y, e); }, 0, -2,
         E::SING, DBL_MAX},
        {"pow(-10,401)", [](double x, double y, CMathException& e) { return E::Pow(x, y, e); }, -10,
         401, E::OVERFLOW_ERROR, -DBL_MAX},
        {"pow(1,nan)", [](double x, double y, CMathException& e) { return E::Pow(x, y, e); }, 1,
         dNaN, E::DOMAIN_ERROR, 0.0},
        {"pow(0.5,inf) is exactly 0",
         [](double x, double y, CMathException& e) { return E::Pow(x, y, e); }, 0.5, dInf, E::NONE,
         0},
        {"sin(inf)", [](double x, double, CMathException& e) { return E::Sin(x, e); }, dInf, 0,
         E::TLOSS, 0.0},
        {"cos(2e8) below the partial bound",
         [](double x, double, CMathException& e) { return E::Cos(x, e); }, 2e8, 0, E::NONE, 0},
        {"asin(1) at the edge", [](double x, double, CMathException& e) { return E::Asin(x, e); },
         1, 0, E::NONE, 0},
        {"tanh(nan)", [](double x, double, CMathException& e) { return E::Tanh(x, e); }, dNaN, 0,
         E::DOMAIN_ERROR, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // A fresh, zeroed record for each row keeps the type and result of one row from passing
        // for those of the next.
        CMathException exc{};
        const double r = c.pfn(c.x, c.y, exc);
        EXPECT_EQ(exc.nType, c.nType);
        if (c.nType != E::NONE) {
            // The substitute must arrive both as the return value and in the record, so both are
            // compared.
            EXPECT_EQ(r, c.dRetval);
            EXPECT_EQ(exc.dRetval, c.dRetval);
        } else {
            EXPECT_TRUE(std::isfinite(r));
        }
    }
}

} // namespace
