#pragma once
// Shared fixture and helpers of the evaluator tests.

#include "evaluator/eval_context.h"
#include "evaluator/evaluator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// Reaches the class-wide state that the public accessors do not show.
class CEvaluatorProbe : public CEvaluator {
public:
    static int MathError() { return g_bMathError; }
    static int CallDepth() { return g_nCallDepth; }
    static int NestDepth() { return g_nNestDepth; }
    static double Argument(int n) { return g_adArguments[n]; }
    static void SetArgument(int n, double d) { g_adArguments[n] = d; }
    static void SetRandomSeed(unsigned n) { g_nRandomSeed = n; }
};

enum { DEG = 0, RAD = 1, GRA = 2 };

struct SValueCase {
    const char* pszText;
    double dValue;
};

struct SErrorCase {
    const char* pszText;
    const char* pszMessage;
    int nPos;
};

// A value as the result field shows it: first 16 significant digits, then those decimal
// digits rounded to 15 and written by "%.15G".
inline std::string Shown(double d)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.15E", d); // d.ddddddddddddddd[E]
    const bool bNegative = sz[0] == '-';
    const char* p = sz + (bNegative ? 1 : 0);
    unsigned long long n = 0;
    for (; *p != 'E'; ++p) {
        if (*p != '.')
            n = n * 10 + static_cast<unsigned>(*p - '0');
    }
    int nExponent = std::atoi(p + 1);
    n = (n + 5) / 10;
    if (n == 1000000000000000ULL) {
        n /= 10;
        ++nExponent;
    }
    std::snprintf(sz, sizeof sz, "%s%lluE%d", bNegative ? "-" : "", n, nExponent - 14);
    std::snprintf(sz, sizeof sz, "%.15G", std::strtod(sz, nullptr));
    return sz;
}

// Like the calculator dialog: one top-level context, clean variables and functions.
class EvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < CEvaluator::VARIABLE_COUNT; ++i)
            CEvaluator::SetVariable(i, 0.0);
        for (int i = 0; i < CEvaluator::FUNCTION_COUNT; ++i)
            CEvaluator::SetUserFunction(i, "", "");
        m_context = std::make_unique<CEvalContext>();
    }
    void TearDown() override { m_context.reset(); }

    static void ExpectValue(const SValueCase& c, int nAngleMode = DEG)
    {
        SCOPED_TRACE(c.pszText);
        ASSERT_EQ(CEvaluator::Evaluate(c.pszText, nAngleMode), 1) << CEvaluator::GetError();
        EXPECT_EQ(CEvaluator::GetValue(), c.dValue);
    }

    static void ExpectError(const SErrorCase& c, int nAngleMode = DEG)
    {
        SCOPED_TRACE(c.pszText);
        ASSERT_EQ(CEvaluator::Evaluate(c.pszText, nAngleMode), 0);
        EXPECT_EQ(CEvaluator::GetError(), c.pszMessage);
        EXPECT_EQ(CEvaluator::GetErrorPos(), c.nPos);
    }

    std::unique_ptr<CEvalContext> m_context;
};

// The messages, written out here so that a wrong text in the evaluator is caught.
namespace msg {
inline const char* const kSyntax = "数式に誤りがあります";
inline const char* const kOpen = "'('が見つかりません";
inline const char* const kClose = "'('に対して')'が見つかりません";
inline const char* const kComma = "','が見つかりません";
inline const char* const kRange = "オーバーレンジです";
inline const char* const kLoop = "無限循環の可能性があります";
inline const char* const kDivZero = "'0'で除算しようとしました";
inline const char* const kBracket = "'['に対して']'が見つかりません";
inline const char* const kBrace = "'{'に対して'}'が見つかりません";
inline const char* const kArg = "@0～@9の指定に誤りがあります";
inline const char* const kUndefined = "ﾕｰｻﾞｰ関数が定義されていません";
inline const char* const kTooMany = "ﾕｰｻﾞｰ関数の引数が多すぎます";
inline const char* const kTooDeep = "数式の入れ子が深すぎます";
} // namespace msg
