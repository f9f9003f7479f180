#pragma once
// The factor level: built-in and user-defined calls, brackets, variables, arguments, numbers.

#include "evaluator/evaluator.h"

class CFactorLevel : public CEvaluator {
public:
    int Parse();

private:
    static int ParseUserCall();
    static int ParseBracketed();
    static int ParseVariable();
    static int ParseArgument();
    static int ParseNumber();
};
