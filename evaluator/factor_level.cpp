#include "evaluator/factor_level.h"

#include "evaluator/builtin_functions.h"
#include "evaluator/char_class.h"
#include "evaluator/decimal_reader.h"
#include "evaluator/integer_reader.h"
#include "evaluator/messages.h"

namespace {

using CharClass::IsDigit;
using CharClass::IsLetter;

} // namespace

// factor = builtin | user call | "(" expression ")" | "[" expression "]" | "{" expression "}"
//        | variable ["=" expression [("," | ";") expression]] | "@" digit | number
int CFactorLevel::Parse()
{
    if (IsLetter(g_chCurrent)) { // every name begins with a letter
        const int nBuiltin = CBuiltinFunctions::Find(g_pszCursor);
        if (nBuiltin >= 0)
            return CBuiltinFunctions::Call(nBuiltin);
        if (BeginsUserCall(g_pszCursor))
            return ParseUserCall();
    }
    if (g_chCurrent == '(' || g_chCurrent == '[' || g_chCurrent == '{')
        return ParseBracketed();
    if (IsLetter(g_chCurrent))
        return ParseVariable();
    if (g_chCurrent == '@')
        return ParseArgument();
    if (IsDigit(g_chCurrent))
        return ParseNumber();
    return Fail(EvaluatorMessage::kSyntaxError);
}

// The call leaves its ")" current.
int CFactorLevel::ParseUserCall()
{
    if (!CallUserFunction())
        return 0;
    NextChar();
    return 1;
}

int CFactorLevel::ParseBracketed()
{
    const char chOpener = g_chCurrent;
    NextChar();
    if (!ParseExpression())
        return 0;
    const char chCloser = chOpener == '(' ? ')' : chOpener == '[' ? ']' : '}';
    if (g_chCurrent != chCloser) {
        return Fail(chOpener == '('   ? EvaluatorMessage::kCloseParenMissing
                    : chOpener == '[' ? EvaluatorMessage::kCloseBracketMissing
                                      : EvaluatorMessage::kCloseBraceMissing);
    }
    NextChar();
    return 1;
}

// An assignment lasts even when what follows it fails.
int CFactorLevel::ParseVariable()
{
    const char chUpper =
        g_chCurrent >= 'a' ? static_cast<char>(g_chCurrent - 'a' + 'A') : g_chCurrent;
    const int nIndex = chUpper - 'A';
    g_dValue = g_adVariables[nIndex];
    NextChar();
    if (g_chCurrent != '=')
        return 1;
    NextChar();
    if (!ParseExpression())
        return 0;
    g_adVariables[nIndex] = g_dValue;
    if (g_chCurrent != ',' && g_chCurrent != ';')
        return 1;
    NextChar();
    return ParseExpression();
}

int CFactorLevel::ParseArgument()
{
    NextChar();
    if (!IsDigit(g_chCurrent))
        return Fail(EvaluatorMessage::kBadArgument);
    g_dValue = g_adArguments[g_chCurrent - '0'];
    NextChar();
    return 1;
}

// 0x... is hexadecimal, 0 followed by a digit octal, anything else decimal. An integer form
// without digits consumes nothing and leaves the "0" current for the level above to refuse.
int CFactorLevel::ParseNumber()
{
    g_nWork += NUMBER_WORK;
    const char* pszEnd = g_pszCursor;
    if (MatchKeyword(g_pszCursor, "0x"))
        g_dValue = CIntegerReader::Read(g_pszCursor, 16, &pszEnd);
    else if (g_chCurrent == '0' && IsDigit(g_pszCursor[1]))
        g_dValue = CIntegerReader::Read(g_pszCursor, 8, &pszEnd);
    else
        g_dValue = CDecimalReader::Read(g_pszCursor, &pszEnd);
    g_pszNext = pszEnd;
    NextChar();
    return 1;
}

int CEvaluator::ParseFactor()
{
    g_nWork += FACTOR_WORK;
    CFactorLevel level;
    return level.Parse();
}
