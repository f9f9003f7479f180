/*
 * Decides whether a start of the program goes on, and loads the window library only once nothing
 * stands in the way. PreInitInstance runs first: it answers the command line, asks a running copy
 * for something, or takes the class lock. It gives an exit status to end with, or nothing when the
 * start goes on. RunCalculator then relies on that lock, checks the library file and the display,
 * loads the library and hands control to its entry point. Every ending found here takes its status
 * from one table, kOutcomes. The check functions share a convention: an empty string means
 * success, any other text is the reason for the message.
 */
#include "start/mirvane_launcher.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/display_name.h"
#include "platform/messages.h"
#include "platform/request_channel.h"
#include "platform/session_signals.h"
#include "platform/user_dirs.h"
#include "platform/win_app.h"
#include "platform/window_class.h"
#include "resources/resource_ids.h"
#include "start/start_options.h"

namespace {

const char kLibraryFolder[] = "/../lib/mirvane/";
const char kLibraryName[] = "libmirvane_gui.so";

// Ties an outcome to its exit status and its two texts. A row with an empty pszMessage must not be
// given to Fail, whose line would then lack its first part.
struct OutcomeRow {
    CMirvaneLauncher::Outcome outcome;
    int nStatus;
    const char* pszHelp;    // for --help and the documents
    const char* pszMessage; // the start of the line on standard error, "" for none
};

// StatusList prints the rows in this order. DONE has to stay first because RowOf falls back to the
// first row, and a new outcome needs a row of its own or it would end with status 0.
const OutcomeRow kOutcomes[] = {
    {CMirvaneLauncher::DONE, 0, "the program ended normally, or --about or --quit was taken", ""},
    {CMirvaneLauncher::NOT_TAKEN, 1,
     "--about or --quit: no copy runs, or the running copy cannot take it now", ""},
    {CMirvaneLauncher::USAGE, 2, "a usage error", ""},
    {CMirvaneLauncher::LOCK_UNUSABLE, 3,
     "the single-copy lock cannot be used (another user's file, a link, a wrong folder)",
     "the single-copy lock cannot be used"},
    {CMirvaneLauncher::SOCKET_TAKEN, 4,
     "the request channel's socket path is taken by something that is not its socket",
     "the request channel's socket path is taken by something else"},
    {CMirvaneLauncher::GUARD_UNUSABLE, 5,
     "the settings file's guard lock cannot be used (a link, another user's file)",
     "the settings file's guard lock cannot be used"},
    {CMirvaneLauncher::LIBRARY_UNUSABLE, 6,
     "the calculator's window library cannot be loaded (missing, truncated, wrong)",
     "cannot load the calculator's window library"},
    {CMirvaneLauncher::NO_DISPLAY, 7, "no display can be opened (neither Wayland nor X11)",
     "no display can be opened"},
    {CMirvaneLauncher::NO_ANSWER, 8,
     "a copy runs but does not answer in time (stopped or hung): nothing was done there",
     "the running copy does not answer"},
    {CMirvaneLauncher::DISPLAY_LOST, CWinApp::DISPLAY_LOST_EXIT_CODE,
     "the display went away (its X server or compositor ended): ended as at a logout, "
     "settings saved",
     ""},
    {CMirvaneLauncher::ANOTHER_COPY, 255,
     "another copy runs, here or on the same settings file: it was asked to bring its "
     "calculator up",
     "another copy runs on the same settings file"},
};

const OutcomeRow& RowOf(CMirvaneLauncher::Outcome outcome)
{
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome == outcome)
            return row;
    }
    return kOutcomes[0];
}

// readlink writes no terminating zero, so the string is built from the returned length. A failure
// gives "", which RunCalculator reports as an unknown program path.
std::string GetExePath()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// A short read counts as a failure, so a header cut off by the end of the file is never used half
// filled.
bool ReadAt(int fd, void* pBuffer, size_t nSize, off_t nOffset)
{
    return pread(fd, pBuffer, nSize, nOffset) == static_cast<ssize_t>(nSize);
}

