#include "evaluator/term_level.h"

#include "evaluator/messages.h"

#include <cmath>

// term = factor { ("*" | "/" | "%") factor }, left to right
int CTermLevel::Parse()
{
    if (!ParseFactor())
        return 0;
    while (g_chCurrent == '*' || g_chCurrent == '/' || g_chCurrent == '%') {
        if (!ParseOperator())
            return 0;
    }
    return 1;
}

// "/" refuses a zero or NaN divisor; "%" by zero gives that zero, as fmod is not asked.
int CTermLevel::ParseOperator()
{
    const char chOperator = g_chCurrent;
    const double dLeft = g_dValue;
    NextChar();
    if (!ParseFactor())
        return 0;
    if (chOperator == '*') {
        g_dValue = dLeft * g_dValue;
    } else if (chOperator == '/') {
        if (g_dValue == 0.0 || std::isnan(g_dValue))
            return Fail(EvaluatorMessage::kDivideByZero);
        g_dValue = dLeft / g_dValue;
    } else if (g_dValue != 0.0) {
        g_dValue = std::fmod(dLeft, g_dValue);
    }
    return 1;
}

int CEvaluator::ParseTerm()
{
    CTermLevel level;
    return level.Parse();
}
