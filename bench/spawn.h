// Shared by the window benchmarks: the program under test started from a fork, so that its
// time counts from the fork as the user's launcher would start it.
#pragma once

#include <sys/types.h>
#include <unistd.h>

// Runs argv[0] (searched on PATH) with argv in a child; its pid, or -1 when none was made.
inline pid_t Spawn(char** argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}
