#include "platform/qt/display_loss.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform_internal {

namespace {

// How Qt 6.4 to 6.8 begin the message before their exit (the xcb plugin on its main thread,
// the Wayland one on its main thread and on its reading thread at once).
const char* const kLossPrefixes[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

// Another thread that heard it waits this long for the main thread to end the process.
constexpr auto kMainThreadWait = std::chrono::seconds(10);

std::function<void()> g_onLost;
QtMessageHandler g_pPrevious = nullptr;
std::atomic<bool> g_bLost{false};
int g_wakeFds[2] = {-1, -1}; // from another thread to the main one

bool IsLossMessage(const QString& strMessage)
{
    for (const char* pszPrefix : kLossPrefixes) {
        if (strMessage.startsWith(QLatin1String(pszPrefix)))
            return true;
    }
    return false;
}

bool OnMainThread()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp != nullptr && QThread::currentThread() == pApp->thread();
}

// Once only, whichever thread heard it first; a nested report (Qt again, while the session
// ends) goes back to Qt.
void EndOnMainThread()
{
    bool bExpected = false;
    if (g_bLost.compare_exchange_strong(bExpected, true) && g_onLost)
        g_onLost();
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (!IsLossMessage(strMessage)) {
        if (g_pPrevious != nullptr)
            g_pPrevious(type, context, strMessage);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, strMessage)));
        return;
    }
    if (OnMainThread()) {
        EndOnMainThread();
        return;
    }
    // Qt ends the process as soon as this returns: the main thread gets its time first.
    char ch = 1;
    ssize_t nWritten = write(g_wakeFds[0], &ch, 1);
    (void)nWritten;
    std::this_thread::sleep_for(kMainThreadWait);
}

} // namespace

void WatchForDisplayLoss(std::function<void()> onLost)
{
    g_onLost = std::move(onLost);
    if (g_wakeFds[0] < 0 &&
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wakeFds) == 0) {
        auto* pNotifier =
            new QSocketNotifier(g_wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier,
                         []() { EndOnMainThread(); });
    }
    QtMessageHandler pPrevious = qInstallMessageHandler(OnMessage);
    if (pPrevious != OnMessage)
        g_pPrevious = pPrevious;
}

} // namespace platform_internal
