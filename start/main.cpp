#include "platform/session_signals.h"
#include "start/mirvane_launcher.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // Before anything else: a signal at any moment of the start ends it as the session's end.
    CSessionSignals::Install();
#ifdef M_ARENA_MAX
    // One heap for every thread: each of the toolkit's helper threads would add one of its own.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (std::optional<int> nExitCode = CMirvaneLauncher::PreInitInstance(argc, argv))
        return *nExitCode;
    return CMirvaneLauncher::RunCalculator(argc, argv);
}
