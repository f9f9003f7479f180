/*
 * Reads the command line into one action and builds the help text from the same option table that
 * Parse searches. An option therefore becomes known and documented by one row. Parse stores either
 * the action or the reason for refusal in the object, while the usage text and the version line
 * need no object.
 */
#include "start/start_options.h"

#include <cstring>

#include "resources/version.h"

namespace {

struct OptionName {
    const char* pszName;
    CStartOptions::Action action;
    const char* pszHelp; // nullptr: another name of the option before
};

const OptionName kOptions[] = {
    {"--about", CStartOptions::ABOUT, "ask the running copy to show its About box"},
    {"--quit", CStartOptions::QUIT, "ask the running copy to end, saving its settings"},
    {"--help", CStartOptions::HELP, "show this text"},
    {"-h", CStartOptions::HELP, nullptr},
    {"--version", CStartOptions::VERSION, "show the version"},
};

std::string MakeUsage()
{
    std::string str =
        "usage: mirvane [--about | --quit | --help | --version]\n"
        "\n"
        "Without an option, starts the calculator. When it runs already, the running\n"
        "copy opens its calculator window or brings it to the front.\n"
        "One option at most; no other arguments.\n"
        "\n";
    for (const OptionName& option : kOptions) {
        if (option.pszHelp == nullptr)
            continue;
        std::string strName = option.pszName;
        // Pads the name to 11 columns so that the help texts line up: --about has 7 characters and
        // gets 4 spaces, --version has 9 and gets 2. A name longer than 11 would make the unsigned
        // count wrap round, and the string constructor would throw.
        str += "  " + strName + std::string(11 - strName.size(), ' ') + option.pszHelp + "\n";
    }
    str += "\n"
           "While a dialog of the running copy is open, --about brings that dialog to the front\n"
           "and --quit cancels it and ends the program, saving its settings.\n"
           "\n";
    return str;
}

} // namespace

bool CStartOptions::Parse(int argc, const char* const argv[])
{
    m_action = START;
    m_strError.clear();
    if (argc <= 1)
        return true;
    if (argc > 2) {
        m_strError = std::string("one option at most, not '") + argv[2] + "' too";
        return false;
    }
    for (const OptionName& option : kOptions) {
        if (std::strcmp(argv[1], option.pszName) == 0) {
            m_action = option.action;
            return true;
        }
    }
    m_strError = std::string("unknown option '") + argv[1] + "'";
    return false;
}

const std::string& CStartOptions::Usage()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string strUsage = MakeUsage();
    return strUsage;
}

std::string CStartOptions::VersionLine()
{
    return std::string("mirvane ") + MIRVANE_VERSION;
}
