#pragma once
// The program before the toolkit: it reads the command line, takes the single-copy lock and,
// when a copy runs already, passes the request on to that one and ends. Only a copy that
// holds the lock loads the calculator's window library (lib/mirvane/ beside the program's
// folder) and goes on there, in the same process, so the lock stays held. Plain C++: a
// refused copy never maps a Qt library.

#include <optional>
#include <string>

#include "shell/platform/afx_types.h"

class CMirvaneLauncher {
public:
    // The exit code when this copy is done without a window; nothing when it holds the lock
    // and is to start the calculator.
    static std::optional<int> PreInitInstance(int argc, char** argv);
    // Loads the window library and runs the calculator in it.
    static int RunCalculator(int argc, char** argv);
    // Where the window library of the program at strExePath lives: never a folder that the
    // environment or the current folder chooses.
    static std::string GetLibraryPath(const std::string& strExePath);

    // The entry of the window library.
    static constexpr char ENTRY_NAME[] = "MirvaneRunCalculator";

private:
    static std::optional<int> StartOrRestore();
    static int AskRunningCopy(UINT nCommand);
};
