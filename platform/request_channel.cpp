/*
 * Carries a one-line request from one process to another of the same user over a Unix socket, and
 * brings back a one-line answer. On the holder's side Open binds the socket and keeps its
 * descriptor until TakeOpened hands it over. On the other side Send connects, checks the peer's
 * user, writes the line and reads the answer, all under a single deadline. That deadline also
 * travels in the line, as a time of the monotonic clock, which processes on one machine share.
 */
#include "platform/request_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <time.h>

#include "platform/session_signals.h"
#include "platform/window_class.h"

namespace {

constexpr int kConnectPauseMs = 20;

// Listening descriptors by class name, each owned by the map from Open until TakeOpened.
std::map<std::string, int>& OpenedSockets()
{
    static std::map<std::string, int> sockets;
    return sockets;
}

// A signal that ends the session ends the wait as its deadline would.
long long MsLeft(long long nDeadlineMs)
{
    // Goes below zero once the deadline has passed, so callers test for more than 0.
    return CSessionSignals::HasCome() ? 0 : nDeadlineMs - CRequestChannel::GetClockMs();
}

// A connected socket, or -1 with errno: EAGAIN when the holder's queue is full.
int ConnectOnce(const sockaddr_un& address)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // close may change errno, by which Connect decides whether to try again.
    int nError = errno;
    close(fd);
    errno = nError;
    return -1;
}

// Connects before the deadline: a full queue is tried again until then, a socket that is not
// there (yet) only for a holder's first moment.
int Connect(const sockaddr_un& address, long long nDeadlineMs, int nOpeningMs)
{
    long long nOpeningEnd = CRequestChannel::GetClockMs() + nOpeningMs;
    for (;;) {
        int fd = ConnectOnce(address);
        if (fd >= 0)
            return fd;
        bool bFull = errno == EAGAIN;
        bool bOpening = errno == ENOENT || errno == ECONNREFUSED;
        // EAGAIN is retried until the deadline, a missing or refusing socket only until the
        // opening time ends too, and other errors fail at once. The test follows the attempt, so
        // even a deadline already past allows one try.
        if (!(bFull || (bOpening && MsLeft(nOpeningEnd) > 0)) || MsLeft(nDeadlineMs) <= 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectPauseMs));
    }
}

bool SendAll(int fd, const std::string& strData, long long nDeadlineMs)
{
    size_t nDone = 0;
    while (nDone < strData.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed would end this process by SIGPIPE instead
        // of making send fail.
        ssize_t n = send(fd, strData.data() + nDone, strData.size() - nDone, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && MsLeft(nDeadlineMs) > 0) {
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, static_cast<int>(MsLeft(nDeadlineMs)));
            continue;
        }
        if (n <= 0)
            return false;
        // send may take only a part: after 30 of 50 bytes the next pass sends 20 from offset 30.
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// What has come, without waiting.
void ReadAvailable(int fd, std::string& strAnswer)
{
    char buffer[256];
    ssize_t n;
    // The size is tested before each read, so the text can pass the limit by one buffer less a
    // byte: 1023 + 256 = 1279 at most.
    while (strAnswer.size() < 1024 && (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        strAnswer.append(buffer, static_cast<size_t>(n));
}

// The answer line, or "" when none came before the deadline. At the deadline reading is shut
// first: an answer sent from then on fails on the holder's side, which then carries nothing
// out, and one that came before is still read.
std::string ReadAnswer(int fd, long long nDeadlineMs)
{
    std::string strAnswer;
    while (strAnswer.find('\n') == std::string::npos) {
        long long nLeft = MsLeft(nDeadlineMs);
        pollfd pfd{fd, POLLIN, 0};
        // poll is left out when no time remains, since a negative timeout would make it wait
        // without end.
        int nReady = nLeft > 0 ? poll(&pfd, 1, static_cast<int>(nLeft)) : 0;
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0) {
            shutdown(fd, SHUT_RD);
            ReadAvailable(fd, strAnswer);
            break;
        }
        size_t nBefore = strAnswer.size();
        ReadAvailable(fd, strAnswer);
        if (strAnswer.size() == nBefore || strAnswer.size() >= 1024)
            break; // closed, or no answer of ours
    }
    std::string::size_type nEnd = strAnswer.find('\n');
    // The newline stays on, as Send relies on it; whatever follows it is dropped.
    return nEnd == std::string::npos ? std::string() : strAnswer.substr(0, nEnd + 1);
}

} // namespace

// Accepts printable ASCII without the space, because a space would split the request's fields and
// a newline would end its line. Bytes above 0x7F fail on either kind of char: as negative numbers
// below 0x21, or as values above 0x7E.
bool CRequestChannel::IsToken(const std::string& str)
{
    if (str.empty() || str.size() > MAX_TOKEN)
        return false;
    for (char ch : str) {
        if (ch < 0x21 || ch > 0x7E)
            return false;
    }
    return true;
}

bool CRequestChannel::MakeAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Keeps room for the terminating null: with Linux's 108-byte sun_path, 107 characters fit and
    // 108 do not.
    if (strPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

// The uid comes from the kernel, not from anything the peer sends. A failed query counts as
// another user.
bool CRequestChannel::SameUser(int fd)
{
    ucred credentials{};
    socklen_t nSize = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &nSize) == 0 &&
           credentials.uid == geteuid();
}

std::string CRequestChannel::GetSocketPath(const char* lpszClassName)
{
    return GetClassChannelFolder(lpszClassName) + "/" + lpszClassName + ".socket";
}

// strWhy must come in empty, since the result is read from it. lstat looks at a symbolic link
// itself, not at its target, and a path it cannot examine passes.
bool CRequestChannel::CheckSocketPath(const char* lpszClassName, std::string& strWhy)
{
    std::string strPath = GetSocketPath(lpszClassName);
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0)
        return true;
    if (!S_ISSOCK(st.st_mode))
        strWhy = strPath + (S_ISLNK(st.st_mode)   ? " is a symbolic link"
                            : S_ISDIR(st.st_mode) ? " is a folder"
                                                  : " is no socket");
    else if (st.st_uid != geteuid())
        strWhy = strPath + " belongs to another user";
    return strWhy.empty();
}

