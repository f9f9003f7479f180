// Starts a program once and times it; the display comes from $DISPLAY.
//
//   window_start map TITLE CLASS program [args...]
//     Time from fork until the X server maps a top-level dialog window with that title and
//     that WM_CLASS class (so neither the calculator's icon window nor another program's
//     window counts), and the program's resident memory one second later. The program is
//     then ended. Prints "<milliseconds> <resident kB>".
//
//   window_start wait TITLE CLASS program [args...]
//     Starts the program, waits for that window as above and leaves the program running.
//     Prints its process id.
//
//   window_start close TITLE CLASS SETTLE_MS program [args...]
//     Starts the program, waits for that window as above and SETTLE_MS more (so that nothing
//     of the start is left to run), gives the window the keyboard focus, sends Esc through
//     XTest and times from the key until the program has exited. Prints "<milliseconds>
//     <exit status>".
//
//   window_start exit program [args...]
//     Time from fork until the program has exited. Prints "<milliseconds> <exit status>".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/spawn.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string WindowTitle(Display* pDisplay, Window window)
{
    const Atom utf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    const Atom netName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    std::string strTitle;
    if (XGetWindowProperty(pDisplay, window, netName, 0, 1024, False, utf8, &type, &format, &nItems,
                           &nAfter, &pData) == Success &&
        pData != nullptr) {
        strTitle.assign(reinterpret_cast<char*>(pData), nItems);
        XFree(pData);
    }
    return strTitle;
}

std::string WindowClass(Display* pDisplay, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(pDisplay, window, &hint))
        return "";
    std::string strClass = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return strClass;
}

bool IsDialog(Display* pDisplay, Window window)
{
    const Atom windowType = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(pDisplay, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    bool bDialog = false;
    if (XGetWindowProperty(pDisplay, window, windowType, 0, 16, False, XA_ATOM, &type, &format,
                           &nItems, &nAfter, &pData) == Success &&
        pData != nullptr) {
        const Atom* pAtoms = reinterpret_cast<const Atom*>(pData);
        for (unsigned long i = 0; i < nItems; ++i)
            bDialog = bDialog || pAtoms[i] == dialog;
        XFree(pData);
    }
    return bDialog;
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::atol(strLine.c_str() + 6);
    }
    return -1;
}

// Milliseconds until the window is mapped, or -1 when the program ends or 20 s pass first.
double WaitForWindow(Display* pDisplay, pid_t pid, Clock::time_point start, const char* pszTitle,
                     const char* pszClass, Window* pWindow = nullptr)
{
    const int nFd = ConnectionNumber(pDisplay);
    for (;;) {
        while (XPending(pDisplay)) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            if (event.type != MapNotify)
                continue;
            const Window window = event.xmap.window;
            if (WindowTitle(pDisplay, window) == pszTitle &&
                WindowClass(pDisplay, window) == pszClass && IsDialog(pDisplay, window)) {
                if (pWindow != nullptr)
                    *pWindow = window;
                return MillisecondsSince(start);
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid || MillisecondsSince(start) > 20000)
            return -1;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(nFd, &fds);
        timeval timeout{0, 20000};
        select(nFd + 1, &fds, nullptr, nullptr, &timeout);
    }
}

int TimeWindow(const char* pszTitle, const char* pszClass, bool bKeep, char** argv)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "window_start: no display\n");
        return 2;
    }
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv);
    const double dMilliseconds = WaitForWindow(pDisplay, pid, start, pszTitle, pszClass);
    if (bKeep && dMilliseconds >= 0) {
        XCloseDisplay(pDisplay);
        std::printf("%ld\n", static_cast<long>(pid));
        return 0;
    }
    sleep(1);
    const long nKilobytes = ResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(pDisplay);
    if (dMilliseconds < 0) {
        std::fprintf(stderr, "window_start: no dialog \"%s\" of class %s appeared\n", pszTitle,
                     pszClass);
        return 1;
    }
    std::printf("%.2f %ld\n", dMilliseconds, nKilobytes);
    return 0;
}

int TimeClose(const char* pszTitle, const char* pszClass, int nSettleMilliseconds, char** argv)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    int nEvent, nError, nMajor, nMinor;
    if (pDisplay == nullptr || !XTestQueryExtension(pDisplay, &nEvent, &nError, &nMajor, &nMinor)) {
        std::fprintf(stderr, "window_start: no display with XTest\n");
        return 2;
    }
    const KeyCode escape = XKeysymToKeycode(pDisplay, XK_Escape);
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);
    const pid_t pid = Spawn(argv);
    Window window = 0;
    if (WaitForWindow(pDisplay, pid, Clock::now(), pszTitle, pszClass, &window) < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "window_start: no dialog \"%s\" of class %s appeared\n", pszTitle,
                     pszClass);
        return 1;
    }
    usleep(static_cast<useconds_t>(nSettleMilliseconds) * 1000);
    // No window manager gives the focus: both programs get it the same way, before the clock.
    XSetInputFocus(pDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(pDisplay, False);
    usleep(50000);
    const Clock::time_point start = Clock::now();
    XTestFakeKeyEvent(pDisplay, escape, True, CurrentTime);
    XTestFakeKeyEvent(pDisplay, escape, False, CurrentTime);
    XFlush(pDisplay);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    const double dMilliseconds = MillisecondsSince(start);
    XCloseDisplay(pDisplay);
    std::printf("%.2f %d\n", dMilliseconds, WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1);
    return 0;
}

int TimeExit(char** argv)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(argv);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    const double dMilliseconds = MillisecondsSince(start);
    std::printf("%.2f %d\n", dMilliseconds, WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "map") == 0)
        return TimeWindow(argv[2], argv[3], false, argv + 4);
    if (argc >= 5 && std::strcmp(argv[1], "wait") == 0)
        return TimeWindow(argv[2], argv[3], true, argv + 4);
    if (argc >= 6 && std::strcmp(argv[1], "close") == 0)
        return TimeClose(argv[2], argv[3], std::atoi(argv[4]), argv + 5);
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return TimeExit(argv + 2);
    std::fprintf(stderr, "usage: window_start map|wait TITLE CLASS program [args...]\n"
                         "       window_start close TITLE CLASS SETTLE_MS program [args...]\n"
                         "       window_start exit program [args...]\n");
    return 2;
}
