#pragma once
// The sections and keys of the settings file, in one place: the settings file's sequences and
// the options dialog, its one reader and writer of the option switches, both take them here.

namespace SettingsKey {

inline constexpr const char kWindowSection[] = "Window Position";
inline constexpr const char kXPosition[] = "X Position";
inline constexpr const char kYPosition[] = "Y Position";

inline constexpr const char kHistorySection[] = "Input History";
inline constexpr const char kHistoryFormat[] = "History%d"; // from 0

inline constexpr const char kVariableSection[] = "Variable"; // the keys are the letters A-Z

inline constexpr const char kFunctionSection[] = "User Function";
inline constexpr const char kFunctionNameFormat[] = "Name%d"; // from 1
inline constexpr const char kFunctionExprFormat[] = "Expr%d"; // from 1

inline constexpr const char kOptionSection[] = "Option";
inline constexpr const char kResident[] = "Resident";
inline constexpr const char kTopMost[] = "Top Most Window";
inline constexpr const char kAutoCopy[] = "Auto Copy";

} // namespace SettingsKey
