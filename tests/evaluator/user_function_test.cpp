// User-defined functions: lookup, arguments, nesting depth and the state put back on return.

#include "evaluator_test_support.h"

#include <cmath>
#include <string>

namespace {

class UserFunctionTest : public EvaluatorTest {
protected:
    void SetUp() override
    {
        EvaluatorTest::SetUp();
        CEvaluator::SetUserFunction(0, "fnsq", "@0*@0");
    }

    // After any evaluation the caller's state is back.
    static void ExpectStateRestored()
    {
        EXPECT_EQ(CEvaluatorProbe::CallDepth(), 0);
        EXPECT_EQ(CEvaluatorProbe::NestDepth(), 0);
        for (int i = 0; i < CEvaluator::ARGUMENT_COUNT; ++i)
            EXPECT_EQ(CEvaluatorProbe::Argument(i), 0.0) << "@" << i;
    }
};

TEST_F(UserFunctionTest, Values)
{
    CEvaluator::SetUserFunction(1, "fnf", "@0+@9");
    CEvaluator::SetUserFunction(2, "fnswap", "@0*10+@1");
    CEvaluator::SetUserFunction(3, "fnten", "@0+@1+@2+@3+@4+@5+@6+@7+@8+@9");
    CEvaluator::SetUserFunction(4, "fnouter", "fnswap(@1,@0)");
    const SValueCase aCases[] = {
        {"fnsq(3)", 9},        {"fnsq (3)", 9},         {"2+fnsq(1+2)*2", 20},
        {"fnsq()", 0},         {"fnsq( )", 0},          {"fnf(1)", 1},
        {"fnswap(1,2)", 12},   {"fnouter(1,2)", 21},    {"fnten(1,2,3,4,5,6,7,8,9,10)", 55},
        {"fnsq(fnsq(2))", 16}, {"fnsq(3)+fnsq(4)", 25}, {"[fnsq(2)]", 4},
    };
    for (const auto& c : aCases) {
        ExpectValue(c);
        ExpectStateRestored();
    }
}

// The arguments are read in the caller, so @n in an argument is the caller's own.
TEST_F(UserFunctionTest, ArgumentsAreTheCallersWhileTheyAreRead)
{
    CEvaluator::SetUserFunction(1, "fnswap", "@0*10+@1");
    CEvaluatorProbe::SetArgument(0, 1);
    CEvaluatorProbe::SetArgument(1, 2);
    ASSERT_EQ(CEvaluator::Evaluate("fnswap(@1,@0)", DEG), 1);
    EXPECT_EQ(CEvaluator::GetValue(), 21);
    EXPECT_EQ(CEvaluatorProbe::Argument(0), 1);
    EXPECT_EQ(CEvaluatorProbe::Argument(1), 2);
}

TEST_F(UserFunctionTest, Errors)
{
    CEvaluator::SetUserFunction(1, "fnr", "fnr(@0)");
    CEvaluator::SetUserFunction(2, "fnd", "1/@0");
    CEvaluator::SetUserFunction(3, "fnempty", "");
    CEvaluator::SetUserFunction(4, "fnbad", "sqrt(-1)");
    const SErrorCase aCases[] = {
        {"FNSQ(3)", msg::kUndefined, 0},
        {"Fnsq(3)", msg::kUndefined, 0},
        {"1+fnx(3)", msg::kUndefined, 2},
        {"fnsq", msg::kOpen, 4},
        {"fnsq(1;2)", msg::kClose, 6},
        {"fnsq(1,2,3,4,5,6,7,8,9,10,11)", msg::kTooMany, 26},
        {"fnsq(1,2,3,4,5,6,7,8,9,10,)", msg::kTooMany, 26},
        {"fnsq(1,2,3,4,5,6,7,8,9,10", msg::kClose, 25},
        {"fnsq(1+)", msg::kSyntax, 7},
        {"fnr(1)", msg::kLoop, 5},
        {"2*fnd(0)", msg::kDivZero, 7},
        {"fnempty()", msg::kSyntax, 8},
        {"1+fnbad( )*3", "DOMAINエラーです(sqrt)", 9},
        {"fnsq(fnd(0))", msg::kDivZero, 10},
    };
    for (const auto& c : aCases) {
        ExpectError(c);
        ExpectStateRestored();
    }
}

TEST_F(UserFunctionTest, TenArgumentsAreAccepted)
{
    CEvaluator::SetUserFunction(1, "fnlast", "@9");
    ASSERT_EQ(CEvaluator::Evaluate("fnlast(1,2,3,4,5,6,7,8,9,10)", DEG), 1);
    EXPECT_EQ(CEvaluator::GetValue(), 10);
}

TEST_F(UserFunctionTest, EarlierSlotWithAShorterNameTakesTheCall)
{
    CEvaluator::SetUserFunction(0, "fn", "1");
    CEvaluator::SetUserFunction(1, "fna", "2");
    ExpectError({"fna(1)", msg::kOpen, 2});
    CEvaluator::SetUserFunction(0, "", "");
    ExpectValue({"fna(1)", 2});
}

TEST_F(UserFunctionTest, FiveNestedCallsPassTheSixthFails)
{
    CEvaluator::SetUserFunction(0, "fna", "fnb()+1");
    CEvaluator::SetUserFunction(1, "fnb", "fnc()+1");
    CEvaluator::SetUserFunction(2, "fnc", "fnd()+1");
    CEvaluator::SetUserFunction(3, "fnd", "fne()+1");
    CEvaluator::SetUserFunction(4, "fne", "1");
    ExpectValue({"fna()", 5});
    ExpectStateRestored();
    // Each body counts itself before it calls the next: five bodies run, the sixth is refused.
    CEvaluator::SetUserFunction(4, "fnn", "N=N+1,fnn()");
    ExpectError({"3+fnn()", msg::kLoop, 6});
    EXPECT_EQ(CEvaluator::GetVariable('N' - 'A'), 5);
    ExpectStateRestored();
}

// A top-level context made and ended while another lives leaves the depth where it found it:
// the limit stays five bodies however many come and go.
TEST_F(UserFunctionTest, TopLevelContextsInTurnKeepTheDepthLimit)
{
    CEvaluator::SetUserFunction(4, "fnn", "N=N+1,fnn()");
    for (int nRound = 1; nRound <= 2; ++nRound) {
        SCOPED_TRACE(nRound);
        {
            CEvalContext other;
        }
        EXPECT_EQ(CEvaluatorProbe::CallDepth(), 0);
        CEvaluator::SetVariable('N' - 'A', 0.0);
        ExpectError({"3+fnn()", msg::kLoop, 6});
        EXPECT_EQ(CEvaluator::GetVariable('N' - 'A'), 5);
    }
}

std::string Repeated(const char* pszCall, int nTimes)
{
    std::string str = pszCall;
    for (int i = 1; i < nTimes; ++i)
        str += std::string("+") + pszCall;
    return str;
}

// Bodies that call the next one many times multiply; past the work bound the evaluation
// is taken for an endless one instead of running for hours, but one that ends within a few
// milliseconds (16 calls each: 69,905 calls) is not.
TEST_F(UserFunctionTest, CallCountIsBounded)
{
    const char* const apszNames[] = {"fna", "fnb", "fnc", "fnd", "fne"};
    for (int nFanOut : {10, 16, 40}) {
        for (int i = 0; i < 4; ++i) {
            const std::string strCall = std::string(apszNames[i + 1]) + "()";
            CEvaluator::SetUserFunction(i, apszNames[i], Repeated(strCall.c_str(), nFanOut));
        }
        CEvaluator::SetUserFunction(4, "fne", "1");
        SCOPED_TRACE(nFanOut);
        if (nFanOut < 40)
            ExpectValue({"fna()", std::pow(nFanOut, 4)});
        else
            ExpectError({"1+fna()", msg::kLoop, 6});
        ExpectStateRestored();
    }
}

// Long bodies count by their length: a chain of full bodies stops at the work bound even
// when it makes far fewer calls than short bodies may.
TEST_F(UserFunctionTest, WorkIsBounded)
{
    struct SChainCase {
        int nFannedLevels; // bodies that call the next one 42 times, as 255 characters allow
        bool bFinishes;
        double dValue;
    };
    const SChainCase aCases[] = {
        {2, true, 42.0 * 42 * 128},
        {3, false, 0},
        {4, false, 0}, // the longest that the call depth allows
    };
    const char* const apszNames[] = {"fna", "fnb", "fnc", "fnd", "fne"};
    const std::string strLeaf = Repeated("F", 128);
    ASSERT_EQ(strLeaf.size(), 255u);
    CEvaluator::SetVariable('F' - 'A', 1.0);
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nFannedLevels);
        for (int i = 0; i < c.nFannedLevels; ++i) {
            const std::string strCall = std::string(apszNames[i + 1]) + "()";
            CEvaluator::SetUserFunction(i, apszNames[i], Repeated(strCall.c_str(), 42));
        }
        CEvaluator::SetUserFunction(c.nFannedLevels, apszNames[c.nFannedLevels], strLeaf);
        if (c.bFinishes)
            ExpectValue({"fna()", c.dValue});
        else
            ExpectError({"1+fna()", msg::kLoop, 6});
        ExpectStateRestored();
    }
}

