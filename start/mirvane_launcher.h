#pragma once
// The program before the toolkit: it reads the command line, takes the single-copy lock and,
// when a copy runs already, passes the request on to that one and ends. Only a copy that
// holds the lock loads the calculator's window library (lib/mirvane/ beside the program's
// folder) and goes on there, in the same process, so the lock stays held. Plain C++: a
// refused copy never maps a Qt library.
//
// Every way the program ends before its window is one row of a table: its exit status, what
// --help says of it, and the line it writes on standard error.

#include <optional>
#include <string>

#include "platform/afx_types.h"

class CMirvaneLauncher {
public:
    // The ways of ending, each with its own exit status.
    enum Outcome {
        DONE,             // 0
        NOT_TAKEN,        // 1: --about or --quit, and nobody took it
        USAGE,            // 2
        LOCK_UNUSABLE,    // 3
        SOCKET_TAKEN,     // 4
        GUARD_UNUSABLE,   // 5
        LIBRARY_UNUSABLE, // 6
        NO_DISPLAY,       // 7
        NO_ANSWER,        // 8: a copy runs and does not answer
        DISPLAY_LOST,     // 9: ended by the window library when its display went away
        ANOTHER_COPY,     // 255
    };
    static int GetStatus(Outcome outcome);
    // The exit statuses as --help lists them, one line each, the number first.
    static std::string StatusList();

    // The exit code when this copy is done without a window; nothing when it holds the lock
    // and is to start the calculator.
    static std::optional<int> PreInitInstance(int argc, char** argv);
    // Loads the window library and runs the calculator in it.
    static int RunCalculator(int argc, char** argv);
    // Where the window library of the program at strExePath lives: never a folder that the
    // environment or the current folder chooses.
    static std::string GetLibraryPath(const std::string& strExePath);
    // "" when the file at strPath is a whole shared library of this machine's kind, else why
    // not: loading a truncated one would end the process with a bus error.
    static std::string CheckLibrary(const std::string& strPath);
    // "" when a display can be opened, else why not (which were tried); *pstrPlatform gets
    // the platform plugin that would open it.
    static std::string CheckDisplay(std::string* pstrPlatform = nullptr);

    // The session bus to name for the toolkit, or "" to leave it as the environment says.
    // Without an address the D-Bus library looks for the bus at $XDG_RUNTIME_DIR/bus, and
    // failing that forks the whole process to run dbus-launch, which starts a bus for the
    // display. Where no dbus-launch is installed that fork can find nothing: the address of
    // the standard place says the same (no bus now, the one there should it start) without it.
    static std::string GetSessionBusAddress();

    // The entry of the window library.
    static constexpr char ENTRY_NAME[] = "MirvaneRunCalculator";
    // Where the D-Bus library runs dbus-launch from before it searches PATH.
    static constexpr char DBUS_LAUNCH_PATH[] = "/usr/bin/dbus-launch";

private:
    static std::optional<int> StartOrRestore();
    static int AskRunningCopy(UINT nCommand);
    static int NoAnswer(const std::string& strFile);
    static void SayIfElsewhere(const std::string& strWhere, const char* pszDone);
    static int Refused();
    static int Fail(Outcome outcome, const std::string& strWhy);
};