// "" when every part the loader maps lies inside the file.
std::string CheckElf(int fd, off_t nSize)
{
    // Checked before dlopen because the loader maps the file: touching a mapped page that lies
    // beyond the end of a truncated file raises SIGBUS and kills the process, where a message and
    // a status are wanted.
    ElfW(Ehdr) header;
    ElfW(Ehdr) own;
    if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not a shared library";
    // The running program's own header is the measure for word size, byte order and machine, so no
    // architecture has to be named here.
    int fdOwn = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    bool bOwn = fdOwn >= 0 && ReadAt(fdOwn, &own, sizeof own, 0);
    if (fdOwn >= 0)
        close(fdOwn);
    if (!bOwn || header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine ||
        header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr)))
        return "a library of another kind";
    // Subtracts instead of adding, since nOffset + nLength could wrap around for a damaged header.
    // With a file of 1000 bytes, offset 900 and length 100 pass, length 101 fails, and an offset
    // of 1001 fails before the subtraction can go below zero.
    auto inside = [nSize](uint64_t nOffset, uint64_t nLength) {
        return nOffset <= static_cast<uint64_t>(nSize) &&
               nLength <= static_cast<uint64_t>(nSize) - nOffset;
    };
    // The loader does not need the section headers, but linkers usually put them at the end of the
    // file, so testing them too reveals a missing tail.
    uint64_t nHeaders = uint64_t(header.e_phnum) * header.e_phentsize;
    if (!inside(header.e_phoff, nHeaders) ||
        !inside(header.e_shoff, uint64_t(header.e_shnum) * header.e_shentsize))
        return "truncated";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    // nHeaders is exactly the size of the vector in bytes, because e_phentsize was compared with
    // sizeof(ElfW(Phdr)) above. Without that test this read could overrun the vector.
    if (!segments.empty() &&
        !ReadAt(fd, segments.data(), nHeaders, static_cast<off_t>(header.e_phoff)))
        return "truncated";
    for (const ElfW(Phdr) & segment : segments) {
        // p_filesz and not p_memsz: the part of a segment beyond its file size is zero-filled
        // memory and has no bytes in the file.
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz))
            return "truncated";
    }
    return std::string();
}

// Connects to a local socket: a path, or with a leading '@' an abstract name.
bool AnswersLocal(const std::string& strName)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name as long as sun_path is refused as well, which leaves at least one zero byte of the
    // cleared address behind a path.
    if (strName.empty() || strName.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, strName.data(), strName.size());
    // An abstract name starts with a zero byte in place of the '@'.
    if (strName[0] == '@')
        address.sun_path[0] = '\0';
    // The length counts exactly the bytes of the name. For an abstract socket, trailing zeros
    // would be part of the name and it would not match the server's.
    socklen_t nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + strName.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool bAnswers = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), nLength) == 0;
    if (fd >= 0)
        close(fd);
    return bAnswers;
}

bool AnswersTcp(const std::string& strHost, int nPort)
{
    // The family stays unspecified, so the list can hold both IPv4 and IPv6 addresses; the loop
    // below stops at the first one that answers.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pList = nullptr;
    if (getaddrinfo(strHost.c_str(), std::to_string(nPort).c_str(), &hints, &pList) != 0)
        return false;
    bool bAnswers = false;
    for (addrinfo* p = pList; p != nullptr && !bAnswers; p = p->ai_next) {
        // Non-blocking, so that the poll below limits the wait to 3000 ms for each address; a
        // blocking connect to a silent host could take far longer.
        int fd = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        if (connect(fd, p->ai_addr, p->ai_addrlen) == 0) {
            bAnswers = true;
        } else if (errno == EINPROGRESS) {
            pollfd pfd{fd, POLLOUT, 0};
            int nError = 0;
            socklen_t nSize = sizeof nError;
            // A refused connection makes the socket writable too, so only SO_ERROR tells whether
            // the connect succeeded.
            bAnswers = poll(&pfd, 1, 3000) == 1 &&
                       getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nSize) == 0 && nError == 0;
        }
        close(fd);
    }
    freeaddrinfo(pList);
    return bAnswers;
}

