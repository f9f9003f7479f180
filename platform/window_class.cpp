#include "platform/window_class.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/user_dirs.h"

namespace {

struct ClassRecord {
    int fdLock = -1;  // holds the lock while open
    int fdGuard = -1; // the guard beside the settings file
    int nIconID = 0;
    ClassRefusal refusal = ClassRefusal::None;
    std::string strWhy;
    std::string strHolderFolder; // read from the guard that refused us
};

std::map<std::string, ClassRecord>& Classes()
{
    static std::map<std::string, ClassRecord> classes;
    return classes;
}

constexpr int kHeldElsewhere = -1;
constexpr int kUnusable = -2;
constexpr int kNoGuard = -3;

const char kGuardSuffix[] = ".guard";

std::string Reason(const std::string& strPath, int nErrno)
{
    if (nErrno == ELOOP)
        return strPath + " is a symbolic link";
    if (nErrno == EISDIR)
        return strPath + " is a folder";
    return strPath + ": " + std::strerror(nErrno);
}

// The open lock file, never followed through a link and only when it is a file of the user's
// with no other name; kUnusable (with the reason in strWhy) otherwise.
int OpenLockFile(const std::string& strPath, std::string& strWhy, int& nErrno)
{
    int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    nErrno = errno;
    if (fd < 0) {
        strWhy = Reason(strPath, nErrno);
        return kUnusable;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        nErrno = 0;
        strWhy = strPath + " is not a file of this user";
        return kUnusable;
    }
    // A hard link would make it one file with a lock of somebody's choosing.
    if (st.st_nlink != 1) {
        close(fd);
        nErrno = 0;
        strWhy = strPath + " has another name (a hard link)";
        return kUnusable;
    }
    return fd;
}

// The open, locked descriptor, kHeldElsewhere or kUnusable.
int LockFile(int fd)
{
    int nResult;
    do {
        nResult = flock(fd, LOCK_EX | LOCK_NB);
    } while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        close(fd);
        return errno == EWOULDBLOCK ? kHeldElsewhere : kUnusable;
    }
    return fd;
}

// The holder's runtime folder, written into the guard for a copy that it refuses. Written over
// what is there and never cut: blocks a file lets go are not free again at once, so on a full
// disk the blocks it keeps are the ones that still take the folder.
constexpr size_t kHolderFolderRoom = 256;

void WriteHolderFolder(int fd)
{
    std::string strLine = GetRuntimeDirectory() + "\n";
    if (strLine.size() < kHolderFolderRoom)
        strLine.resize(kHolderFolderRoom, '\0');
    (void)!pwrite(fd, strLine.data(), strLine.size(), 0);
}

