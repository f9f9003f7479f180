/*
 * The asking side of a local socket channel between copies of a program: it sends one request line
 * and waits for one answer line. The socket's path comes from the class name, and a request can be
 * filled from the desktop's environment variables. Send connects, with retries, checks which user
 * is at the other end, writes the line and turns the answer into a Reply. Failures on the way come
 * back as NoAnswer.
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
#include <thread>

#include "platform/window_class.h"

namespace {

constexpr int kConnectTries = 60; // a copy that is still starting gets three seconds
constexpr int kConnectPauseMs = 50;

using Clock = std::chrono::steady_clock;

int ConnectOnce(const sockaddr_un& address, int& nError)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        nError = errno;
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // Saved before close(), which may change errno; Send decides by it whether to try again.
    nError = errno;
    close(fd);
    return -1;
}

bool SendAll(int fd, const std::string& strData)
{
    size_t nDone = 0;
    while (nDone < strData.size()) {
        // With MSG_NOSIGNAL a peer that has gone gives an error here; otherwise SIGPIPE would end
        // the process.
        ssize_t n = send(fd, strData.data() + nDone, strData.size() - nDone, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A stream socket may take only part of the data, so the next round sends the rest.
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// The answer line, or "" when none came before the deadline.
std::string ReadAnswer(int fd, int nTimeoutMs)
{
    std::string strAnswer;
    // One deadline for all rounds, so an answer that trickles in cannot extend the wait.
    auto deadline = Clock::now() + std::chrono::milliseconds(nTimeoutMs);
    // The size test stops a peer that never ends its line. Whatever was read past the newline
    // stays in the result.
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
        // The peer closed or the read failed: what came so far is returned, even without a
        // newline.
        if (n <= 0)
            break;
        strAnswer.append(buffer, static_cast<size_t>(n));
    }
    return strAnswer;
}

} // namespace

// Printable ASCII without the space, because spaces separate the fields of the request line and a
// newline ends it.
bool CRequestChannel::IsToken(const std::string& str)
{
    if (str.empty() || str.size() > MAX_TOKEN)
        return false;
    for (char ch : str) {
        // Bytes above 0x7F are refused whether char is signed (negative, below 0x21) or unsigned
        // (above 0x7E).
        if (ch < 0x21 || ch > 0x7E)
            return false;
    }
    return true;
}

bool CRequestChannel::MakeAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with Linux's 108-byte sun_path, the longest path is 107
    // bytes.
    if (strPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

// The kernel supplies the peer's user id, so the peer cannot state another. A failed query counts
// as a different user.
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

// strWhy must be empty on entry, since the result is read from it. A path that lstat cannot read,
// such as a missing one, gives true.
bool CRequestChannel::CheckSocketPath(const char* lpszClassName, std::string& strWhy)
{
    std::string strPath = GetSocketPath(lpszClassName);
    struct stat st;
    // lstat looks at a link itself, where stat would report on its target.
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

CRequestChannel::Request CRequestChannel::FromEnvironment(UINT nCommand)
{
    Request request;
    request.nCommand = nCommand;
    // getenv gives null for an unset variable, which a std::string cannot be assigned from; the
    // field then stays empty.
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
    // Each try uses a new socket, as ConnectOnce closes the failed one. Sixty pauses of 50 ms make
    // the three seconds.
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
    // Checked before anything is written, so another user's process never receives the activation
    // token.
    if (!SameUser(fd)) {
        close(fd);
        return Reply::NoAnswer;
    }
    // An empty or unfit token is replaced by NONE, which keeps the number of fields the same.
    auto tokenOrNone = [](const std::string& str) { return IsToken(str) ? str : NONE; };
    std::string strLine = std::string(MAGIC) + " " + std::to_string(request.nCommand) + " " +
                          tokenOrNone(request.strActivationToken) + " " +
                          tokenOrNone(request.strStartupId) + "\n";
    // If sending fails there is nothing to wait for, and the empty answer becomes NoAnswer below.
    std::string strAnswer =
        SendAll(fd, strLine) ? ReadAnswer(fd, ANSWER_TIMEOUT_MS) : std::string();
    close(fd);
    // The whole text has to match, so a cut-off answer or one with extra bytes is NoAnswer.
    if (strAnswer == TAKEN)
        return Reply::Taken;
    if (strAnswer == IGNORED)
        return Reply::Ignored;
    return Reply::NoAnswer;
}
