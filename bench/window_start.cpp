// Starts a program and reports how long it took until a top-level window with the given
// name was mapped, and the program's resident memory a second later.
//
//   window_start NAME MIN_WIDTH program [args...]
//
// Prints "<milliseconds> <resident kB>". The display comes from $DISPLAY.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string WindowName(Display* pDisplay, Window window)
{
    Atom utf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    Atom netName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long nItems, nAfter;
    unsigned char* pData = nullptr;
    std::string strName;
    if (XGetWindowProperty(pDisplay, window, netName, 0, 1024, False, utf8, &type, &format,
                           &nItems, &nAfter, &pData) == Success && pData != nullptr) {
        strName.assign(reinterpret_cast<char*>(pData), nItems);
        XFree(pData);
    }
    return strName;
}

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::atol(strLine.c_str() + 6);
    return -1;
}

bool IsTarget(Display* pDisplay, Window window, const char* pszName, int nMinWidth)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes))
        return false;
    return attributes.width >= nMinWidth && WindowName(pDisplay, window) == pszName;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_start NAME MIN_WIDTH program [args...]\n");
        return 2;
    }
    const char* pszName = argv[1];
    const int nMinWidth = std::atoi(argv[2]);
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "window_start: no display\n");
        return 2;
    }
    XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
    XSync(pDisplay, False);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double dMilliseconds = -1;
    const int nFd = ConnectionNumber(pDisplay);
    while (dMilliseconds < 0) {
        while (XPending(pDisplay)) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            if (event.type == MapNotify && IsTarget(pDisplay, event.xmap.window, pszName, nMinWidth))
                dMilliseconds = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start).count();
        }
        if (dMilliseconds >= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(nFd, &fds);
        timeval timeout{0, 20000};
        select(nFd + 1, &fds, nullptr, nullptr, &timeout);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
            break;
    }
    sleep(1);
    const long nKilobytes = ResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(pDisplay);
    if (dMilliseconds < 0) {
        std::fprintf(stderr, "window_start: no window named %s appeared\n", pszName);
        return 1;
    }
    std::printf("%.1f %ld\n", dMilliseconds, nKilobytes);
    return 0;
}
