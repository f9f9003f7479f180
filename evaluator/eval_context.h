#pragma once
// Saved evaluator state: the scan position, the call depth and the arguments @0-@9.

#include "evaluator/evaluator.h"

class CEvalContext : public CEvaluator {
public:
    CEvalContext(); // top level: depth 0, arguments 0.0
    explicit CEvalContext(const double adArguments[ARGUMENT_COUNT]); // a user-defined call
    ~CEvalContext() override;                                        // restores what was saved
    CEvalContext(const CEvalContext&) = delete;
    CEvalContext& operator=(const CEvalContext&) = delete;

private:
    void Save();

    const char* m_pszSavedNext = nullptr;
    const char* m_pszSavedCursor = nullptr;
    char m_chSavedCurrent = 0;
    int m_nSavedErrorPos = 0;
    int m_nSavedCallDepth = 0; // a top-level context ending inside another gives its depth back
    double m_adSavedArguments[ARGUMENT_COUNT] = {};
};