// Copies the variables unchecked; Send replaces what is no token and sets the deadline.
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

long long CRequestChannel::GetClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, rounded down: 5 s and 250,999,999 ns give 5250.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int CRequestChannel::Bind(const std::string& strPath, std::string& strWhy)
{
    sockaddr_un address;
    if (!MakeAddress(strPath, address)) {
        strWhy = strPath + ": too long for a socket";
        return -1;
    }
    // What a dead holder left is replaced; anything that is not our own socket is left alone.
    struct stat st;
    if (lstat(strPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
            strWhy = strPath + ": not a socket of this user";
            return -1;
        }
        // bind fails on a path that exists. Nothing here tests whether a process still listens on
        // the old socket, so the caller must already be the only holder.
        unlink(strPath.c_str());
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(fd, 8) == 0) {
        chmod(strPath.c_str(), 0600);
        return fd;
    }
    // Read before close, which may change errno.
    strWhy = strPath + ": " + std::strerror(errno);
    if (fd >= 0)
        close(fd);
    return -1;
}

bool CRequestChannel::Open(const char* lpszClassName, std::string& strWhy)
{
    // Binding again would unlink the socket this process is already listening on.
    if (OpenedSockets().count(lpszClassName) != 0)
        return true;
    int fd = Bind(GetSocketPath(lpszClassName), strWhy);
    if (fd < 0)
        return false;
    OpenedSockets()[lpszClassName] = fd;
    return true;
}

// The caller owns the descriptor from here on; a second call gives -1 until Open has bound anew.
int CRequestChannel::TakeOpened(const char* lpszClassName)
{
    auto it = OpenedSockets().find(lpszClassName);
    if (it == OpenedSockets().end())
        return -1;
    int fd = it->second;
    OpenedSockets().erase(it);
    return fd;
}

CRequestChannel::Reply CRequestChannel::Send(const char* lpszClassName, Request request,
                                             std::string* pstrWhere)
{
    // Replaces any deadline the caller set; connecting, sending and waiting all draw on this one
    // span.
    request.nDeadlineMs = GetClockMs() + DEADLINE_MS;
    sockaddr_un address;
    if (!MakeAddress(GetSocketPath(lpszClassName), address))
        return Reply::NoAnswer;
    int fd = Connect(address, request.nDeadlineMs, OPENING_MS);
    if (fd < 0)
        return Reply::NoAnswer;
    // Checked before writing, so that another user's process never receives the activation token.
    if (!SameUser(fd)) {
        close(fd);
        return Reply::NoAnswer;
    }
    // A placeholder for a missing or unfit token keeps the later fields in their places.
    auto tokenOrNone = [](const std::string& str) { return IsToken(str) ? str : NONE; };
    std::string strLine = std::string(MAGIC) + " " + std::to_string(request.nCommand) + " " +
                          tokenOrNone(request.strActivationToken) + " " +
                          tokenOrNone(request.strStartupId) + " " +
                          std::to_string(request.nDeadlineMs) + "\n";
    std::string strAnswer = SendAll(fd, strLine, request.nDeadlineMs)
                                ? ReadAnswer(fd, request.nDeadlineMs)
                                : std::string();
    close(fd);
    if (strAnswer == IGNORED)
        return Reply::Ignored;
    if (strAnswer.rfind(TAKEN, 0) != 0)
        return Reply::NoAnswer;
    // The text between the prefix and the newline: with a prefix of 6 in an answer of 10, that is
    // 10 - 6 - 1 = 3 characters. Other replies leave *pstrWhere untouched.
    if (pstrWhere != nullptr)
        *pstrWhere =
            strAnswer.substr(std::strlen(TAKEN), strAnswer.size() - std::strlen(TAKEN) - 1);
    return Reply::Taken;
}
