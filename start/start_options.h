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
