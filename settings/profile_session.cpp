#include "settings/profile_session.h"

#include "settings/profile_cache.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kLockWaitMs = 5000; // a save takes milliseconds; a holder stuck longer is refused

bool WriteFully(int fd, const std::string& strData)
{
    size_t nDone = 0;
    while (nDone < strData.size()) {
        ssize_t n = write(fd, strData.data() + nDone, strData.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

bool MakeFolders(const std::string& strFolder)
{
    for (size_t nSlash = strFolder.find('/', 1);; nSlash = strFolder.find('/', nSlash + 1)) {
        std::string strPart = strFolder.substr(0, nSlash);
        if (!strPart.empty() && mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (nSlash == std::string::npos)
            return true;
    }
}

// Why a file of this type cannot be the settings file.
std::string NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return " is a folder";
    if (S_ISFIFO(mode))
        return " is a FIFO";
    return " is not a regular file";
}

void SleepMs(int nMs)
{
    struct timespec ts = {nMs / 1000, (nMs % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

std::string& LastReport()
{
    static std::string strLast;
    return strLast;
}

void Report(const std::string& strMessage)
{
    if (strMessage == LastReport())
        return;
    LastReport() = strMessage;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, strMessage.c_str());
}

} // namespace

CProfileSession::CProfileSession(const std::string& strPath) : m_strPath(strPath)
{
    m_bOpen = Open();
}

bool CProfileSession::ReadAll(int fd, std::string& strBytes)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        strBytes.append(buffer, static_cast<size_t>(n));
    }
}

CProfileSession::~CProfileSession()
{
    if (m_fdLock >= 0)
        close(m_fdLock); // releases the lock
    if (m_fdFolder >= 0)
        close(m_fdFolder);
}

bool CProfileSession::Open()
{
    if (m_strPath.empty())
        return Fail("there is no settings file (no home folder)");
    std::string strFile = m_strPath;
    struct stat st = {};
    if (lstat(strFile.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* pszReal = realpath(strFile.c_str(), nullptr);
        if (pszReal == nullptr)
            return Fail(m_strPath + " is a link to nowhere", errno);
        strFile = pszReal;
        std::free(pszReal);
    }
    size_t nSlash = strFile.rfind('/');
    m_strFolder = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : strFile.substr(0, nSlash);
    m_strName = nSlash == std::string::npos ? strFile : strFile.substr(nSlash + 1);
    if (m_strName.empty())
        return Fail(m_strPath + " names no file");
    // Nothing is made beside a file or in a folder of another user (root saving with a user's
    // environment, say): a file made there would belong to the wrong user from then on.
    if (lstat(strFile.c_str(), &st) == 0 && st.st_uid != geteuid())
        return Fail(strFile + " belongs to another user");
    MakeFolders(m_strFolder);
    m_fdFolder = open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fdFolder < 0)
        return Fail(m_strFolder, errno);
    if (fstat(m_fdFolder, &st) != 0 || st.st_uid != geteuid())
        return Fail(m_strFolder + " belongs to another user");
    return TakeLock() && ReadTarget();
}

bool CProfileSession::TakeLock()
{
    std::string strLock = m_strName + ".lock";
    m_fdLock = openat(m_fdFolder, strLock.c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_fdLock < 0)
        return Fail(m_strFolder + "/" + strLock, errno);
    struct stat st;
    if (fstat(m_fdLock, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return Fail(m_strFolder + "/" + strLock + " is not a file of this user");
    for (int nWaited = 0;; nWaited += 10) {
        if (flock(m_fdLock, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Fail(m_strFolder + "/" + strLock, errno);
        if (nWaited >= kLockWaitMs)
            return Fail(m_strFolder + "/" + m_strName + " is being saved by another program");
        SleepMs(10);
    }
}

bool CProfileSession::ReadTarget()
{
    int fd = openat(m_fdFolder, m_strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ELOOP)
            return Fail(m_strFolder + "/" + m_strName + " is a symbolic link");
        return Fail(m_strFolder + "/" + m_strName, errno);
    }
    std::string strBytes;
    bool bOk = fstat(fd, &m_stFile) == 0 && S_ISREG(m_stFile.st_mode);
    int nErrno = 0;
    if (bOk && !ReadAll(fd, strBytes)) {
        nErrno = errno;
        bOk = false;
    }
    close(fd);
    if (!bOk)
        return Fail(m_strFolder + "/" + m_strName + (nErrno ? "" : NotRegular(m_stFile.st_mode)),
                    nErrno);
    m_bExists = true;
    m_pImage = std::make_shared<CProfileImage>(strBytes);
    return true;
}

bool CProfileSession::CheckReplaceable()
{
    if (!m_bExists)
        return true;
    std::string strFile = m_strFolder + "/" + m_strName;
    if (m_stFile.st_uid != geteuid())
        return Fail(strFile + " belongs to another user");
    if ((m_stFile.st_mode & S_IWUSR) == 0)
        return Fail(strFile + " is read-only");
    return true;
}

bool CProfileSession::WriteTemporary(const std::string& strTemp, const std::string& strBytes,
                                     int& fd)
{
    // Under the lock no one else uses the name: what stands there is left from a killed save.
    unlinkat(m_fdFolder, strTemp.c_str(), 0);
    fd = openat(m_fdFolder, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0600);
    if (fd < 0)
        return false;
    if (m_bExists) {
        if (fchown(fd, m_stFile.st_uid, m_stFile.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), m_stFile.st_gid);
        if (fchmod(fd, m_stFile.st_mode & 07777) != 0)
            return false;
    } else if (fchmod(fd, 0600) != 0) {
        return false;
    }
    return WriteFully(fd, strBytes) && fsync(fd) == 0;
}

// A change after a commit must not show in the image kept of the file.
CProfileImage& CProfileSession::GetImage()
{
    if (m_bKept) {
        CProfileCache::Forget(m_strPath);
        m_bKept = false;
    }
    return *m_pImage;
}

bool CProfileSession::Commit()
{
    if (!m_bOpen) {
        Report("the settings were not saved: " + m_strError);
        return false;
    }
    if (!m_pImage->IsChanged())
        return true;
    if (!CheckReplaceable()) {
        Report("the settings were not saved: " + m_strError);
        return false;
    }
    std::string strTemp = m_strName + ".tmp";
    int fd = -1;
    std::string strBytes = m_pImage->GetBytes();
    bool bOk = WriteTemporary(strTemp, strBytes, fd);
    int nErrno = errno;
    if (fd >= 0 && close(fd) != 0 && bOk) {
        nErrno = errno;
        bOk = false;
    }
    if (bOk && renameat(m_fdFolder, strTemp.c_str(), m_fdFolder, m_strName.c_str()) != 0) {
        nErrno = errno;
        bOk = false;
    }
    if (!bOk) {
        unlinkat(m_fdFolder, strTemp.c_str(), 0);
        Fail(m_strFolder + "/" + m_strName, nErrno);
        Report("the settings were not saved: " + m_strError);
        return false;
    }
    fsync(m_fdFolder);
    LastReport().clear();
    m_pImage->ClearChanged(); // the file is the image now
    m_bExists = fstatat(m_fdFolder, m_strName.c_str(), &m_stFile, AT_SYMLINK_NOFOLLOW) == 0;
    if (m_bExists) {
        CProfileCache::KeepWritten(m_strPath, m_stFile, m_pImage);
        m_bKept = true;
    }
    return true;
}

bool CProfileSession::Fail(const std::string& strWhat, int nErrno)
{
    m_strError = nErrno != 0 ? strWhat + ": " + std::strerror(nErrno) : strWhat;
    return false;
}
