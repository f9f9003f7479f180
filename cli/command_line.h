#pragma once
// The arguments of mirvane-calc:
//   [--angle deg|rad|gra] [--base 2|8|10|16|60] [--define NAME=EXPR]... [--settings FILE]
//   [EXPR...], or --help, or --version
// Options may stand anywhere; a value follows its option as the next argument or after "="
// (--base=16); "--" ends the options, so that an expression may begin with "--".

#include <string>
#include <utility>
#include <vector>

#include "evaluator/evaluator.h"
#include "presentation/number_text.h"

class CCommandLine {
public:
    enum { MAX_DEFINES = CEvaluator::FUNCTION_COUNT }; // one user-defined function slot each
    // The exit statuses; the usage text lists them with their meanings.
    enum ExitCode { EXIT_ALL_SUCCEEDED = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2 };

    // False on a usage error, with the reason in GetError().
    bool Parse(int argc, const char* const argv[]);

    bool WantsHelp() const { return m_bHelp; }
    bool WantsVersion() const { return m_bVersion; }
    int GetAngle() const { return m_nAngle; } // 0 DEG, 1 RAD, 2 GRA
    int GetBase() const { return m_nBase; }   // CNumberText::BASE_*
    // Name and body of each --define, in the order given.
    const std::vector<std::pair<std::string, std::string>>& GetDefines() const
    {
        return m_aDefines;
    }
    bool HasSettings() const { return !m_strSettings.empty(); }
    const std::string& GetSettings() const { return m_strSettings; }
    // None: the expressions are the lines of standard input.
    const std::vector<std::string>& GetExpressions() const { return m_astrExpressions; }
    const std::string& GetError() const { return m_strError; }

    static const char* Usage();
    // What follows the reason of a usage error on standard error.
    static const char* UsageHint();

private:
    bool ParseOption(const std::string& strName, const std::string& strValue);
    bool SetAngle(const std::string& strValue);
    bool SetBase(const std::string& strValue);
    bool AddDefine(const std::string& strValue);
    bool Fail(const std::string& strError);

    bool m_bHelp = false;
    bool m_bVersion = false;
    int m_nAngle = 0;
    int m_nBase = CNumberText::BASE_DEC;
    std::vector<std::pair<std::string, std::string>> m_aDefines;
    std::string m_strSettings;
    std::vector<std::string> m_astrExpressions;
    std::string m_strError;
};
