#pragma once
// The end of the desktop session by a signal (SIGTERM, SIGHUP, SIGINT), heard from the first
// moment of the program on: the handler only notes the signal and writes it into a pipe, which
// the window library's event loop reads once it runs, so that a signal that comes while the
// program starts is kept for it rather than ending it the default way. Plain C++.

class CSessionSignals {
public:
    // Installs the handlers and makes the pipe, once; main calls it before anything else.
    static void Install();
    // The end to read the signals' bytes from, -1 when no pipe could be made.
    static int GetReadFd();
    // TRUE once one of the signals has come.
    static bool HasCome();

private:
    static void OnSignal(int nSignal);
};
