#include "shell/platform/window_class.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "shell/platform/user_dirs.h"

namespace {

struct ClassRecord {
    int fdLock = -1;  // holds the lock while open
    int fdGuard = -1; // the lock beside the settings, when it is another file
    int nIconID = 0;
};

std::map<std::string, ClassRecord>& Classes()
{
    static std::map<std::string, ClassRecord> classes;
    return classes;
}

constexpr int kHeldElsewhere = -1;
constexpr int kUnusable = -2;
constexpr int kNoGuard = -3;

void Report(const std::string& strWhy)
{
    std::fprintf(stderr, "%s: cannot guard against a second copy: %s\n",
                 program_invocation_short_name, strWhy.c_str());
}

std::string Reason(const std::string& strPath, int nErrno)
{
    if (nErrno == ELOOP)
        return strPath + " is a symbolic link";
    if (nErrno == EISDIR)
        return strPath + " is a folder";
    return strPath + ": " + std::strerror(nErrno);
}

// The open lock file, never followed through a link and only when it is a file of the user's;
// kUnusable (with the reason in strWhy) otherwise.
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

bool SameFile(int fdA, int fdB)
{
    struct stat a, b;
    return fstat(fdA, &a) == 0 && fstat(fdB, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The second lock covers the settings file: copies with different runtime folders still share
// it. A settings folder that cannot be written, or that is another user's, needs no guard,
// since no copy of this user's can save there.
int TakeGuard(const std::string& strName, int fdLock, std::string& strWhy)
{
    std::string strDir = GetSettingsDirectory();
    if (strDir.empty())
        return kNoGuard;
    mkdir(strDir.c_str(), 0700);
    struct stat st;
    if (lstat(strDir.c_str(), &st) != 0 || st.st_uid != geteuid())
        return kNoGuard; // another user's: nothing of ours goes there, no settings either
    int nErrno = 0;
    int fd = OpenLockFile(strDir + "/" + strName + ".lock", strWhy, nErrno);
    if (fd == kUnusable &&
        (nErrno == EACCES || nErrno == EROFS || nErrno == ENOENT || nErrno == EPERM))
        return kNoGuard;
    if (fd < 0)
        return fd;
    if (SameFile(fd, fdLock)) {
        close(fd);
        return kNoGuard;
    }
    return LockFile(fd);
}

bool Holds(const std::string& strName)
{
    auto it = Classes().find(strName);
    return it != Classes().end() && it->second.fdLock >= 0;
}

// The lock's descriptor (held by us now), kHeldElsewhere or kUnusable (reported).
int Take(const std::string& strName)
{
    if (Holds(strName))
        return Classes()[strName].fdLock;
    std::string strWhy;
    std::string strDir = GetRuntimeDirectory(&strWhy);
    int nErrno = 0;
    int fdLock = strDir.empty() ? kUnusable
                                : OpenLockFile(GetClassLockPath(strName.c_str()), strWhy, nErrno);
    if (fdLock >= 0)
        fdLock = LockFile(fdLock);
    int fdGuard = kNoGuard;
    if (fdLock >= 0) {
        fdGuard = TakeGuard(strName, fdLock, strWhy);
        if (fdGuard == kHeldElsewhere || fdGuard == kUnusable) {
            close(fdLock);
            fdLock = fdGuard;
        }
    }
    if (fdLock == kUnusable)
        Report(strWhy.empty() ? "the lock cannot be taken" : strWhy);
    if (fdLock >= 0) {
        Classes()[strName].fdLock = fdLock;
        Classes()[strName].fdGuard = fdGuard;
    }
    return fdLock;
}

} // namespace

std::string GetClassLockPath(const char* lpszClassName)
{
    std::string strDir = GetRuntimeDirectory();
    return strDir.empty() ? std::string() : strDir + "/" + lpszClassName + ".lock";
}

bool FindWindow(const char* lpszClassName, const char* /*lpszWindowName*/)
{
    std::string strName = lpszClassName;
    if (Holds(strName))
        return true;
    return Take(strName) < 0;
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
    for (int fd : {it->second.fdLock, it->second.fdGuard})
        if (fd >= 0)
            close(fd); // the kernel drops the lock with its last descriptor
    Classes().erase(it);
    return bHeld;
}

int GetClassIconID(const char* lpszClassName)
{
    auto it = Classes().find(lpszClassName);
    return it == Classes().end() ? 0 : it->second.nIconID;
}
