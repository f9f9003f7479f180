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

    // Section "Option": "Resident", "Top Most Window", "Auto Copy", read and written in this
    // order; any stored value other than 0 is on, and each is written as 0 or 1.
    void LoadOptions(bool& bResident, bool& bTopMost, bool& bAutoCopy) const;
    void SaveOptions(bool bResident, bool bTopMost, bool bAutoCopy);

    // A stored variable text as a value: the leading decimal number (0 when there is none).
    // "INF" and "-INF", as non-finite values are stored, give the largest finite double with
    // that sign; "NAN" gives 0.
    static double ReadVariable(const CString& strText);
    // A variable value as stored: "%.15lG"; non-finite values as "INF", "-INF" or "NAN".
    static CString FormatVariable(double dValue);

private:
    CProfileStore& m_store;
};
