#pragma once
// The calculator's settings sequences over the profile store.
//
// One object is one pass over the file: its loads read the file once, its saves are one group
// of the store's writes (BeginWrites), committed by Commit or when the object ends. Loads
// after a save see the save.

#include <memory>
#include <vector>

#include "evaluator/evaluator.h"
#include "settings/profile_store.h"
#include "settings/settings_keys.h"

class CSettingsFile {
public:
    // The counts of the file; the variables and functions are the evaluator's own.
    enum {
        VARIABLE_COUNT = CEvaluator::VARIABLE_COUNT,
        FUNCTION_COUNT = CEvaluator::FUNCTION_COUNT,
        HISTORY_COUNT = SettingsKey::kHistory.nCount, // also the calculator's list
    };

    explicit CSettingsFile(CProfileStore& store) : m_store(store) {}
    ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    void LoadVariables(CEvaluator& evaluator) const;
    void LoadUserFunctions(CEvaluator& evaluator) const;
    std::vector<CString> LoadHistory() const; // up to the first gap
    void SaveHistory(const std::vector<CString>& history);
    void SaveVariables(const CEvaluator& evaluator);
    void SaveUserFunctions(const CEvaluator& evaluator);

    // Window position: each value with its default (the centred coordinate).
    int LoadXPosition(int nDefault) const;
    int LoadYPosition(int nDefault) const;
    void SaveWindowPosition(int nX, int nY);

    // Writes the saves made so far to the file, once; false when they could not be written
    // (the file is then as it was, and standard error says why).
    bool Commit();

    // A stored variable text as a value: the leading decimal number (0 when there is none; a
    // decimal number beyond the range gives the largest finite double with its sign). The texts
    // FormatVariable writes for the values that are not finite give those values again.
    static double ReadVariable(const CString& strText);
    // A variable value as stored: CNumberText::FormatG15, "%.15lG".
    static CString FormatVariable(double dValue);

private:
    const CProfileImage& ForReading() const;
    void Write(const char* pszSection, const CString& strKey, const CString& strValue);

    CProfileStore& m_store;
    mutable std::shared_ptr<const CProfileImage> m_pRead;
    bool m_bSaving = false; // between the first save and Commit
};
