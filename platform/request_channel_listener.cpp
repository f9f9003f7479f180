#include "platform/request_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>

#include "platform/display_name.h"
#include "platform/loop_watch.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

namespace {

constexpr size_t kMaxRequest = 1200; // a request line, tokens included
// Connections served at once: a request takes one line each way, so a few are plenty, and a
// client that holds many idle ones only pushes out its own oldest.
constexpr size_t kMaxConnections = 8;

} // namespace

// One accepted connection: a line in, a line out, then closed.
struct CRequestChannelConnection {
    int fd = -1;
    std::string strBuffer;
    std::unique_ptr<CLoopWatch> pReadable;
    std::unique_ptr<CLoopWatch> pGiveUp; // a sender that says nothing is let go
    ~CRequestChannelConnection()
    {
        if (fd >= 0)
            close(fd);
    }
};

struct CRequestChannel::Listener {
    using Connection = std::shared_ptr<CRequestChannelConnection>;

    int fd = -1;
    int fdSpare = -1; // given up for a moment to accept and close when the table is full
    std::string strPath;
    dev_t nDevice = 0;
    ino_t nInode = 0;
    Handler onRequest;
    std::deque<Connection> connections; // oldest first
    std::unique_ptr<CLoopWatch> pAcceptable;
    std::string strWhere;

    ~Listener()
    {
        pAcceptable.reset();
        connections.clear();
        if (fdSpare >= 0)
            close(fdSpare);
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
        return str == NONE || !IsToken(str) ? std::string() : str;
    }

    static bool ParseRequest(const std::string& strLine, Request& request)
    {
        std::istringstream in(strLine);
        std::string strMagic, strCommand, strToken, strStartup, strRest;
        long long nDeadlineMs = 0;
        if (!(in >> strMagic >> strCommand >> strToken >> strStartup >> nDeadlineMs) ||
            (in >> strRest) || strMagic != MAGIC)
            return false;
        request.nDeadlineMs = nDeadlineMs;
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

    static void OpenSpare(int& fdSpare)
    {
        if (fdSpare < 0)
            fdSpare = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void Finish(const Connection& pConnection)
    {
        pConnection->pReadable.reset();
        pConnection->pGiveUp.reset();
        if (pConnection->fd >= 0)
            close(pConnection->fd);
        pConnection->fd = -1;
        auto it = std::find(connections.begin(), connections.end(), pConnection);
        if (it != connections.end())
            connections.erase(it);
    }

    void DropOldest()
    {
        if (!connections.empty())
            Finish(Connection(connections.front()));
    }

    // A full descriptor table leaves the connection pending, and the listening socket would
    // wake the loop again at once: the oldest idle connection makes room, or, with none held,
    // the spare descriptor does, and the newcomer is accepted and closed.
    bool MakeRoom()
    {
        if (!connections.empty()) {
            DropOldest();
            return true;
        }
        if (fdSpare < 0)
            return false;
        close(fdSpare);
        fdSpare = -1;
        int fdClient = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fdClient >= 0)
            close(fdClient);
        OpenSpare(fdSpare);
        return fdClient >= 0;
    }

    void Accept()
    {
        for (;;) {
            if (connections.size() >= kMaxConnections)
                DropOldest();
            int fdClient = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fdClient < 0) {
                if (errno == EINTR)
                    continue;
                if ((errno == EMFILE || errno == ENFILE) && MakeRoom())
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

    // Reads what has come; true once the connection is done with.
    bool Read(const Connection& pConnection)
    {
        char buffer[256];
        ssize_t n = read(pConnection->fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return false;
        if (n <= 0)
            return true;
        pConnection->strBuffer.append(buffer, static_cast<size_t>(n));
        std::string::size_type nEnd = pConnection->strBuffer.find('\n');
        if (nEnd == std::string::npos)
            return pConnection->strBuffer.size() > kMaxRequest;
        Request request;
        if (!ParseRequest(pConnection->strBuffer.substr(0, nEnd), request)) {
            Answer(pConnection->fd, IGNORED);
            return true;
        }
        if (!SenderWaits(pConnection->fd, request))
            return true;
        Action action = onRequest ? onRequest(request) : Action();
        std::string strAnswer = action ? TAKEN + strWhere + "\n" : IGNORED;
        // Carried out only when the sender still takes the answer.
        if (Answer(pConnection->fd, strAnswer) && action)
            action();
        return true;
    }

    // Gone (the connection closed) or given up (its deadline passed): it hears nothing more.
    static bool SenderWaits(int fd, const Request& request)
    {
        if (request.nDeadlineMs <= GetClockMs())
            return false;
        char ch;
        return recv(fd, &ch, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

    // A sender whose deadline passed has shut its reading, and the answer fails.
    static bool Answer(int fd, const std::string& strAnswer)
    {
        ssize_t n = send(fd, strAnswer.data(), strAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return n == static_cast<ssize_t>(strAnswer.size());
    }

    void Serve(int fdClient)
    {
        auto pConnection = std::make_shared<CRequestChannelConnection>();
        pConnection->fd = fdClient;
        // A request usually stands there already; only a slow sender is watched.
        if (Read(pConnection))
            return;
        connections.push_back(pConnection);
        std::weak_ptr<CRequestChannelConnection> pWeak = pConnection;
        auto finish = [this, pWeak]() {
            if (Connection pHeld = pWeak.lock())
                Finish(pHeld);
        };
        pConnection->pGiveUp = CLoopWatch::After(DEADLINE_MS, finish);
        pConnection->pReadable = CLoopWatch::ForReading(fdClient, [this, pWeak, finish]() {
            Connection pHeld = pWeak.lock();
            if (pHeld && pHeld->fd >= 0 && Read(pHeld))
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
    std::string strWhy;
    int fd = TakeOpened(lpszClassName);
    if (fd < 0)
        fd = Bind(pListener->strPath, strWhy);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s\n", ProgramMessage::kNoChannel, strWhy.c_str());
        return FALSE;
    }
    pListener->fd = fd;
    Listener::OpenSpare(pListener->fdSpare);
    struct stat st;
    if (lstat(pListener->strPath.c_str(), &st) == 0) {
        pListener->nDevice = st.st_dev;
        pListener->nInode = st.st_ino;
    }
    pListener->strWhere = DescribeDisplay(GetWindowSystemName());
    Listener* pRaw = pListener.get();
    pListener->pAcceptable = CLoopWatch::ForReading(fd, [pRaw]() { pRaw->Accept(); });
    m_pListener = std::move(pListener);
    return TRUE;
}
