#include "settings/profile_session.h"

#include "settings/profile_cache.h"
#include "settings/trusted_link.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kLockWaitMs = 5000; // a save takes milliseconds; a holder stuck longer is refused
constexpr size_t kWriteBuffer = 65536;

bool WriteFully(int fd, const char* pData, size_t nSize)
{
    size_t nDone = 0;
    while (nDone < nSize) {
        ssize_t n = write(fd, pData + nDone, nSize - nDone);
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

// A save that failed, said on standard error once until one succeeds or the cause changes.
void ReportNotSaved(const std::string& strCause)
{
    const std::string strMessage = "the settings were not saved: " + strCause;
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
    // Room for the whole file at once: a string grown by doubling would hold up to twice it.
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        try {
            strBytes.reserve(strBytes.size() + static_cast<size_t>(st.st_size) + 1);
        } catch (const std::exception&) {
            errno = ENOMEM;
            return false;
        }
    }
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
    std::string strFile;
    if (!CTrustedLink::Resolve(m_strPath, strFile, m_strError))
        return false;
    struct stat st = {};
    size_t nSlash = strFile.rfind('/');
    m_strFolder = CTrustedLink::FolderOf(strFile);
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
    // The image kept of this very file is taken, not read again: a copy shares its bytes.
    std::shared_ptr<const CProfileImage> pKept;
    if (bOk && (pKept = CProfileCache::Find(m_strPath, m_stFile))) {
        close(fd);
        m_bExists = true;
        m_pImage = std::make_shared<CProfileImage>(*pKept);
        return true;
    }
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
    m_pImage = std::make_shared<CProfileImage>(std::move(strBytes));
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

bool CProfileSession::WriteTemporary(const std::string& strTemp, int& fd)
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
    // Written in pieces as the image hands them out: no second copy of a long file.
    std::string strBuffer;
    strBuffer.reserve(kWriteBuffer);
    bool bOk = m_pImage->WriteTo([fd, &strBuffer](const char* p, size_t n) {
        if (strBuffer.size() + n > kWriteBuffer) {
            if (!WriteFully(fd, strBuffer.data(), strBuffer.size()))
                return false;
            strBuffer.clear();
        }
        if (n >= kWriteBuffer)
            return WriteFully(fd, p, n);
        strBuffer.append(p, n);
        return true;
    });
    return bOk && WriteFully(fd, strBuffer.data(), strBuffer.size()) && fsync(fd) == 0;
}

bool CProfileSession::Commit()
{
    if (!m_bOpen) {
        ReportNotSaved(m_strError);
        return false;
    }
    if (!m_pImage->IsChanged())
        return true;
    if (!CheckReplaceable()) {
        ReportNotSaved(m_strError);
        return false;
    }
    std::string strTemp = m_strName + ".tmp";
    int fd = -1;
    bool bOk = WriteTemporary(strTemp, fd);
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
        ReportNotSaved(m_strError);
        return false;
    }
    fsync(m_fdFolder);
    LastReport().clear();
    m_pImage->ClearChanged(); // the file is the image now
    m_bExists = fstatat(m_fdFolder, m_strName.c_str(), &m_stFile, AT_SYMLINK_NOFOLLOW) == 0;
    // A copy: what the session changes after this is not in the file.
    if (m_bExists)
        CProfileCache::KeepWritten(m_strPath, m_stFile,
                                   std::make_shared<const CProfileImage>(*m_pImage));
    return true;
}

bool CProfileSession::Fail(const std::string& strWhat, int nErrno)
{
    m_strError = nErrno != 0 ? strWhat + ": " + std::strerror(nErrno) : strWhat;
    return false;
}