// "" when the X server of $DISPLAY answers.
std::string WhyNoX11()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    if (pszDisplay == nullptr || *pszDisplay == '\0')
        return "DISPLAY is not set";
    std::string strDisplay = pszDisplay;
    // The last colon separates host and display number, as a host or a socket path can hold colons
    // of its own.
    std::string::size_type nColon = strDisplay.rfind(':');
    if (nColon == std::string::npos)
        return std::string("DISPLAY=") + pszDisplay + " is no display name";
    std::string strHost = strDisplay.substr(0, nColon);
    // atoi stops at the dot before the screen number: ":1.0" gives 1.
    int nNumber = std::atoi(strDisplay.c_str() + nColon + 1);
    std::string strWhy = std::string("the X server of DISPLAY=") + pszDisplay + " does not answer";
    // Only a screen suffix after the colon is cut off, so dots in folder names stay: "/a.b/x:0.1"
    // is tried as "/a.b/x:0".
    if (!strHost.empty() && strHost[0] == '/') // a socket path, as XQuartz and some tools give
        return AnswersLocal(strDisplay.substr(0, strDisplay.find('.', nColon))) ? "" : strWhy;
    if (strHost.empty() || strHost == "unix") {
        // For ":1" both the abstract name "@/tmp/.X11-unix/X1" and the file of the same path are
        // tried, and one answer is enough.
        std::string strSocket = "/tmp/.X11-unix/X" + std::to_string(nNumber);
        return AnswersLocal("@" + strSocket) || AnswersLocal(strSocket) ? "" : strWhy;
    }
    // A display on a host listens on port 6000 plus its number: "host:10.0" is tried on port 6010.
    return AnswersTcp(strHost, 6000 + nNumber) ? "" : strWhy;
}

// "" when the compositor of $WAYLAND_DISPLAY (wayland-0 when unset) answers.
std::string WhyNoWayland()
{
    if (const char* pszSocket = std::getenv("WAYLAND_SOCKET"); pszSocket && *pszSocket)
        return std::string(); // handed over already connected
    const char* pszName = std::getenv("WAYLAND_DISPLAY");
    std::string strName = pszName != nullptr && *pszName != '\0' ? pszName : "wayland-0";
    std::string strPath = strName;
    // An absolute name is used as it is. Any other is joined to the runtime folder: "wayland-1"
    // with /run/user/1000 gives /run/user/1000/wayland-1.
    if (strName[0] != '/') {
        const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
        if (pszRuntime == nullptr || *pszRuntime == '\0')
            return "WAYLAND_DISPLAY=" + strName + " needs XDG_RUNTIME_DIR, which is not set";
        strPath = std::string(pszRuntime) + "/" + strName;
    }
    if (AnswersLocal(strPath))
        return std::string();
    return "the compositor of WAYLAND_DISPLAY=" + strName + " does not answer";
}

// The font configuration (its files parsed, the font caches mapped) is read while the window
// library and the toolkit load, which it does not wait for; the toolkit finds it ready. Nothing
// when the library is not there: the toolkit then reads it itself.
std::thread ReadFontConfiguration()
{
    // The handle is never closed: the thread runs code of this library, and the toolkit goes on
    // using what it has set up.
    void* pFontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_GLOBAL);
    auto pInit = pFontconfig != nullptr ? reinterpret_cast<int (*)()>(dlsym(pFontconfig, "FcInit"))
                                        : nullptr;
    // An empty thread object is not joinable, which RunCalculator tests before it joins.
    if (pInit == nullptr)
        return std::thread();
    return std::thread(pInit);
}

