#pragma once
// The term level: factors joined by *, / and %.

#include "evaluator/evaluator.h"

class CTermLevel : public CEvaluator {
public:
    int Parse();

private:
    static int ParseOperator();
};
