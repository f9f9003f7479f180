/*
 * Takes one-line requests from other processes over a Unix-domain stream socket and answers each
 * with TAKEN or IGNORED. Listen binds the socket and hands it to a Listener, whose notifier runs
 * Accept; Serve then gives each connection a notifier and a timer of its own. Everything after
 * Listen runs from Qt's event loop, the request handler included, so a slow handler holds up that
 * loop. Destroying the Listener ends the open connections, closes the socket and removes its file
 * if it is still the same one.
 */
#include "shell/platform/request_channel.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Compared after each read that has not yet brought a line end.
constexpr size_t kMaxRequest = 1200; // a request line, tokens included

} // namespace

// One accepted connection: a line in, a line out, then closed.
struct CRequestChannelConnection {
    int fd = -1;
    std::string strBuffer;
    ~CRequestChannelConnection()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct CRequestChannel::Listener {
    int fd = -1;
    std::string strPath;
    dev_t nDevice = 0;
    ino_t nInode = 0;
    Handler onRequest;
    QObject owner; // parent of the notifiers and timers

    ~Listener()
    {
        // The notifiers go first: they hold the connections, which close their sockets.
        qDeleteAll(owner.children());
        if (fd < 0)
            return;
        close(fd);
        // Removed only while it is still ours: a later holder may have made its own.
        struct stat st;
        if (lstat(strPath.c_str(), &st) == 0 && st.st_dev == nDevice && st.st_ino == nInode)
            unlink(strPath.c_str());
    }

    static std::string NoneToEmpty(const std::string& str)
    {
        // A malformed token is dropped like the placeholder; it does not make the whole request
        // fail.
        return str == NONE || !IsToken(str) ? std::string() : str;
    }

    static bool ParseRequest(const std::string& strLine, Request& request)
    {
        std::istringstream in(strLine);
        std::string strMagic, strCommand, strToken, strStartup, strRest;
        // Exactly four fields are accepted: a missing one or a fifth one fails the request.
        if (!(in >> strMagic >> strCommand >> strToken >> strStartup) || (in >> strRest) ||
            strMagic != MAGIC)
            return false;
        // Digits only, since strtoul would also take a sign, and at most five, so it cannot
        // overflow. 65535 passes; 70000 passes here but fails the range check below.
        if (strCommand.empty() || strCommand.size() > 5 ||
            strCommand.find_first_not_of("0123456789") != std::string::npos)
            return false;
        unsigned long nCommand = std::strtoul(strCommand.c_str(), nullptr, 10);
        if (nCommand > 0xFFFF)
            return false;
        request.nCommand = static_cast<UINT>(nCommand);
        request.strActivationToken = NoneToEmpty(strToken);
        request.strStartupId = NoneToEmpty(strStartup);
        return true;
    }

    void Accept()
    {
        // Takes every waiting connection in one go; the socket is non-blocking, so accept4 ends
        // the loop with an error once none is left.
        for (;;) {
            int fdClient = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fdClient < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (!SameUser(fdClient)) {
                close(fdClient);
                continue;
            }
            Serve(fdClient);
        }
    }

    void Serve(int fdClient)
    {
        auto* pNotifier = new QSocketNotifier(fdClient, QSocketNotifier::Read, &owner);
        // As a child of the notifier the timer dies with it, and so do the connected lambdas that
        // share the connection.
        auto* pTimer = new QTimer(pNotifier);
        auto pConnection = std::make_shared<CRequestChannelConnection>();
        pConnection->fd = fdClient;
        // The notifier is disabled before the close, so it never watches a descriptor number the
        // system may have reused. Setting fd to -1 keeps the connection's destructor from closing
        // it again, and deleteLater is needed because this can run inside the notifier's own
        // signal.
        auto finish = [pNotifier, pConnection]() {
            pNotifier->setEnabled(false);
            if (pConnection->fd >= 0)
                close(pConnection->fd);
            pConnection->fd = -1;
            pNotifier->deleteLater();
        };
        // A sender that says nothing is let go.
        pTimer->setSingleShot(true);
        QObject::connect(pTimer, &QTimer::timeout, pNotifier, finish);
        // Not restarted by partial data: the whole line must arrive within this time.
        pTimer->start(ANSWER_TIMEOUT_MS);
        QObject::connect(
            pNotifier, &QSocketNotifier::activated, pNotifier, [this, pConnection, finish]() {
                if (pConnection->fd < 0)
                    return;
                char buffer[256];
                ssize_t n = read(pConnection->fd, buffer, sizeof buffer);
                if (n < 0 && (errno == EINTR || errno == EAGAIN))
                    return;
                if (n <= 0) {
                    finish();
                    return;
                }
                pConnection->strBuffer.append(buffer, static_cast<size_t>(n));
                // A line may come in several pieces, so they are gathered until a line feed is
                // found; anything after it is ignored.
                std::string::size_type nEnd = pConnection->strBuffer.find('\n');
                if (nEnd == std::string::npos) {
                    if (pConnection->strBuffer.size() > kMaxRequest)
                        finish();
                    return;
                }
                Request request;
                // The handler runs only for a well-formed request; a malformed line, a missing
                // handler and a refusal all get the same answer.
                bool bTaken = ParseRequest(pConnection->strBuffer.substr(0, nEnd), request) &&
                              onRequest && onRequest(request);
                const char* pszAnswer = bTaken ? TAKEN : IGNORED;
                ssize_t nWritten =
                    send(pConnection->fd, pszAnswer, std::strlen(pszAnswer), MSG_NOSIGNAL);
                (void)nWritten; // a sender that went away needs no answer
                finish();
            });
    }
};

CRequestChannel::CRequestChannel() = default;

CRequestChannel::~CRequestChannel() = default;

BOOL CRequestChannel::Listen(const char* lpszClassName, Handler onRequest)
{
    // The former listener goes first, so its socket file is removed before the path is examined.
    // If a later step fails, the channel is left not listening.
    m_pListener.reset();
    auto pListener = std::make_unique<Listener>();
    pListener->strPath = GetSocketPath(lpszClassName);
    pListener->onRequest = std::move(onRequest);
    sockaddr_un address;
    if (!MakeAddress(pListener->strPath, address))
        return FALSE;
    // What a dead holder left is replaced; anything that is not our own socket is left alone.
    struct stat st;
    if (lstat(pListener->strPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
            return FALSE;
        // bind fails on a path that already exists, even when nobody listens there.
        unlink(pListener->strPath.c_str());
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FALSE;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return FALSE;
    }
    // Until this point fd is -1, so the destructor of a failed attempt leaves the path alone.
    pListener->fd = fd;
    chmod(pListener->strPath.c_str(), 0600);
    if (lstat(pListener->strPath.c_str(), &st) == 0) {
        pListener->nDevice = st.st_dev;
        pListener->nInode = st.st_ino;
    }
    // Moving the unique_ptr does not move the Listener, so this pointer stays good; the notifier
    // that uses it is deleted in the Listener's destructor.
    Listener* pRaw = pListener.get();
    auto* pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, &pListener->owner);
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier,
                     [pRaw]() { pRaw->Accept(); });
    m_pListener = std::move(pListener);
    return TRUE;
}
