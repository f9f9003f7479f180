// Entry point, blanks, terminators and the two operator levels.

#include "evaluator_test_support.h"

#include <cmath>

namespace {

using LevelsTest = EvaluatorTest;

TEST_F(LevelsTest, Values)
{
    // Shifts and bit operators share the level of + and -, read from left to right: 1+2<<3 is
    // (1+2)<<3 = 24, and 1|2^3 is (1|2)^3 = 0. A leading - or ~ takes the whole first product, so
    // ~2*3 is ~6 = -7.
    const SValueCase aCases[] = {
        {"  1 +  2 ", 3},
        {"1+2)*5", 3},
        {"7,8", 7},
        {"3;4", 3},
        {"1+2]", 3},
        {"1+2}", 3},
        {"1+2<<3", 24},
        {"2+3*4", 14},
        {"6&3|8", 10},
        {"1|2^3", 0},
        {"2^3", 1},
        {"-2+3", 1},
        {"-2*3", -6},
        {"~2*3", -7},
        {"~2+3", 0},
        {"~0", -1},
        {"~5", -6},
        {"~2.5", -3.5},
        {"-(-3)", 3},
        {"2*(-3)", -6},
        {"+4", 4},
        {"5.9|0", 5},
        {"(-5.9)|0", -5},
        {"2147483647|0", 2147483647},
        {"-2147483648|0", -2147483648.0},
        {"1<<31", -2147483648.0},
        {"1<<32", 0},
        {"1<<256", 1},
        {"1<<(-1)", 0},
        {"-8>>1", -4},
        {"(-1)>>40", -1},
        {"8>>40", 0},
        {"(-8)>>31", -1},
        {"8>>31", 0},
        {"(-6)&3", 2},
        {"4%0", 0},
        {"(-7)%3", -1},
        {"7%(-3)", 1},
        {"7.5%2", 1.5},
        {"7/2", 3.5},
        {"2*3/4", 1.5},
        {"10-2-3", 5},
    };
    for (const auto& c : aCases)
        ExpectValue(c);
}

// Sums and products are not checked; an infinity or NaN is a value like any other.
TEST_F(LevelsTest, OverflowingArithmeticIsNoError)
{
    // Adding and multiplying may leave the range of a double without failing. The second text
    // subtracts infinity from infinity, and since a NaN equals nothing, not even itself, it needs
    // isnan instead of ExpectValue.
    ASSERT_EQ(CEvaluator::Evaluate("1e308*10", DEG), 1);
    EXPECT_TRUE(std::isinf(CEvaluator::GetValue()));
    ASSERT_EQ(CEvaluator::Evaluate("1e308*10-1e308*10", DEG), 1);
    EXPECT_TRUE(std::isnan(CEvaluator::GetValue()));
}

TEST_F(LevelsTest, Errors)
{
    // Operands are checked after the right one has been read, so 2147483648|0 reports offset 12,
    // the end of the text, although the left operand is the one out of range. The divisor 0*(-1)
    // is a negative zero and must fail like a plain 0.
    const SErrorCase aCases[] = {
        {"1\t+2", msg::kSyntax, 1},
        {"1+*2", msg::kSyntax, 2},
        {"  1 + *2", msg::kSyntax, 6}, // the skipped blanks count
        {"4/0", msg::kDivZero, 3},
        {"4/(1-1)", msg::kDivZero, 7},
        {"4/(0*(-1))", msg::kDivZero, 10},
        {"1 2", msg::kSyntax, 2},
        {"1<2", msg::kSyntax, 1},
        {"1>2", msg::kSyntax, 1},
        {"--3", msg::kSyntax, 1},
        {"2--3", msg::kSyntax, 2},
        {"2*-3", msg::kSyntax, 2},
        {"", msg::kSyntax, 0},
        {"   ", msg::kSyntax, 3},
        {"5+", msg::kSyntax, 2},
        {"2147483648|0", msg::kRange, 12},
        {"1|2147483648", msg::kRange, 12},
        {"1<<(0-2147483649)", msg::kRange, 17},
        {"4/(1e308*10-1e308*10)", msg::kDivZero, 21}, // a NaN divisor
        {"(1e308*10-1e308*10)&1", msg::kRange, 21},   // a NaN integer operand
        {"1e999*10|0", msg::kRange, 10},
    };
    for (const auto& c : aCases)
        ExpectError(c);
}

TEST_F(LevelsTest, FailureLeavesPartialValueAndOldMessageStays)
{
    // The value holds the operand completed last, here the 5 before the missing one.
    ASSERT_EQ(CEvaluator::Evaluate("5+", DEG), 0);
    EXPECT_EQ(CEvaluator::GetValue(), 5);
    ASSERT_EQ(CEvaluator::Evaluate("1+1", DEG), 1);
    // Success does not clear the message, so a caller must look at the return value before it
    // reads GetError.
    EXPECT_EQ(CEvaluator::GetError(), msg::kSyntax);
    ASSERT_EQ(CEvaluator::Evaluate("4/0", DEG), 0);
    EXPECT_EQ(CEvaluator::GetValue(), 0); // the divisor was completed last
}

TEST_F(LevelsTest, AngleModeMinusOneKeepsTheFactors)
{
    // This evaluation only puts radians in force. The -1 that follows keeps them, and the sine of
    // 30 radians is about -0.988, while in degrees it would be 0.5.
    ASSERT_EQ(CEvaluator::Evaluate("1", RAD), 1);
    ASSERT_EQ(CEvaluator::Evaluate("sin(30)", -1), 1);
    EXPECT_EQ(Shown(CEvaluator::GetValue()), "-0.988031624092862");
    ASSERT_EQ(CEvaluator::Evaluate("1", DEG), 1);
    ASSERT_EQ(CEvaluator::Evaluate("sin(30)", -1), 1);
    EXPECT_EQ(Shown(CEvaluator::GetValue()), "0.5");
    ASSERT_EQ(CEvaluator::Evaluate("sin(30)", 7), 1);
    EXPECT_EQ(Shown(CEvaluator::GetValue()), "0.5");
}

TEST_F(LevelsTest, NullTextIsAnEmptyExpression)
{
    EXPECT_EQ(CEvaluator::Evaluate(nullptr, DEG), 0);
    EXPECT_EQ(CEvaluator::GetError(), msg::kSyntax);
}

} // namespace
