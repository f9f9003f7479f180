#pragma once
// What the command line of mirvane asks for. Plain C++: it is read before the display is
// opened.
//   mirvane            start, or bring the running copy's calculator up
//   mirvane --about    ask the running copy for its About box
//   mirvane --quit     ask the running copy to end, as its icon's Close does
//   mirvane --help     the usage text
//   mirvane --version  the version

#include <string>

class CStartOptions {
public:
    enum Action { START, ABOUT, QUIT, HELP, VERSION };

    // The program's exit statuses: one table, which the usage text, the manual page, the
    // help and the README repeat; the usage text lists them with their meanings.
    enum ExitCode {
        EXIT_DONE = 0,
        EXIT_NOT_RUNNING = 1,
        EXIT_USAGE = 2,
        EXIT_LOCK = 3,
        EXIT_CHANNEL = 4,
        EXIT_SETTINGS_LOCK = 5,
        EXIT_LIBRARY = 6,
        EXIT_DISPLAY = 7,
        EXIT_ANOTHER_COPY = 255, // main returns -1
    };

    // False on a usage error, with the one-line reason in GetError().
    bool Parse(int argc, const char* const argv[]);

    Action GetAction() const { return m_action; }
    const std::string& GetError() const { return m_strError; }

    static const std::string& Usage();
    static std::string VersionLine();

private:
    Action m_action = START;
    std::string m_strError;
};
