/*
 * Holds the evaluator's shared state and starts each evaluation: Evaluate resets the scan, makes
 * the first character current and hands over to ParseExpression. The value comes back in g_dValue;
 * a failure returns 0 up the call chain with its message in g_strError. Because the state is
 * class-wide, a nested evaluation needs a CEvalContext around it.
 */
#include "evaluator/evaluator.h"

#include "evaluator/angle_units.h"
#include "evaluator/math_error.h"
#include "evaluator/messages.h"

#include <cstring>
#include <utility>

const char* CEvaluator::g_pszNext = nullptr;
const char* CEvaluator::g_pszCursor = nullptr;
char CEvaluator::g_chCurrent = 0;
int CEvaluator::g_bMathError = 0;
CString CEvaluator::g_strError;
int CEvaluator::g_nErrorPos = 0;
int CEvaluator::g_nCallDepth = 0;
double CEvaluator::g_adVariables[VARIABLE_COUNT] = {};
double CEvaluator::g_adArguments[ARGUMENT_COUNT] = {};
// Both factors stay 0.0 until an evaluation passes a mode from 0 to 2.
double CEvaluator::g_dAngleFactor = 0.0;
double CEvaluator::g_dAngleInverse = 0.0;
CString CEvaluator::g_astrFunctionName[FUNCTION_COUNT];
CString CEvaluator::g_astrFunctionExpr[FUNCTION_COUNT];
double CEvaluator::g_dValue = 0.0;
int CEvaluator::g_nNestDepth = 0;
long CEvaluator::g_nWork = 0;
std::uint32_t CEvaluator::g_nRandomSeed = 1;

namespace {

// By angle mode: DEG, RAD, GRA.
constexpr double kAngleFactor[3] = {AngleUnits::kDegreesToRadians, 1.0,
                                    AngleUnits::kGradsToRadians};
// Same order as kAngleFactor, which scales the arguments of sin, cos and tan; this one scales the
// results of asin, acos and atan, so asin(1) in DEG gives about 90.
constexpr double kAngleInverse[3] = {AngleUnits::kRadiansToDegrees, 1.0,
                                     AngleUnits::kRadiansToGrads};

} // namespace

int CEvaluator::Evaluate(const char* pszText, int nAngleMode)
{
    // The top level is depth 0, so five nested calls run and the sixth is refused before the scan
    // state changes.
    if (g_nCallDepth > MAX_CALL_DEPTH)
        return Fail(EvaluatorMessage::kEndlessLoop);
    // Both pointers start equal, so the first NextChar adds 0 to g_nErrorPos; each leading space
    // then adds 1.
    g_pszCursor = g_pszNext = pszText ? pszText : "";
    g_bMathError = 0;
    g_nErrorPos = 0;
    g_dValue = 0.0;
    // Bodies must not reset the total, or the work limit would never add up across calls.
    if (g_nCallDepth <= 0)
        g_nWork = 0;
    SetAngleMode(nAngleMode);
    NextChar();
    return ParseExpression();
}

void CEvaluator::SetAngleMode(int nAngleMode)
{
    if (nAngleMode < 0 || nAngleMode > 2)
        return; // a body keeps the mode of its caller
    g_dAngleFactor = kAngleFactor[nAngleMode];
    g_dAngleInverse = kAngleInverse[nAngleMode];
}

// Returns 0 so that a caller can fail in one statement. The scan position is left alone and still
// tells where the error was met.
int CEvaluator::Fail(const char* pszMessage)
{
    g_strError = pszMessage;
    return 0;
}

int CEvaluator::ExpectOpenParen()
{
    return g_chCurrent == '(' ? 1 : Fail(EvaluatorMessage::kOpenParenMissing);
}

int CEvaluator::ExpectCloseParen()
{
    return g_chCurrent == ')' ? 1 : Fail(EvaluatorMessage::kCloseParenMissing);
}

int CEvaluator::ExpectComma()
{
    return g_chCurrent == ',' ? 1 : Fail(EvaluatorMessage::kCommaMissing);
}

int CEvaluator::CheckRange(double x)
{
    // Both bounds are inclusive, and fractions count: 2147483647.5 is refused.
    if (IsInIntegerRange(x))
        return 1;
    return Fail(EvaluatorMessage::kOverRange);
}

// The first slot whose name stands at the cursor, letter case included; -1 if none.
// The name counts up to its first NUL, so a match never reaches past the end of the text.
int CEvaluator::FindUserFunction()
{
    for (int i = 0; i < FUNCTION_COUNT; ++i) {
        const char* pszName = g_astrFunctionName[i].c_str();
        const std::size_t nLength = std::strlen(pszName);
        // An empty name is skipped because comparing zero characters would match any text.
        if (nLength != 0 && std::strncmp(g_pszCursor, pszName, nLength) == 0)
            return i;
    }
    return -1;
}

// Reads "(" [expression {"," expression}] ")", leaving the ")" current.
int CEvaluator::ReadCallArguments(double adValues[ARGUMENT_COUNT])
{
    if (!ExpectOpenParen())
        return 0;
    NextChar();
    // With no arguments the caller's initial values stand.
    if (g_chCurrent == ')')
        return 1;
    int k = 0;
    for (;;) {
        if (!ParseExpression())
            return 0;
        // Copied at once, since the next expression overwrites g_dValue.
        adValues[k] = g_dValue;
        if (g_chCurrent != ',')
            break;
        NextChar();
        // Checked before another argument is parsed: the comma after the tenth makes k 10 and
        // fails, so adValues[10] is never written.
        if (++k == ARGUMENT_COUNT)
            return Fail(EvaluatorMessage::kTooManyArguments);
    }
    return ExpectCloseParen();
}

int CEvaluator::OnMathError(CMathException* pException)
{
    // Only records the error; CBuiltinFunctions::Call tests the flag and stops the evaluation.
    g_bMathError = 1;
    g_strError = CMathError::KindWord(pException->nType);
    g_strError += EvaluatorMessage::kMathErrorInfix;
    g_strError += pException->pszName;
    g_strError += EvaluatorMessage::kMathErrorSuffix;
    return 1;
}

double CEvaluator::GetValue()
{
    return g_dValue;
}

// Meaningful only after a failure, as Evaluate does not clear an earlier message.
CString CEvaluator::GetError()
{
    return g_strError;
}

// Counted in bytes from 0. Read it while the top-level CEvalContext still exists, because its
// destructor restores the earlier position.
int CEvaluator::GetErrorPos()
{
    return g_nErrorPos;
}

// The caller keeps nIndex within 0 to 25.
double CEvaluator::GetVariable(int nIndex)
{
    return g_adVariables[nIndex];
}

void CEvaluator::SetVariable(int nIndex, double dValue)
{
    g_adVariables[nIndex] = dValue;
}

void CEvaluator::GetUserFunction(int nIndex, CString& strName, CString& strExpr)
{
    strName = g_astrFunctionName[nIndex];
    strExpr = g_astrFunctionExpr[nIndex];
}

void CEvaluator::SetUserFunction(int nIndex, CString strName, CString strExpr)
{
    g_astrFunctionName[nIndex] = std::move(strName);
    g_astrFunctionExpr[nIndex] = std::move(strExpr);
}