TEST_F(UserFunctionTest, BodiesShareTheVariables)
{
    CEvaluator::SetUserFunction(1, "fnset", "A=@0");
    CEvaluator::SetUserFunction(2, "fnfail", "B=@0,1/0");
    ExpectValue({"fnset(5)+1", 6});
    EXPECT_EQ(CEvaluator::GetVariable(0), 5);
    ExpectError({"fnfail(7)", msg::kDivZero, 8});
    EXPECT_EQ(CEvaluator::GetVariable(1), 7);
}

// The text after a terminator in a body is ignored, as at the top level.
TEST_F(UserFunctionTest, BodyEndsAtItsTerminator)
{
    CEvaluator::SetUserFunction(1, "fnt", "@0+1)junk");
    ExpectValue({"fnt(1)*2", 4});
}

TEST_F(UserFunctionTest, BodiesKeepTheCallersAngleMode)
{
    CEvaluator::SetUserFunction(1, "fnsin", "sin(@0)");
    ASSERT_EQ(CEvaluator::Evaluate("fnsin(30)", DEG), 1);
    EXPECT_EQ(Shown(CEvaluator::GetValue()), "0.5");
    ASSERT_EQ(CEvaluator::Evaluate("fnsin(100)", GRA), 1);
    EXPECT_EQ(Shown(CEvaluator::GetValue()), "1");
}

// A stored name with a NUL inside counts up to the NUL; the call never reads past the text.
TEST_F(UserFunctionTest, NameWithANulInside)
{
    CEvaluator::SetUserFunction(0, std::string("fnq\0zzzzzzzz", 12), "7");
    ExpectValue({"fnq()", 7});
}

TEST_F(UserFunctionTest, NameNotBeginningWithFnCannotBeCalled)
{
    CEvaluator::SetUserFunction(0, "sq", "@0*@0");
    ExpectError({"sq(2)", msg::kSyntax, 1});
}

} // namespace
