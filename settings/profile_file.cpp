#include "settings/profile_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "settings/trusted_link.h"

namespace {

constexpr int kReadTries = 5; // a file that changes under every read is taken as last read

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

bool IsSameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool IsBefore(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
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

} // namespace

CProfileFile::~CProfileFile()
{
    CloseFile();
    if (m_fdFolder >= 0)
        close(m_fdFolder);
}

void CProfileFile::CloseFile()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_st = {};
}

bool CProfileFile::Locate(const std::string& strPath, bool bForWriting)
{
    if (strPath.empty())
        return Fail("there is no settings file (no home folder)");
    std::string strFile;
    if (!CTrustedLink::Resolve(strPath, strFile, m_strError))
        return false;
    size_t nSlash = strFile.rfind('/');
    m_strFolder = CTrustedLink::FolderOf(strFile);
    m_strName = nSlash == std::string::npos ? strFile : strFile.substr(nSlash + 1);
    if (m_strName.empty())
        return Fail(strPath + " names no file");
    // Nothing is made beside a file or in a folder of another user (root saving with a user's
    // environment, say): a file made there would belong to the wrong user from then on. What
    // root has put in place may be read: no other user could have.
    m_bForWriting = bForWriting;
    struct stat st;
    if (lstat(strFile.c_str(), &st) == 0 && !IsOwner(st.st_uid))
        return Fail(strFile + " belongs to another user");
    if (bForWriting)
        MakeFolders(m_strFolder);
    m_fdFolder = open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fdFolder < 0)
        return !bForWriting && errno == ENOENT ? true : Fail(m_strFolder, errno);
    if (fstat(m_fdFolder, &st) != 0 || !IsOwner(st.st_uid))
        return Fail(m_strFolder + " belongs to another user");
    return true;
}

bool CProfileFile::IsOwner(uid_t uid) const
{
    return uid == geteuid() || (uid == 0 && !m_bForWriting);
}

bool CProfileFile::Open()
{
    CloseFile();
    if (m_fdFolder < 0)
        return m_strError.empty();
    m_fd = openat(m_fdFolder, m_strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno == ELOOP)
            return Fail(GetFullName() + " is a symbolic link");
        return Fail(GetFullName(), errno);
    }
    if (fstat(m_fd, &m_st) != 0) {
        int nErrno = errno;
        CloseFile();
        return Fail(GetFullName(), nErrno);
    }
    if (!S_ISREG(m_st.st_mode)) {
        std::string strWhy = NotRegular(m_st.st_mode);
        CloseFile();
        return Fail(GetFullName() + strWhy);
    }
    if (!IsOwner(m_st.st_uid)) {
        CloseFile();
        return Fail(GetFullName() + " belongs to another user");
    }
    return true;
}

bool CProfileFile::Read(CProfileBytes& bytes)
{
    for (int nTry = 1;; ++nTry) {
        struct stat before, after;
        if (fstat(m_fd, &before) != 0 || lseek(m_fd, 0, SEEK_SET) != 0 || !bytes.ReadFrom(m_fd) ||
            fstat(m_fd, &after) != 0)
            return Fail(GetFullName(), errno);
        m_st = before;
        if (IsSameFile(before, after) || nTry == kReadTries)
            return true;
    }
}

// A read lease cannot be had while any program has the file open for writing. One that
// asks to open it in the moment the lease is held breaks it: the kernel then signals this
// process with SIGURG, which is ignored unless a program asks for it.
bool CProfileFile::WaitForWriters(int nMs) const
{
    if (m_fd < 0 || fcntl(m_fd, F_SETSIG, SIGURG) != 0)
        return true;
    for (int nWaited = 0;; nWaited += 10) {
        if (fcntl(m_fd, F_SETLEASE, F_RDLCK) == 0) {
            fcntl(m_fd, F_SETLEASE, F_UNLCK);
            break;
        }
        if (errno != EAGAIN)
            break; // no leases here: the times tell what changed
        if (nWaited >= nMs)
            return false;
        SleepMs(10);
    }
    return true;
}

// Its change time is left out: a file replaced at its name is unlinked, which changes it.
bool CProfileFile::IsUnchanged() const
{
    struct stat st;
    return m_fd >= 0 && fstat(m_fd, &st) == 0 && st.st_size == m_st.st_size &&
           IsSameTime(st.st_mtim, m_st.st_mtim);
}

bool CProfileFile::IsAtName() const
{
    struct stat st;
    if (fstatat(m_fdFolder, m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return m_fd < 0 && errno == ENOENT;
    return m_fd >= 0 && st.st_dev == m_st.st_dev && st.st_ino == m_st.st_ino;
}

bool CProfileFile::IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           IsSameTime(a.st_mtim, b.st_mtim) && IsSameTime(a.st_ctim, b.st_ctim);
}

// The file system stamps a change with the coarse clock, cut to its granularity: a time with
// no nanoseconds may stand for any moment of its second.
bool CProfileFile::IsSettledBefore(const struct stat& st, const struct timespec& tBegun)
{
    struct timespec tChanged = st.st_ctim;
    if (tChanged.tv_nsec == 0)
        tChanged.tv_sec += 1;
    return IsBefore(tChanged, tBegun);
}

struct timespec CProfileFile::FileClock()
{
    struct timespec ts = {};
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    return ts;
}

void CProfileFile::Report(const std::string& strMessage)
{
    if (strMessage == LastReport())
        return;
    LastReport() = strMessage;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, strMessage.c_str());
}

void CProfileFile::ForgetLastReport()
{
    LastReport().clear();
}

bool CProfileFile::Fail(const std::string& strWhat, int nErrno)
{
    m_strError = nErrno != 0 ? strWhat + ": " + std::strerror(nErrno) : strWhat;
    return false;
}
