#pragma once
// The calculator's settings sequences over the profile store.

#include <vector>

#include "evaluator/evaluator.h"
#include "shell/platform/profile_store.h"

class CSettingsFile {
public:
    explicit CSettingsFile(CProfileStore& store) : m_store(store) {}

    void LoadVariables(CEvaluator& evaluator) const;     // section "Variable", A-Z
    void LoadUserFunctions(CEvaluator& evaluator) const; // section "User Function", 1-5
    std::vector<CString> LoadHistory() const;            // up to the first gap, at most 20
    void SaveHistory(const std::vector<CString>& history);
    void SaveVariables(const CEvaluator& evaluator);
    void SaveUserFunctions(const CEvaluator& evaluator);

    // Window position: each value with its default (the centred coordinate).
    int LoadXPosition(int nDefault) const;
    int LoadYPosition(int nDefault) const;
    void SaveWindowPosition(int nX, int nY);

private:
    CProfileStore& m_store;
};
