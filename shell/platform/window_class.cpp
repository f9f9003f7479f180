#include "shell/platform/window_class.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "shell/platform/user_dirs.h"

namespace {

struct ClassRecord {
    int fdLock = -1; // holds the lock while open
    int nIconID = 0;
};

std::map<std::string, ClassRecord>& Classes()
{
    static std::map<std::string, ClassRecord> classes;
    return classes;
}

void MakeDirectory(const std::string& strDir)
{
    // The settings folder may not exist yet on a fresh account; its parent normally does.
    std::string::size_type nSlash = 0;
    while ((nSlash = strDir.find('/', nSlash + 1)) != std::string::npos)
        mkdir(strDir.substr(0, nSlash).c_str(), 0700);
    mkdir(strDir.c_str(), 0700);
}

constexpr int kHeldElsewhere = -1;
constexpr int kNoLockFile = -2;

// The open, locked descriptor, kHeldElsewhere or kNoLockFile.
int TakeLock(const std::string& strPath)
{
    int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return kNoLockFile;
    int nResult;
    do {
        nResult = flock(fd, LOCK_EX | LOCK_NB);
    } while (nResult != 0 && errno == EINTR);
    if (nResult != 0) {
        close(fd);
        return kHeldElsewhere;
    }
    return fd;
}

bool Holds(const std::string& strName)
{
    auto it = Classes().find(strName);
    return it != Classes().end() && it->second.fdLock >= 0;
}

// The lock's descriptor (held by us now), kHeldElsewhere or kNoLockFile.
int Take(const std::string& strName)
{
    if (Holds(strName))
        return Classes()[strName].fdLock;
    MakeDirectory(GetRuntimeDirectory());
    int fd = TakeLock(GetClassLockPath(strName.c_str()));
    if (fd >= 0)
        Classes()[strName].fdLock = fd;
    return fd;
}

} // namespace

std::string GetClassLockPath(const char* lpszClassName)
{
    return GetRuntimeDirectory() + "/" + lpszClassName + ".lock";
}

bool FindWindow(const char* lpszClassName, const char* /*lpszWindowName*/)
{
    std::string strName = lpszClassName;
    if (Holds(strName))
        return true;
    // A lock file that cannot be made must not keep the program from starting.
    return Take(strName) == kHeldElsewhere;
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
    if (it->second.fdLock < 0) {
        Classes().erase(it);
        return false;
    }
    flock(it->second.fdLock, LOCK_UN);
    close(it->second.fdLock);
    Classes().erase(it);
    return true;
}

int GetClassIconID(const char* lpszClassName)
{
    auto it = Classes().find(lpszClassName);
    return it == Classes().end() ? 0 : it->second.nIconID;
}
