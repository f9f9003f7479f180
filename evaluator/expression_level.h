#pragma once
// The expression level: prefix, terms and the additive, shift and bitwise operators.

#include "evaluator/evaluator.h"

class CExpressionLevel : public CEvaluator {
public:
    int Parse();

private:
    static int ParsePrefixedTerm();
    static int ParseOperator();
    static int ApplyInteger(double dLeft, char chOperator);
};
