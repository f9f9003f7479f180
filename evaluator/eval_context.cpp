/*
 * Saves the evaluator's class-wide scan state on construction and puts it back on destruction, so
 * that one evaluation can run inside another. CallUserFunction reads the arguments, charges the
 * work, then evaluates the body under such a context. g_dValue and g_strError are not saved, so
 * the body's result or message reaches the caller.
 */
#include "evaluator/eval_context.h"

#include "evaluator/messages.h"

#include <algorithm>
#include <cstring>

CEvalContext::CEvalContext()
{
    Save();
    g_nCallDepth = 0;
    std::fill(g_adArguments, g_adArguments + ARGUMENT_COUNT, 0.0);
}

CEvalContext::CEvalContext(const double adArguments[ARGUMENT_COUNT])
{
    Save();
    ++g_nCallDepth;
    std::copy(adArguments, adArguments + ARGUMENT_COUNT, g_adArguments);
}

CEvalContext::~CEvalContext()
{
    g_pszNext = m_pszSavedNext;
    g_pszCursor = m_pszSavedCursor;
    g_chCurrent = m_chSavedCurrent;
    g_nErrorPos = m_nSavedErrorPos;
    g_nCallDepth = m_nSavedCallDepth;
    std::copy(m_adSavedArguments, m_adSavedArguments + ARGUMENT_COUNT, g_adArguments);
}

void CEvalContext::Save()
{
    m_pszSavedNext = g_pszNext;
    m_pszSavedCursor = g_pszCursor;
    m_chSavedCurrent = g_chCurrent;
    m_nSavedErrorPos = g_nErrorPos;
    m_nSavedCallDepth = g_nCallDepth;
    std::copy(g_adArguments, g_adArguments + ARGUMENT_COUNT, m_adSavedArguments);
}

// call = name "(" [expression {"," expression}] ")"; entered on the "f" of "fn".
int CEvaluator::CallUserFunction()
{
    const int nSlot = FindUserFunction();
    if (nSlot < 0)
        return Fail(EvaluatorMessage::kUndefinedFunction);
    ConsumeToken(static_cast<int>(std::strlen(g_astrFunctionName[nSlot].c_str())));
    double adValues[ARGUMENT_COUNT] = {};
    if (!ReadCallArguments(adValues))
        return 0;
    // Charged before the body runs: 100 bytes add 123 units.
    g_nWork += CALL_WORK + static_cast<long>(g_astrFunctionExpr[nSlot].size());
    if (g_nWork > MAX_WORK)
        return Fail(EvaluatorMessage::kEndlessLoop);
    // Made only after the arguments are read, since their expressions may use the caller's own
    // @0-@9.
    CEvalContext context(adValues);
    return Evaluate(g_astrFunctionExpr[nSlot].c_str(), -1);
}
