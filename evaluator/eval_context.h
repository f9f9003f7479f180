#pragma once
// Saved evaluator state: the scan position and the arguments @0-@9.

#include "evaluator/evaluator.h"

class CEvalContext : public CEvaluator {
public:
    CEvalContext();                                // top level: depth 0, arguments 0.0
    explicit CEvalContext(const double adArguments[10]); // a user-defined function call
    ~CEvalContext() override;                      // restores what was saved
};
