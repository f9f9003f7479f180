// Operands: brackets, variables and assignments, arguments, number literals.

#include "evaluator_test_support.h"

#include <cfloat>

namespace {

using FactorTest = EvaluatorTest;

// Each row goes through ExpectValue, which compares with EXPECT_EQ and allows no tolerance, so a
// literal must convert to exactly the double that the C++ constant gives.
TEST_F(FactorTest, Literals)
{
    // A leading 0 makes a number octal, so 017 is 1*8+7 = 15. Octal and hex values past 2147483647
    // stay at that number instead of wrapping to a negative one, and 1e999 stops at DBL_MAX.
    const SValueCase aCases[] = {
        {"017", 15},
        {"0.5", 0.5},
        {"0x1f", 31},
        {"0X1F", 31},
        {"0x80000000", 2147483647},
        {"0xFFFFFFFF", 2147483647},
        {"0x100000000", 2147483647},
        {"077777777777", 2147483647},
        {"1e3", 1000},
        {"1d3", 1000},
        {"1E3", 1000},
        {"1D-3", 0.001},
        {"1.", 1},
        {"1e999", DBL_MAX},
        {"1e-999", 0},
        {"0", 0},
        {"00", 0},
        {"12.25e+1", 122.5},
    };
    for (const auto& c : aCases)
        ExpectValue(c);
}

TEST_F(FactorTest, BracketsAndVariables)
{
    // A separator after an assignment leads on to the next expression, but after a plain value it
    // ends the text: in A=1,2,3 the result is 2 and the 3 is not used.
    const SValueCase aCases[] = {
        {"[1+2]*{3}", 9}, {"({[2]})", 2},     {"A=5", 5},     {"A=5,A*2", 10},
        {"A=5;A*2", 10},  {"A=1,B=2,A+B", 3}, {"B=A=3", 3},   {"A=1,2,3", 2},
        {"a=4,a+A", 8},   {"e=2,E", 2},       {"(A=2)*A", 4}, {"-A=3", -3},
    };
    for (const auto& c : aCases)
        ExpectValue(c);
}

TEST_F(FactorTest, AssignmentsLast)
{
    ASSERT_EQ(CEvaluator::Evaluate("A=1,B=2,A+B", DEG), 1);
    EXPECT_EQ(CEvaluator::GetVariable(0), 1);
    EXPECT_EQ(CEvaluator::GetVariable(1), 2);
    ASSERT_EQ(CEvaluator::Evaluate("Z=7,1/0", DEG), 0); // the assignment stays after a failure
    EXPECT_EQ(CEvaluator::GetVariable(25), 7);
    // SetUp zeroed the variables, so 0 here shows that nothing was stored.
    ASSERT_EQ(CEvaluator::Evaluate("Y=1/0", DEG), 0); // a failed right side assigns nothing
    EXPECT_EQ(CEvaluator::GetVariable(24), 0);
    CEvaluator::SetVariable(2, 2.5);
    ASSERT_EQ(CEvaluator::Evaluate("c*2", DEG), 1);
    EXPECT_EQ(CEvaluator::GetValue(), 5);
}

TEST_F(FactorTest, Arguments)
{
    // No function is called here, so the arguments are put straight into the class-wide array.
    // @1+@0 gives 11 because argument 0 is still 0.
    CEvaluatorProbe::SetArgument(3, 33);
    CEvaluatorProbe::SetArgument(1, 11);
    const SValueCase aCases[] = {{"@3", 33}, {"@ 3", 33}, {"@1+@0", 11}};
    for (const auto& c : aCases)
        ExpectValue(c);
}

TEST_F(FactorTest, Errors)
{
    // Positions count bytes from 0. In pow(A=2,3) the assignment takes the comma for itself and 3
    // becomes its continuation, so the missing comma is noticed at the bracket, offset 9.
    const SErrorCase aCases[] = {
        {"AB", msg::kSyntax, 1},
        {"2pi()", msg::kSyntax, 1},
        {"08", msg::kSyntax, 1},
        {"00.5", msg::kSyntax, 2},
        {"0xg", msg::kSyntax, 0},
        {"0x", msg::kSyntax, 0},
        {"1e", msg::kSyntax, 1},
        {"1e+", msg::kSyntax, 1},
        {".5", msg::kSyntax, 0},
        {"(1+2]", msg::kClose, 4},
        {"[1+2", msg::kBracket, 4},
        {"{1+2)", msg::kBrace, 4},
        {"(1", msg::kClose, 2},
        {"pow(A=2,3)", msg::kComma, 9},
        {"A==1", msg::kSyntax, 2},
        {"@x", msg::kArg, 1},
        {"@ x", msg::kArg, 2},
        {"@", msg::kArg, 1},
        {"@12", msg::kSyntax, 2},
        {"@-1", msg::kArg, 1},
        {"=1", msg::kSyntax, 0},
        {"\xE3\x81\x82", msg::kSyntax, 0},
        {"1+\xE3\x81\x82", msg::kSyntax, 2},
        {")", msg::kSyntax, 0},
        {"A=", msg::kSyntax, 2},
        {"inf", msg::kSyntax, 1},
    };
    for (const auto& c : aCases)
        ExpectError(c);
}

} // namespace
