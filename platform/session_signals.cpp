#include "platform/session_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

int g_fds[2] = {-1, -1}; // written by the handler, read by the event loop
volatile sig_atomic_t g_bCome = 0;

} // namespace

void CSessionSignals::OnSignal(int nSignal)
{
    int nSavedErrno = errno;
    g_bCome = 1;
    char ch = static_cast<char>(nSignal);
    ssize_t nWritten = write(g_fds[0], &ch, 1);
    (void)nWritten; // a full pipe already holds a pending end
    errno = nSavedErrno;
}

void CSessionSignals::Install()
{
    static bool bInstalled = false;
    if (bInstalled)
        return;
    bInstalled = true;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        g_fds[0] = g_fds[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr); // Ctrl+C in the terminal that started the program
}

int CSessionSignals::GetReadFd()
{
    return g_fds[1];
}

bool CSessionSignals::HasCome()
{
    return g_bCome != 0;
}
