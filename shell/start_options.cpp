/*
 * Turns the program's arguments into one action or a one-line error, by exact comparison with a
 * small table. Parse leaves its result in the object, to be fetched with GetAction or GetError
 * after it returns. The usage text and the version line are static and need no parsed object.
 */
#include "shell/start_options.h"

#include <cstring>

#include "resources/version.h"

namespace {

struct OptionName {
    const char* pszName;
    CStartOptions::Action action;
};

const OptionName kOptions[] = {
    {"--about", CStartOptions::ABOUT},     {"--quit", CStartOptions::QUIT},
    {"--help", CStartOptions::HELP},       {"-h", CStartOptions::HELP},
    {"--version", CStartOptions::VERSION},
};

// A fixed text kept apart from kOptions, so a new option has to be written in both places. The
// short name -h is accepted by Parse but not listed here.
const char kUsage[] =
    "usage: mirvane [--about | --quit | --help | --version]\n"
    "\n"
    "Without an option, starts the calculator. When it runs already, the running copy\n"
    "opens its calculator window or brings it to the front, and this one ends with 255.\n"
    "\n"
    "  --about    ask the running copy to show its About box\n"
    "  --quit     ask the running copy to end, saving its settings\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "While a dialog of the running copy is open, --about brings that dialog to the front\n"
    "and --quit cancels it and ends the program, saving its settings.\n"
    "\n";

} // namespace

bool CStartOptions::Parse(int argc, const char* const argv[])
{
    // Both results start afresh, so a second Parse on the same object carries nothing over from
    // the first.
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

const char* CStartOptions::Usage()
{
    return kUsage;
}

std::string CStartOptions::VersionLine()
{
    return std::string("mirvane ") + MIRVANE_VERSION;
}