bool IsProgramOnPath(const char* pszName)
{
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath != nullptr ? pszPath : "/bin:/usr/bin";
    std::string::size_type nStart = 0;
    // The comparison includes the end of the string, so an empty last element is still visited.
    // "/bin:" gives "/bin" and then "", and an empty element stands for the current folder.
    while (nStart <= strPath.size()) {
        std::string::size_type nEnd = strPath.find(':', nStart);
        if (nEnd == std::string::npos)
            nEnd = strPath.size();
        std::string strFolder = nEnd > nStart ? strPath.substr(nStart, nEnd - nStart) : ".";
        if (access((strFolder + "/" + pszName).c_str(), X_OK) == 0)
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

// A D-Bus address value: every byte outside the ones the format leaves as they are, %XX.
std::string EscapeBusAddressValue(const std::string& strValue)
{
    std::string strEscaped;
    for (char c : strValue) {
        // Made unsigned first: isalnum is undefined for negative values, and a byte above 7F would
        // be printed with its sign extended. A blank becomes %20, and the two UTF-8 bytes of "é"
        // become %C3%A9.
        auto ch = static_cast<unsigned char>(c);
        if (std::isalnum(ch) || std::strchr("-_/.\\*", ch) != nullptr) {
            strEscaped += static_cast<char>(ch);
        } else {
            char szHex[4];
            std::snprintf(szHex, sizeof szHex, "%%%02X", ch);
            strEscaped += szHex;
        }
    }
    return strEscaped;
}

} // namespace

// "" means that the environment is left alone: an address is set already, there is no absolute
// runtime folder, or dbus-launch can be run. Otherwise /run/user/1000 gives
// "unix:path=/run/user/1000/bus"; whether a bus listens there is not tested.
std::string CMirvaneLauncher::GetSessionBusAddress()
{
    const char* pszAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if ((pszAddress != nullptr && *pszAddress != '\0') || pszRuntime == nullptr ||
        *pszRuntime != '/')
        return std::string();
    if (access(DBUS_LAUNCH_PATH, X_OK) == 0 || IsProgramOnPath("dbus-launch"))
        return std::string();
    return "unix:path=" + EscapeBusAddressValue(std::string(pszRuntime) + "/bus");
}

int CMirvaneLauncher::GetStatus(Outcome outcome)
{
    return RowOf(outcome).nStatus;
}

std::string CMirvaneLauncher::StatusList()
{
    std::string strList = "Exit status:\n";
    for (const OutcomeRow& row : kOutcomes) {
        char szNumber[16];
        // Left-aligned in five columns, so the texts start in the same column for 0 and for 255.
        std::snprintf(szNumber, sizeof szNumber, "  %-5d", row.nStatus);
        strList += szNumber;
        strList += row.pszHelp;
        strList += "\n";
    }
    return strList;
}

// Returns the status, so that a caller can report and end in one statement. strWhy is the
// particular reason, which follows the table's general message.
int CMirvaneLauncher::Fail(Outcome outcome, const std::string& strWhy)
{
    const OutcomeRow& row = RowOf(outcome);
    std::fprintf(stderr, "mirvane: %s: %s\n", row.pszMessage, strWhy.c_str());
    return row.nStatus;
}

// Only a plain start can give an empty result, and then this process holds the class lock. Help,
// version and usage errors are answered without touching the lock or a display, so they work
// beside a running copy and without a desktop.
std::optional<int> CMirvaneLauncher::PreInitInstance(int argc, char** argv)
{
    CStartOptions options;
    if (!options.Parse(argc, argv)) {
        std::fprintf(stderr, "mirvane: %s; %s\n", options.GetError().c_str(),
                     ProgramMessage::kUsageHint);
        return GetStatus(USAGE);
    }
    switch (options.GetAction()) {
    case CStartOptions::HELP:
        std::fputs(CStartOptions::Usage().c_str(), stdout);
        std::fputs(StatusList().c_str(), stdout);
        return GetStatus(DONE);
    case CStartOptions::VERSION:
        std::printf("%s\n", CStartOptions::VersionLine().c_str());
        return GetStatus(DONE);
    case CStartOptions::ABOUT:
        // The request carries the command id of the icon's own menu entry, so the running copy can
        // handle it as if that entry had been chosen.
        return AskRunningCopy(IDM_ABOUT);
    case CStartOptions::QUIT:
        return AskRunningCopy(SC_CLOSE);
    default:
        return StartOrRestore();
    }
}

// Why the class could not be had, as the status and the one line of the table.
int CMirvaneLauncher::Refused()
{
    std::string strWhy;
    // Both callers deal with Running and SharedFile before they come here, so the two unusable
    // locks are the cases that matter; anything else ends with 255 and no message.
    switch (GetClassRefusal(MIRVANE_CLASS_NAME, &strWhy)) {
    case ClassRefusal::LockUnusable:
        return Fail(LOCK_UNUSABLE, strWhy);
    case ClassRefusal::GuardUnusable:
        return Fail(GUARD_UNUSABLE, strWhy);
    default:
        return GetStatus(ANOTHER_COPY);
    }
}

// A second copy asks the running one to do what the icon's restore entry does (without a
// tray, starting again is how a resident copy is reached), then ends with 255. A copy that
// shares the settings file, reached through its guard, is named, and so is the display of a
// copy that shows its calculator elsewhere.
std::optional<int> CMirvaneLauncher::StartOrRestore()
{
    const char* pszClass = MIRVANE_CLASS_NAME;
    // The lock comes first: only the copy that holds the class looks at the socket path and opens
    // the channel, so two starts at the same moment do not compete for it.
    if (LockWindowClass(pszClass)) {
        std::string strWhy;
        if (!CRequestChannel::CheckSocketPath(pszClass, strWhy))
            return Fail(SOCKET_TAKEN, strWhy);
        // A failure is told by the window library, which tries again.
        CRequestChannel::Open(pszClass, strWhy);
        // No status: main goes on to RunCalculator, with the lock still held.
        return std::nullopt;
    }
    std::string strGuard;
    ClassRefusal refusal = GetClassRefusal(pszClass, &strGuard);
    if (refusal != ClassRefusal::Running && refusal != ClassRefusal::SharedFile)
        return Refused();
    // Drops the guard's last extension to name the settings file: "/c/a.ini.lock" gives
    // "/c/a.ini". Without a dot the whole text is kept.
    std::string strFile = strGuard.substr(0, strGuard.rfind('.'));
    // A copy behind the guard has a runtime folder other than ours, or our lock would have
    // refused us: one whose guard could not name it (a full disk) is not to be reached.
    if (refusal == ClassRefusal::SharedFile &&
        GetClassChannelFolder(pszClass) == GetRuntimeDirectory())
        return Fail(NO_ANSWER, "the copy on " + strFile +
                                   " could not name its request channel in its guard, and "
                                   "nothing was asked of it");
    std::string strWhere;
    CRequestChannel::Reply reply =
        CRequestChannel::Send(pszClass, CRequestChannel::FromEnvironment(SC_RESTORE), &strWhere);
    // A signal during the wait ends this start quietly, and the reply is not looked at, since it
    // may only reflect the interrupted wait.
    if (CSessionSignals::HasCome())
        return GetStatus(DONE);
    if (reply == CRequestChannel::Reply::NoAnswer)
        return NoAnswer(refusal == ClassRefusal::SharedFile ? strFile : std::string());
    // Reached for every reply except NoAnswer, so a request that the running copy ignored also
    // ends with 255.
    if (refusal == ClassRefusal::SharedFile)
        std::fprintf(stderr, "mirvane: %s: %s (it was asked to bring its calculator up)\n",
                     RowOf(ANOTHER_COPY).pszMessage, strFile.c_str());
    else if (reply == CRequestChannel::Reply::Taken)
        SayIfElsewhere(strWhere, "bring its calculator up");
    return GetStatus(ANOTHER_COPY);
}

// strFile: the settings file a copy refused by its guard shares with the running one.
int CMirvaneLauncher::NoAnswer(const std::string& strFile)
{
    // With no settings file to name, the socket path tells the user which copy was meant.
    std::string strWhy = strFile.empty() ? CRequestChannel::GetSocketPath(MIRVANE_CLASS_NAME)
                                         : "the copy on " + strFile;
    return Fail(NO_ANSWER, strWhy + " gave no answer in time, and nothing was done there");
}

// A request taken on another display than this start's would show nothing here. A desktop
// that offers both (a Wayland session with XWayland) is here whichever the copy chose.
void CMirvaneLauncher::SayIfElsewhere(const std::string& strWhere, const char* pszDone)
{
    std::string strPlatform;
    std::vector<std::string> here;
    // An empty result means that a platform was found and strPlatform is filled. The variables
    // below may add the same display again, which does no harm in a list that is only searched.
    if (CheckDisplay(&strPlatform).empty())
        here.push_back(DescribeDisplay(strPlatform));
    const std::pair<const char*, const char*> kDisplays[] = {{"DISPLAY", "xcb"},
                                                             {"WAYLAND_DISPLAY", "wayland"}};
    for (const auto& display : kDisplays) {
        const char* pszValue = std::getenv(display.first);
        if (pszValue != nullptr && *pszValue != '\0')
            here.push_back(DescribeDisplay(display.second));
    }
    // The descriptions are compared as whole strings, so the running copy must word its display as
    // DescribeDisplay does here. An empty strWhere gives nothing to compare, so nothing is said.
    if (strWhere.empty() || std::find(here.begin(), here.end(), strWhere) != here.end())
        return;
    std::fprintf(stderr, "%s %s (it was asked to %s there)\n", ProgramMessage::kElsewhere,
                 strWhere.c_str(), pszDone);
}

int CMirvaneLauncher::AskRunningCopy(UINT nCommand)
{
    // A "no" from FindWindow has also taken the class for this process; the lock goes when the
    // process ends, which follows at once. A "yes" can also mean an unusable lock, so the refusal
    // is asked for next.
    if (!FindWindow(MIRVANE_CLASS_NAME, nullptr)) {
        std::fprintf(stderr, "%s\n", ProgramMessage::kNotRunning);
        return GetStatus(NOT_TAKEN);
    }
    ClassRefusal refusal = GetClassRefusal(MIRVANE_CLASS_NAME);
    if (refusal != ClassRefusal::Running && refusal != ClassRefusal::SharedFile)
        return Refused();
    std::string strWhere;
    CRequestChannel::Reply reply = CRequestChannel::Send(
        MIRVANE_CLASS_NAME, CRequestChannel::FromEnvironment(nCommand), &strWhere);
    // Here a signal hides only failures: a request that was taken is still reported as such, while
    // a wait cut short is not blamed on the running copy.
    if (CSessionSignals::HasCome() && reply != CRequestChannel::Reply::Taken)
        return GetStatus(DONE);
    switch (reply) {
    case CRequestChannel::Reply::Taken:
        // Only the About box appears on a screen, so only for it does the display matter.
        if (nCommand == IDM_ABOUT)
            SayIfElsewhere(strWhere, "show its About box");
        return GetStatus(DONE);
    // The copy answered but did not take the request. The status is that of no running copy; the
    // message tells the two apart.
    case CRequestChannel::Reply::Ignored:
        std::fprintf(stderr, "%s\n", ProgramMessage::kBusy);
        return GetStatus(NOT_TAKEN);
    default:
        return NoAnswer(std::string());
    }
}

// "/opt/m/bin/mirvane" gives "/opt/m/bin/../lib/mirvane/libmirvane_gui.so", so the installed tree
// can be moved as a whole. A path without a slash gives "".
std::string CMirvaneLauncher::GetLibraryPath(const std::string& strExePath)
{
    std::string::size_type nSlash = strExePath.rfind('/');
    if (nSlash == std::string::npos)
        return std::string();
    return strExePath.substr(0, nSlash) + kLibraryFolder + kLibraryName;
}

std::string CMirvaneLauncher::CheckLibrary(const std::string& strPath)
{
    // With O_NONBLOCK, opening a FIFO at this path returns at once instead of waiting for a
    // writer; the S_ISREG test then rejects it.
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return strPath + ": " + std::strerror(errno);
    struct stat st;
    std::string strWhy;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        strWhy = "not a file";
    else
        strWhy = CheckElf(fd, st.st_size);
    close(fd);
    return strWhy.empty() ? strWhy : strPath + ": " + strWhy;
}

// What Qt would try, in its order: QT_QPA_PLATFORM's list, or when it is unset X11, with
// Wayland first in a Wayland session. Platforms that need no display (offscreen, vnc, ...)
// always do.
std::string CMirvaneLauncher::CheckDisplay(std::string* pstrPlatform)
{
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    const char* pszSession = std::getenv("XDG_SESSION_TYPE");
    bool bWaylandSession = pszSession != nullptr && std::strcmp(pszSession, "wayland") == 0;
    std::string strList = pszPlatform != nullptr && *pszPlatform != '\0' ? pszPlatform
                          : bWaylandSession                              ? "wayland;xcb"
                                                                         : "xcb";
    std::string strWhy;
    std::string::size_type nStart = 0;
    while (nStart <= strList.size()) {
        std::string::size_type nEnd = strList.find(';', nStart);
        if (nEnd == std::string::npos)
            nEnd = strList.size();
        // Options after a colon are cut off, but only when the colon belongs to this element. In
        // "wayland;xcb:x" the colon at 11 lies beyond the first element's end at 7, so the names
        // are "wayland" and "xcb".
        std::string strName = strList.substr(nStart, strList.find(':', nStart) < nEnd
                                                         ? strList.find(':', nStart) - nStart
                                                         : nEnd - nStart);
        nStart = nEnd + 1;
        std::string strNot;
        // Compared as a prefix, so variants such as "wayland-egl" are tested against the same
        // compositor.
        if (strName.rfind("wayland", 0) == 0)
            strNot = WhyNoWayland();
        else if (strName == "xcb")
            strNot = WhyNoX11();
        // The first platform without an objection wins. A name that is neither Wayland nor xcb has
        // not been tested and passes; an empty element is skipped.
        if (strNot.empty() && !strName.empty()) {
            if (pstrPlatform != nullptr)
                *pstrPlatform = strName;
            return std::string();
        }
        if (!strNot.empty())
            strWhy += (strWhy.empty() ? "" : "; ") + strNot;
    }
    // No reason was collected when the list holds nothing but empty names, such as ";".
    return strWhy.empty() ? "QT_QPA_PLATFORM names no platform" : strWhy;
}

// A signal that came before the window library runs ends the start: nothing is open yet.
int CMirvaneLauncher::RunCalculator(int argc, char** argv)
{
    if (CSessionSignals::HasCome())
        return GetStatus(DONE);
    std::string strPath = GetLibraryPath(GetExePath());
    if (strPath.empty() || strPath[0] != '/')
        return Fail(LIBRARY_UNUSABLE, "the program's own path is unknown");
    std::string strWhy = CheckLibrary(strPath);
    if (!strWhy.empty())
        return Fail(LIBRARY_UNUSABLE, strWhy);
    // Tested before the toolkit loads, because Qt aborts the process when it cannot open a
    // display; this way the user gets a reason and a status of its own.
    strWhy = CheckDisplay();
    if (!strWhy.empty())
        return Fail(NO_DISPLAY, strWhy);
    // The environment is changed before the font thread starts, as setenv must not run while
    // another thread may be reading the environment.
    std::string strBus = GetSessionBusAddress();
    if (!strBus.empty())
        setenv("DBUS_SESSION_BUS_ADDRESS", strBus.c_str(), 0);
    std::thread fontConfiguration = ReadFontConfiguration();
    // An absolute path: dlopen searches no folder for it. Bound and shared as if the program
    // had linked it: Qt's plugins then meet the libraries as they always did.
    void* pLibrary = dlopen(strPath.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    // Joined before any return below: destroying a thread object that is still joinable terminates
    // the program.
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    if (pLibrary == nullptr)
        return Fail(LIBRARY_UNUSABLE, dlerror());
    using Entry = int (*)(int, char**);
    // The entry must be exported under this exact name with the signature of Entry; dlsym cannot
    // check the type. The library is never unloaded, since its code runs until the program ends.
    auto pEntry = reinterpret_cast<Entry>(dlsym(pLibrary, ENTRY_NAME));
    if (pEntry == nullptr)
        return Fail(LIBRARY_UNUSABLE, strPath + ": no " + ENTRY_NAME);
    // The entry's result becomes the exit status of the process, because main returns it
    // unchanged.
    return pEntry(argc, argv);
}
