#include "shell/platform/request_channel.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "shell/platform/user_dirs.h"

namespace {

const char kMagic[] = "MIRVANE1";
const char kTaken[] = "taken\n";
const char kIgnored[] = "ignored\n";
const char kNone[] = "-";
constexpr size_t kMaxRequest = 1200; // a request line, tokens included
constexpr size_t kMaxToken = 512;
constexpr int kConnectTries = 60; // a copy that is still starting gets three seconds
constexpr int kConnectPauseMs = 50;
constexpr int kAnswerTimeoutMs = 5000;

using Clock = std::chrono::steady_clock;

// Tokens are printable ASCII without blanks; anything else is not passed on.
bool IsToken(const std::string& str)
{
    if (str.empty() || str.size() > kMaxToken)
        return false;
    for (char ch : str) {
        if (ch < 0x21 || ch > 0x7E)
            return false;
    }
    return true;
}

std::string TokenOrNone(const std::string& str)
{
    return IsToken(str) ? str : kNone;
}

std::string NoneToEmpty(const std::string& str)
{
    return str == kNone || !IsToken(str) ? std::string() : str;
}

bool MakeAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (strPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

int ConnectOnce(const sockaddr_un& address, int& nError)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    nError = errno;
    close(fd);
    return -1;
}

bool SendAll(int fd, const std::string& strData)
{
    size_t nDone = 0;
    while (nDone < strData.size()) {
        ssize_t n = send(fd, strData.data() + nDone, strData.size() - nDone, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// The answer line, or "" when none came before the deadline.
std::string ReadAnswer(int fd)
{
    std::string strAnswer;
    auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    while (strAnswer.find('\n') == std::string::npos && strAnswer.size() < 64) {
        auto nLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (nLeft <= 0)
            return std::string();
        pollfd pfd{fd, POLLIN, 0};
        int nReady = poll(&pfd, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return std::string();
        char buffer[64];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        strAnswer.append(buffer, static_cast<size_t>(n));
    }
    return strAnswer;
}

bool ParseRequest(const std::string& strLine, CRequestChannel::Request& request)
{
    std::istringstream in(strLine);
    std::string strMagic, strCommand, strToken, strStartup, strRest;
    if (!(in >> strMagic >> strCommand >> strToken >> strStartup) || (in >> strRest) ||
        strMagic != kMagic)
        return false;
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

bool SameUser(int fd)
{
    ucred credentials{};
    socklen_t nSize = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &nSize) == 0 &&
           credentials.uid == geteuid();
}

} // namespace

std::string CRequestChannel::GetSocketPath(const char* lpszClassName)
{
    return GetRuntimeDirectory() + "/" + lpszClassName + ".socket";
}

CRequestChannel::Request CRequestChannel::FromEnvironment(UINT nCommand)
{
    Request request;
    request.nCommand = nCommand;
    if (const char* psz = std::getenv("XDG_ACTIVATION_TOKEN"))
        request.strActivationToken = psz;
    if (const char* psz = std::getenv("DESKTOP_STARTUP_ID"))
        request.strStartupId = psz;
    return request;
}

CRequestChannel::Reply CRequestChannel::Send(const char* lpszClassName, const Request& request)
{
    sockaddr_un address;
    if (!MakeAddress(GetSocketPath(lpszClassName), address))
        return Reply::NoAnswer;
    int fd = -1;
    for (int nTry = 0; nTry < kConnectTries && fd < 0; ++nTry) {
        int nError = 0;
        fd = ConnectOnce(address, nError);
        // Not there yet, or not listening yet: the holder may still be starting.
        if (fd < 0 && nError != ENOENT && nError != ECONNREFUSED)
            return Reply::NoAnswer;
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kConnectPauseMs));
    }
    if (fd < 0)
        return Reply::NoAnswer;
    // The tokens go only to a copy of the same user.
    if (!SameUser(fd)) {
        close(fd);
        return Reply::NoAnswer;
    }
    std::string strLine = std::string(kMagic) + " " + std::to_string(request.nCommand) + " " +
                          TokenOrNone(request.strActivationToken) + " " +
                          TokenOrNone(request.strStartupId) + "\n";
    std::string strAnswer = SendAll(fd, strLine) ? ReadAnswer(fd) : std::string();
    close(fd);
    if (strAnswer == kTaken)
        return Reply::Taken;
    if (strAnswer == kIgnored)
        return Reply::Ignored;
    return Reply::NoAnswer;
}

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

    void Accept()
    {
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
        auto* pTimer = new QTimer(pNotifier);
        auto pConnection = std::make_shared<CRequestChannelConnection>();
        pConnection->fd = fdClient;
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
        pTimer->start(kAnswerTimeoutMs);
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
                std::string::size_type nEnd = pConnection->strBuffer.find('\n');
                if (nEnd == std::string::npos) {
                    if (pConnection->strBuffer.size() > kMaxRequest)
                        finish();
                    return;
                }
                Request request;
                bool bTaken = ParseRequest(pConnection->strBuffer.substr(0, nEnd), request) &&
                              onRequest && onRequest(request);
                const char* pszAnswer = bTaken ? kTaken : kIgnored;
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
    pListener->fd = fd;
    chmod(pListener->strPath.c_str(), 0600);
    if (lstat(pListener->strPath.c_str(), &st) == 0) {
        pListener->nDevice = st.st_dev;
        pListener->nInode = st.st_ino;
    }
    Listener* pRaw = pListener.get();
    auto* pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, &pListener->owner);
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier,
                     [pRaw]() { pRaw->Accept(); });
    m_pListener = std::move(pListener);
    return TRUE;
}
