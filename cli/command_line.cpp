/*
 * Turns the argument vector into the values that the caller reads through the getters. Parse walks
 * the arguments once and sorts them into expressions, flags and options with a value; ParseOption
 * hands each of the last to the setter that checks and stores it. A failing check ends in Fail,
 * whose false travels back through Parse, so the first error stops the walk and is the one
 * reported. Values stored before the error stay set, so the getters are meaningful only after
 * Parse has returned true.
 */
#include "cli/command_line.h"

namespace {

struct NamedValue {
    const char* pszName;
    int nValue;
};

// The numbers are the codes that GetAngle returns; the names match exactly, so "DEG" is refused.
const NamedValue kAngles[] = {{"deg", 0}, {"rad", 1}, {"gra", 2}};
// The base as a number.
const NamedValue kBases[] = {{"2", CNumberText::BASE_BIN},
                             {"8", CNumberText::BASE_OCT},
                             {"16", CNumberText::BASE_HEX},
                             {"10", CNumberText::BASE_DEC},
                             {"60", CNumberText::BASE_SEXAGESIMAL}};

// A name that does not begin as a call does can never be called.
bool IsCallableName(const std::string& strName)
{
    // Asking the evaluator itself keeps this check in step with what it recognises as a call.
    return CEvaluator::BeginsUserCall(strName.c_str());
}

// An option that takes a value must be listed here as well as in ParseOption; otherwise its
// separate form, "--base 16", would arrive there with an empty value.
bool TakesValue(const std::string& strName)
{
    return strName == "--angle" || strName == "--base" || strName == "--define" ||
           strName == "--settings";
}

} // namespace

// MAX_DEFINES follows the evaluator's slot count, so a change there stops the build until the text
// below is adapted.
static_assert(CCommandLine::MAX_DEFINES == 5, "the usage text says slots 1 to 5");
static_assert(CCommandLine::EXIT_ALL_SUCCEEDED == 0 && CCommandLine::EXIT_SOME_FAILED == 1 &&
                  CCommandLine::EXIT_USAGE == 2,
              "the usage text lists the exit statuses");

const char* CCommandLine::Usage()
{
    return "usage: mirvane-calc [--angle deg|rad|gra] [--base 2|8|10|16|60]\n"
           "                    [--define NAME=EXPR]... [--settings FILE] [EXPR...]\n"
           "       mirvane-calc --help | --version\n"
           "Evaluates each EXPR, or else each line of standard input, and prints one line\n"
           "per expression: the result, or the error message, a tab and the byte offset.\n"
           "\n"
           "  --angle     angle unit of the trigonometric functions (default deg)\n"
           "  --base      base of the results; 60 is degrees'minutes\"seconds (default 10)\n"
           "  --define    user-defined function, slots 1 to 5 in the order given\n"
           "  --settings  read the variables and user-defined functions from FILE\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Options may stand anywhere. A value follows its option as the next argument\n"
           "or after '=' (--base=16). '--' ends the options, so that an expression may\n"
           "begin with '--' (mirvane-calc -- --1). A line of standard input is one\n"
           "expression; a CR at its end is dropped.\n"
           "\n"
           "Exit status:\n"
           "  0    every expression succeeded\n"
           "  1    an expression failed, or the results could not be written\n"
           "  2    a usage error\n";
}

const char* CCommandLine::UsageHint()
{
    return "Try 'mirvane-calc --help' for more information.\n";
}

// Starts at 1 because argv[0] is the program. --help and --version only set a flag, so a bad
// option after them still makes the parse fail.
bool CCommandLine::Parse(int argc, const char* const argv[])
{
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        std::string strArg = argv[i];
        // Two dashes make an option, so "-1" and an empty argument are expressions. After "--"
        // everything is one, even a second "--".
        if (!bOptions || strArg.compare(0, 2, "--") != 0) {
            m_astrExpressions.push_back(strArg);
            continue;
        }
        if (strArg == "--") {
            bOptions = false;
            continue;
        }
        if (strArg == "--help") {
            m_bHelp = true;
            continue;
        }
        if (strArg == "--version") {
            m_bVersion = true;
            continue;
        }
        std::string strName = strArg;
        std::string strValue;
        std::string::size_type nEqual = strArg.find('=');
        // Only the first '=' separates: "--define=fna=1+2" gives the name "--define" and the value
        // "fna=1+2", which AddDefine splits again. "--help=x" also comes here and ends as an
        // unknown option.
        if (nEqual != std::string::npos) {
            strName = strArg.substr(0, nEqual);
            strValue = strArg.substr(nEqual + 1);
        } else if (TakesValue(strName)) {
            if (i + 1 >= argc)
                return Fail(strName + " needs a value");
            // The next argument is taken whatever it looks like, so "--angle --help" fails on the
            // value "--help" instead of showing the help.
            strValue = argv[++i];
        }
        if (!ParseOption(strName, strValue))
            return false;
    }
    return true;
}

bool CCommandLine::ParseOption(const std::string& strName, const std::string& strValue)
{
    if (strName == "--angle")
        return SetAngle(strValue);
    if (strName == "--base")
        return SetBase(strValue);
    if (strName == "--define")
        return AddDefine(strValue);
    if (strName == "--settings") {
        // An empty name is refused because HasSettings takes an empty string to mean that the
        // option was not given.
        if (strValue.empty())
            return Fail("--settings needs a file name");
        m_strSettings = strValue;
        return true;
    }
    return Fail("unknown option " + strName);
}

// A repeated option overwrites the earlier value, so the last one counts; the same holds for
// SetBase.
bool CCommandLine::SetAngle(const std::string& strValue)
{
    for (const NamedValue& angle : kAngles) {
        if (strValue == angle.pszName) {
            m_nAngle = angle.nValue;
            return true;
        }
    }
    return Fail("--angle must be deg, rad or gra, not '" + strValue + "'");
}

bool CCommandLine::SetBase(const std::string& strValue)
{
    for (const NamedValue& base : kBases) {
        if (strValue == base.pszName) {
            m_nBase = base.nValue;
            return true;
        }
    }
    return Fail("--base must be 2, 8, 10, 16 or 60, not '" + strValue + "'");
}

bool CCommandLine::AddDefine(const std::string& strValue)
{
    std::string::size_type nEqual = strValue.find('=');
    if (nEqual == std::string::npos)
        return Fail("--define needs NAME=EXPR, not '" + strValue + "'");
    // Tested before the append: with five stored, the sixth is refused. The position in the list
    // becomes the slot number, so the order must be kept.
    if (m_aDefines.size() >= MAX_DEFINES)
        return Fail("at most " + std::to_string(MAX_DEFINES) + " --define options");
    std::string strName = strValue.substr(0, nEqual);
    if (!IsCallableName(strName))
        return Fail("--define: '" + strName +
                    "' can never be called: a function name begins with fn");
    // The body may be empty or hold further '=' signs; it is stored unchecked here.
    m_aDefines.emplace_back(strName, strValue.substr(nEqual + 1));
    return true;
}

// Returns false in every case, so that a caller can record the reason and leave in one statement.
bool CCommandLine::Fail(const std::string& strError)
{
    m_strError = strError;
    return false;
}
