#pragma once
// The settings file, one row a setting: its section, its key, the type of its value, its
// default and its limit. The settings file's sequences and the options dialog, its one reader
// and writer of the option switches, read a setting's row here; nothing else repeats a key, a
// default or a limit.

#include <cstdio>
#include <string>

#include "evaluator/evaluator.h"
#include "settings/profile_image.h"

namespace SettingsKey {

enum class Type {
    Position, // a signed integer; no default of its own: the caller's, the centred place
    Switch,   // an integer, any non-zero value meaning on
    Number,   // a double as CSettingsFile::FormatVariable writes it
    Text,     // a text, kept whole by CSettingsFile's quoting
};

struct SRow {
    const char* pszSection;
    const char* pszKey; // for a list, a format of the entry's number
    Type type;
    const char* pszDefault; // the text that a missing key stands for (Number, Text)
    int nDefault;           // the value that a missing key stands for (Switch)
    int nFirst;             // for a list, the number of its first entry
    int nCount;             // entries: 1, or the length of the list
    // Characters the field that edits it lets the user type (0: no field types it). It binds
    // typing only: a longer stored text is shown whole and kept.
    int nEditLimit;
    int nMaxChars; // a text comes back with at most nMaxChars - 1 characters

    // The key of entry i (from 0) of the row.
    std::string Key(int i = 0) const
    {
        char szKey[32];
        std::snprintf(szKey, sizeof szKey, pszKey, nFirst + i);
        return szKey;
    }
};

inline constexpr int kTextChars = CProfileImage::MAX_TEXT_CHARS;
inline constexpr int kVariables = CEvaluator::VARIABLE_COUNT;
inline constexpr int kFunctions = CEvaluator::FUNCTION_COUNT;

// The history ends at its first empty entry; its length is also that of the calculator's list,
// whose expression field types its entries. The variables' keys are the letters A-Z. Columns:
// text and value are the defaults, typed the edit limit, buffer the read limit (see SRow).
// clang-format off
//                                     section            key                type            text  value  first  count       typed  buffer
inline constexpr SRow kXPosition    = {"Window Position", "X Position",      Type::Position, "",   0,     0,     1,          0,     kTextChars};
inline constexpr SRow kYPosition    = {"Window Position", "Y Position",      Type::Position, "",   0,     0,     1,          0,     kTextChars};
inline constexpr SRow kHistory      = {"Input History",   "History%d",       Type::Text,     "",   0,     0,     20,         255,   kTextChars};
inline constexpr SRow kVariable     = {"Variable",        "%c",              Type::Number,   "0",  0,     'A',   kVariables, 31,    kTextChars};
inline constexpr SRow kFunctionName = {"User Function",   "Name%d",          Type::Text,     "",   0,     1,     kFunctions, 31,    kTextChars};
inline constexpr SRow kFunctionExpr = {"User Function",   "Expr%d",          Type::Text,     "",   0,     1,     kFunctions, 255,   kTextChars};
inline constexpr SRow kResident     = {"Option",          "Resident",        Type::Switch,   "",   0,     0,     1,          0,     kTextChars};
inline constexpr SRow kTopMost      = {"Option",          "Top Most Window", Type::Switch,   "",   0,     0,     1,          0,     kTextChars};
inline constexpr SRow kAutoCopy     = {"Option",          "Auto Copy",       Type::Switch,   "",   0,     0,     1,          0,     kTextChars};
// clang-format on

// The whole file.
inline constexpr const SRow* kRows[] = {&kXPosition, &kYPosition,    &kHistory,
                                        &kVariable,  &kFunctionName, &kFunctionExpr,
                                        &kResident,  &kTopMost,      &kAutoCopy};

} // namespace SettingsKey