std::string ReadHolderFolderOnce(const std::string& strGuard)
{
    int fd = open(strGuard.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    std::string strDir(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    std::string::size_type nEnd = strDir.find('\n');
    strDir = nEnd == std::string::npos ? std::string() : strDir.substr(0, nEnd);
    // Only a folder of the user's own is asked.
    return !strDir.empty() && strDir[0] == '/' && IsPrivateFolder(strDir) ? strDir : std::string();
}

// A holder that has only just taken the guard writes its folder a moment later.
std::string ReadHolderFolder(const std::string& strGuard)
{
    std::string strDir;
    for (int nTry = 0; nTry < 10 && strDir.empty(); ++nTry) {
        if (nTry > 0)
            usleep(20000);
        strDir = ReadHolderFolderOnce(strGuard);
    }
    return strDir;
}

// The guard covers the settings file itself: copies with different runtime folders, or with
// different settings folders whose files are one through a link, still meet there. A folder
// where the guard cannot be made at all (read-only, another user's) needs none, since no copy
// of this user's can save there either.
int TakeGuard(std::string& strWhy)
{
    std::string strGuard = GetClassGuardPath();
    if (strGuard.empty())
        return kNoGuard;
    std::string strDir = strGuard.substr(0, strGuard.rfind('/'));
    struct stat st;
    if (lstat(strDir.c_str(), &st) != 0 && errno == ENOENT)
        mkdir(strDir.c_str(), 0700);
    if (lstat(strDir.c_str(), &st) != 0 || st.st_uid != geteuid())
        return kNoGuard; // another user's: nothing of ours goes there, no settings either
    int nErrno = 0;
    int fd = OpenLockFile(strGuard, strWhy, nErrno);
    if (fd == kUnusable &&
        (nErrno == EACCES || nErrno == EROFS || nErrno == ENOENT || nErrno == EPERM))
        return kNoGuard;
    if (fd < 0)
        return fd;
    fd = LockFile(fd);
    if (fd >= 0)
        WriteHolderFolder(fd);
    return fd;
}

// The kernel drops a lock with its last descriptor.
void Release(ClassRecord& record)
{
    for (int* pfd : {&record.fdLock, &record.fdGuard}) {
        if (*pfd >= 0)
            close(*pfd);
        *pfd = -1;
    }
}

bool Holds(const std::string& strName)
{
    auto it = Classes().find(strName);
    return it != Classes().end() && it->second.fdLock >= 0;
}

// The lock's descriptor (held by us now), or kHeldElsewhere or kUnusable, with the reason
// recorded.
int Take(const std::string& strName)
{
    if (Holds(strName))
        return Classes()[strName].fdLock;
    ClassRecord& record = Classes()[strName];
    record.strWhy.clear();
    record.strHolderFolder.clear();
    std::string strDir = GetRuntimeDirectory(&record.strWhy);
    int nErrno = 0;
    int fdLock = strDir.empty()
                     ? kUnusable
                     : OpenLockFile(GetClassLockPath(strName.c_str()), record.strWhy, nErrno);
    if (fdLock >= 0)
        fdLock = LockFile(fdLock);
    if (fdLock < 0) {
        record.refusal =
            fdLock == kHeldElsewhere ? ClassRefusal::Running : ClassRefusal::LockUnusable;
        if (record.refusal == ClassRefusal::LockUnusable && record.strWhy.empty())
            record.strWhy = GetClassLockPath(strName.c_str()) + ": cannot be locked";
        return fdLock;
    }
    int fdGuard = TakeGuard(record.strWhy);
    if (fdGuard == kHeldElsewhere || fdGuard == kUnusable) {
        close(fdLock);
        record.refusal =
            fdGuard == kHeldElsewhere ? ClassRefusal::SharedFile : ClassRefusal::GuardUnusable;
        if (fdGuard == kHeldElsewhere) {
            record.strWhy = GetClassGuardPath();
            record.strHolderFolder = ReadHolderFolder(record.strWhy);
        } else if (record.strWhy.empty()) {
            record.strWhy = GetClassGuardPath() + ": cannot be locked";
        }
        return fdGuard;
    }
    record.refusal = ClassRefusal::None;
    record.fdLock = fdLock;
    record.fdGuard = fdGuard;
    return fdLock;
}

} // namespace

std::string GetClassLockPath(const char* lpszClassName)
{
    std::string strDir = GetRuntimeDirectory();
    return strDir.empty() ? std::string() : strDir + "/" + lpszClassName + ".lock";
}

std::string GetClassGuardPath()
{
    std::string strFile = GetSettingsFilePath();
    return strFile.empty() ? std::string() : ResolveSettingsFile(strFile) + kGuardSuffix;
}

ClassRefusal GetClassRefusal(const char* lpszClassName, std::string* pstrWhy)
{
    auto it = Classes().find(lpszClassName);
    if (it == Classes().end())
        return ClassRefusal::None;
    if (pstrWhy != nullptr)
        *pstrWhy = it->second.strWhy;
    return it->second.refusal;
}

std::string GetClassChannelFolder(const char* lpszClassName)
{
    auto it = Classes().find(lpszClassName);
    if (it != Classes().end() && !it->second.strHolderFolder.empty())
        return it->second.strHolderFolder;
    return GetRuntimeDirectory();
}

bool LockWindowClass(const char* lpszClassName)
{
    return Take(lpszClassName) >= 0;
}

// Asked by trying the lock: what could be taken is let go again at once.
bool FindWindow(const char* lpszClassName, const char* /*lpszWindowName*/)
{
    std::string strName = lpszClassName;
    if (Holds(strName))
        return true;
    if (Take(strName) < 0)
        return true;
    Release(Classes()[strName]);
    return false;
}

bool RegisterClass(const char* lpszClassName, int nIconID)
{
    std::string strName = lpszClassName;
    Classes()[strName].nIconID = nIconID;
    return Take(strName) >= 0;
}

bool UnregisterClass(const char* lpszClassName)
{
    auto it = Classes().find(lpszClassName);
    if (it == Classes().end())
        return false;
    bool bHeld = it->second.fdLock >= 0;
    Release(it->second);
    Classes().erase(it);
    return bHeld;
}

int GetClassIconID(const char* lpszClassName)
{
    auto it = Classes().find(lpszClassName);
    return it == Classes().end() ? 0 : it->second.nIconID;
}
