#include "settings/profile_session.h"

#include "settings/profile_cache.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kLockWaitMs = 5000; // a save takes milliseconds; a holder stuck longer is refused
constexpr int kMaxRounds = 8;     // of reading again after another program's change
constexpr size_t kWriteBuffer = 65536;

// write may take only part of the data, so the loop goes on from nDone. A return of 0 sets no
// errno, hence ENOSPC for the caller's message. With nSize 0 nothing is written and the result is
// true.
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

void SleepMs(int nMs)
{
    // Split because tv_nsec must stay below one billion: 10 ms gives 0 s and 10000000 ns.
    struct timespec ts = {nMs / 1000, (nMs % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

long long NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The file at the name is the one of st (absent when !bExists), unchanged.
bool IsStill(int fdFolder, const std::string& strName, const struct stat& st, bool bExists)
{
    struct stat now;
    if (fstatat(fdFolder, strName.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return !bExists && errno == ENOENT;
    return bExists && CProfileFile::IsSameFile(now, st);
}

// A save that failed, said on standard error once until one succeeds or the cause changes.
void ReportNotSaved(const std::string& strCause)
{
    CProfileFile::Report("the settings were not saved: " + strCause);
}

} // namespace

CProfileSession::CProfileSession(const std::string& strPath) : m_strPath(strPath)
{
    m_bOpen = Open();
}

CProfileSession::~CProfileSession()
{
    if (m_fdLock >= 0)
        close(m_fdLock); // releases the lock
}

bool CProfileSession::Open()
{
    if (!m_file.Locate(m_strPath, true)) {
        m_strError = m_file.GetError();
        return false;
    }
    return TakeLock() && ReadTarget();
}

bool CProfileSession::TakeLock()
{
    std::string strLock = m_file.GetName() + ".lock";
    std::string strFull = m_file.GetFullName() + ".lock";
    m_fdLock = openat(m_file.GetFolder(), strLock.c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_fdLock < 0)
        return Fail(strFull, errno);
    struct stat st;
    if (fstat(m_fdLock, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return Fail(strFull + " is not a file of this user");
    for (int nWaited = 0;; nWaited += 10) {
        if (flock(m_fdLock, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Fail(strFull, errno);
        if (nWaited >= kLockWaitMs)
            return Fail(m_file.GetFullName() + " is being saved by another program");
        SleepMs(10);
    }
}

// The image kept of this very file is taken, not read again: a copy shares its bytes.
bool CProfileSession::ReadTarget()
{
    if (!m_file.Open()) {
        m_strError = m_file.GetError();
        return false;
    }
    if (!m_file.Exists())
        return true;
    // A program that is rewriting the file is let finish; the file is then looked at anew.
    if (!m_file.WaitForWriters(0)) {
        m_file.WaitForWriters(CProfileFile::WRITER_WAIT_MS);
        if (!m_file.Open()) {
            m_strError = m_file.GetError();
            return false;
        }
        if (!m_file.Exists())
            return true;
    }
    if (std::shared_ptr<const CProfileImage> pKept =
            CProfileCache::Find(m_strPath, m_file.GetStat())) {
        m_pImage = std::make_shared<CProfileImage>(*pKept);
        return true;
    }
    CProfileBytes bytes;
    if (!m_file.Read(bytes)) {
        m_strError = m_file.GetError();
        return false;
    }
    m_pImage = std::make_shared<CProfileImage>(std::move(bytes));
    return true;
}

bool CProfileSession::WriteString(const std::string& strSection, const std::string& strKey,
                                  const std::string& strValue)
{
    if (!m_pImage->WriteString(strSection, strKey, strValue))
        return false;
    m_writes.push_back({strSection, strKey, strValue});
    return true;
}

bool CProfileSession::WriteInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    return WriteString(strSection, strKey, std::to_string(nValue));
}

// The session's writes made again on the file as it is now (read into m_file).
bool CProfileSession::Rebase()
{
    CProfileBytes bytes;
    if (m_file.Exists() && !m_file.Read(bytes)) {
        m_strError = m_file.GetError();
        return false;
    }
    m_pImage = std::make_shared<CProfileImage>(std::move(bytes));
    for (const Write& write : m_writes)
        m_pImage->WriteString(write.strSection, write.strKey, write.strValue);
    return true;
}

bool CProfileSession::CheckReplaceable()
{
    if (!m_file.Exists())
        return true;
    const struct stat& st = m_file.GetStat();
    if (st.st_uid != geteuid())
        return Fail(m_file.GetFullName() + " belongs to another user");
    if ((st.st_mode & S_IWUSR) == 0)
        return Fail(m_file.GetFullName() + " is read-only");
    return true;
}

bool CProfileSession::WriteTemporary(const std::string& strTemp, int& fd)
{
    const int fdFolder = m_file.GetFolder();
    // Under the lock no one else uses the name: what stands there is left from a killed save.
    unlinkat(fdFolder, strTemp.c_str(), 0);
    fd = openat(fdFolder, strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0600);
    if (fd < 0)
        return false;
    if (m_file.Exists()) {
        const struct stat& st = m_file.GetStat();
        if (fchown(fd, st.st_uid, st.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        if (fchmod(fd, st.st_mode & 07777) != 0)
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

void CProfileSession::SayIfLinked()
{
    static std::set<std::string> said;
    if (!m_file.Exists() || m_file.GetStat().st_nlink <= 1)
        return;
    std::string strFile = m_file.GetFullName();
    if (said.insert(strFile).second)
        CProfileFile::Report(strFile +
                             " has other hard links: they keep the settings as they were");
}

// Until the file replaced is the one the image was made from, and no one wrote to it after.
bool CProfileSession::Replace()
{
    const int fdFolder = m_file.GetFolder();
    const std::string& strName = m_file.GetName();
    const std::string strTemp = strName + ".tmp";
    const long long nGiveUp = NowMs() + CProfileFile::WRITER_WAIT_MS;
    struct stat stAtName = m_file.GetStat(); // what the name holds, as far as the session knows
    bool bExistsAtName = m_file.Exists();
    for (int nRound = 1;; ++nRound) {
        const bool bLastRound = nRound == kMaxRounds || NowMs() >= nGiveUp;
        int fd = -1;
        bool bOk = WriteTemporary(strTemp, fd) && fstat(fd, &m_stWritten) == 0;
        int nErrno = errno;
        if (fd >= 0 && close(fd) != 0 && bOk) {
            nErrno = errno;
            bOk = false;
        }
        if (bOk && !bLastRound && !IsStill(fdFolder, strName, stAtName, bExistsAtName)) {
            // Changed since the read: made again on what is there now.
            unlinkat(fdFolder, strTemp.c_str(), 0);
            if (!m_file.Open()) {
                m_strError = m_file.GetError();
                return false;
            }
            m_file.WaitForWriters(static_cast<int>(nGiveUp - NowMs()));
            if (!Rebase())
                return false;
            stAtName = m_file.GetStat();
            bExistsAtName = m_file.Exists();
            continue;
        }
        SayIfLinked();
        if (bOk && renameat(fdFolder, strTemp.c_str(), fdFolder, strName.c_str()) != 0) {
            nErrno = errno;
            bOk = false;
        }
        if (!bOk) {
            unlinkat(fdFolder, strTemp.c_str(), 0);
            return Fail(m_file.GetFullName(), nErrno);
        }
        fsync(fdFolder);
        // A program that had the old file open writes on into it, where no one would read it:
        // what it wrote is taken from there.
        // One that is still at it when the wait is over is left to it.
        if (!bLastRound && m_file.Exists() &&
            m_file.WaitForWriters(static_cast<int>(nGiveUp - NowMs()))) {
            if (!m_file.IsUnchanged()) {
                fstatat(fdFolder, strName.c_str(), &stAtName, AT_SYMLINK_NOFOLLOW);
                bExistsAtName = true;
                if (!Rebase())
                    return false;
                continue;
            }
        }
        return true;
    }
}

bool CProfileSession::Commit()
{
    if (!m_bOpen) {
        ReportNotSaved(m_strError);
        return false;
    }
    if (!m_pImage->IsChanged()) {
        m_writes.clear();
        return true;
    }
    if (!CheckReplaceable() || !Replace()) {
        ReportNotSaved(m_strError);
        return false;
    }
    CProfileFile::ForgetLastReport();
    m_pImage->ClearChanged(); // the file is the image now
    m_writes.clear();
    // The file just written is trusted as it stands, while it is still the one written: a
    // copy, since what the session changes after this is not in the file.
    if (m_file.Open() && m_file.Exists() && IsWritten(m_file.GetStat()))
        CProfileCache::KeepWritten(m_strPath, m_file.GetStat(),
                                   std::make_shared<const CProfileImage>(*m_pImage));
    return true;
}

// The rename changes the change time, not the rest.
bool CProfileSession::IsWritten(const struct stat& st) const
{
    return st.st_dev == m_stWritten.st_dev && st.st_ino == m_stWritten.st_ino &&
           st.st_size == m_stWritten.st_size && st.st_mtim.tv_sec == m_stWritten.st_mtim.tv_sec &&
           st.st_mtim.tv_nsec == m_stWritten.st_mtim.tv_nsec;
}

bool CProfileSession::Fail(const std::string& strWhat, int nErrno)
{
    m_strError = nErrno != 0 ? strWhat + ": " + std::strerror(nErrno) : strWhat;
    return false;
}
