// Deeply nested text ends in a message, never in a stack overflow.

#include "evaluator_test_support.h"

#include <string>

namespace {

using NestingTest = EvaluatorTest;

// Writes the opening text nDepth times, then the inner text, then the closing text as often: a
// depth of 2 with round brackets around 7 gives ((7)). A depth of 0 gives the inner text alone.
std::string Nested(int nDepth, const char* pszOpen, const char* pszInner, const char* pszClose)
{
    std::string str;
    for (int i = 0; i < nDepth; ++i)
        str += pszOpen;
    str += pszInner;
    for (int i = 0; i < nDepth; ++i)
        str += pszClose;
    return str;
}

// The outermost expression counts as one level.
TEST_F(NestingTest, LimitOfBrackets)
{
    const int nLimit = CEvaluator::MAX_NESTING;
    // One bracket fewer than the limit, because the outermost expression takes a level itself.
    const std::string strDeepest = Nested(nLimit - 1, "(", "7", ")");
    ExpectValue({strDeepest.c_str(), 7});
    const std::string strTooDeep = Nested(nLimit, "[", "7", "]");
    // The opening brackets fill offsets 0 to nLimit-1, so the refusal is reported at the 7 behind
    // them.
    ExpectError({strTooDeep.c_str(), msg::kTooDeep, nLimit});
    EXPECT_EQ(CEvaluatorProbe::NestDepth(), 0);
    ExpectValue({"1+1", 2}); // nothing is left over
}

TEST_F(NestingTest, AMillionOpeningsOfEachKind)
{
    const int nMillion = 1000000;
    const char* const apszOpenings[] = {"(", "[", "{", "-(", "A=", "sin(", "pow(1,", "fnx("};
    // Without this definition the fnx( row would end with the message for an undefined function
    // and never nest.
    CEvaluator::SetUserFunction(0, "fnx", "@0");
    for (const char* pszOpen : apszOpenings) {
        std::string strText;
        for (int i = 0; i < nMillion; ++i)
            strText += pszOpen;
        SCOPED_TRACE(pszOpen);
        ASSERT_EQ(CEvaluator::Evaluate(strText.c_str(), DEG), 0);
        EXPECT_EQ(CEvaluator::GetError(), msg::kTooDeep);
        EXPECT_EQ(CEvaluatorProbe::NestDepth(), 0);
    }
}

// Bodies count on top of the text that calls them.
TEST_F(NestingTest, BodiesAddToTheDepth)
{
    const int nLimit = CEvaluator::MAX_NESTING;
    // The body's own expression and the caller's take one level each, so nLimit-2 brackets just
    // fit. One more bracket around the call is too deep, and the position is that in the caller's
    // text.
    const std::string strBody = Nested(nLimit - 2, "(", "@0", ")");
    CEvaluator::SetUserFunction(0, "fnb", strBody);
    ExpectValue({"fnb(3)", 3});
    ExpectError({"(fnb(3))", msg::kTooDeep, 6});
    EXPECT_EQ(CEvaluatorProbe::CallDepth(), 0);
}

TEST_F(NestingTest, LongFlatTextIsFine)
{
    std::string strText = "1";
    for (int i = 0; i < 200000; ++i)
        strText += "+1";
    ExpectValue({strText.c_str(), 200001});
    EXPECT_EQ(CEvaluatorProbe::NestDepth(), 0);
}

} // namespace
