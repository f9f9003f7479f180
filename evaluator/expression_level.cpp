#include "evaluator/expression_level.h"

#include "evaluator/messages.h"

#include <cstdint>

namespace {

// Counts one open expression for as long as it is on the stack.
class CNestingGuard {
public:
    explicit CNestingGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~CNestingGuard() { --m_nDepth; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;

private:
    int& m_nDepth;
};

// Shift counts use the low 8 bits of the right operand; 32 and more shift everything out.
std::uint32_t ShiftLeft(std::uint32_t nLeft, std::uint32_t nCount)
{
    return nCount >= 32 ? 0u : nLeft << nCount;
}

// Arithmetic shift, written without relying on the sign behaviour of >> on negative values.
std::int32_t ShiftRight(std::int32_t nLeft, std::uint32_t nCount)
{
    if (nCount > 31)
        nCount = 31;
    if (nLeft >= 0)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(nLeft) >> nCount);
    return ~static_cast<std::int32_t>(~static_cast<std::uint32_t>(nLeft) >> nCount);
}

double AsSigned(std::uint32_t nBits)
{
    return nBits >= 0x80000000u ? static_cast<double>(nBits) - 4294967296.0
                                : static_cast<double>(nBits);
}

bool IsTerminator(char ch)
{
    return ch == '\0' || ch == ',' || ch == ';' || ch == ')' || ch == ']' || ch == '}';
}

} // namespace

// expression = ["+" | "-" | "~"] term { ("+" | "-" | "<<" | ">>" | "&" | "^" | "|") term }
//              terminator, the operators all of one precedence, left to right
int CExpressionLevel::Parse()
{
    if (!ParsePrefixedTerm())
        return 0;
    for (;;) {
        if (IsTerminator(g_chCurrent))
            return 1;
        if (!ParseOperator())
            return 0;
    }
}

// The prefix applies to the whole first term; ~ is computed in floating point.
int CExpressionLevel::ParsePrefixedTerm()
{
    const char chPrefix = g_chCurrent;
    if (chPrefix == '+' || chPrefix == '-' || chPrefix == '~')
        NextChar();
    if (!ParseTerm())
        return 0;
    if (chPrefix == '-')
        g_dValue = -g_dValue;
    else if (chPrefix == '~')
        g_dValue = -1.0 - g_dValue;
    return 1;
}

// One binary operator and its right term.
int CExpressionLevel::ParseOperator()
{
    char chOperator = g_chCurrent;
    const bool bShift = (chOperator == '<' || chOperator == '>') && g_pszCursor[1] == chOperator;
    if (bShift)
        g_pszNext += 1;
    else if (chOperator != '+' && chOperator != '-' && chOperator != '&' && chOperator != '^' &&
             chOperator != '|')
        return Fail(EvaluatorMessage::kSyntaxError);
    const double dLeft = g_dValue;
    NextChar();
    if (!ParseTerm())
        return 0;
    if (chOperator == '+')
        g_dValue = dLeft + g_dValue;
    else if (chOperator == '-')
        g_dValue = dLeft - g_dValue;
    else
        return ApplyInteger(dLeft, chOperator);
    return 1;
}

// Both operands must fit in 32 bits; they are truncated toward zero.
int CExpressionLevel::ApplyInteger(double dLeft, char chOperator)
{
    if (!CheckRange(dLeft) || !CheckRange(g_dValue))
        return 0;
    const auto nLeft = static_cast<std::int32_t>(dLeft);
    const auto nRight = static_cast<std::int32_t>(g_dValue);
    const auto nLeftBits = static_cast<std::uint32_t>(nLeft);
    const auto nRightBits = static_cast<std::uint32_t>(nRight);
    std::uint32_t nResult = 0;
    switch (chOperator) {
    case '<':
        nResult = ShiftLeft(nLeftBits, nRightBits & 0xFFu);
        break;
    case '>':
        nResult = static_cast<std::uint32_t>(ShiftRight(nLeft, nRightBits & 0xFFu));
        break;
    case '&':
        nResult = nLeftBits & nRightBits;
        break;
    case '^':
        nResult = nLeftBits ^ nRightBits;
        break;
    default:
        nResult = nLeftBits | nRightBits;
        break;
    }
    g_dValue = AsSigned(nResult);
    return 1;
}

// The level objects hold no data; automatic objects keep allocation out of the scan.
int CEvaluator::ParseExpression()
{
    if (g_nNestDepth >= MAX_NESTING)
        return Fail(EvaluatorMessage::kNestedTooDeep);
    g_nWork += g_nNestDepth >= DEEP_NESTING ? DEEP_EXPRESSION_WORK : EXPRESSION_WORK;
    CNestingGuard guard(g_nNestDepth);
    CExpressionLevel level;
    return level.Parse();
}
