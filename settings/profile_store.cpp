/*
 * Answers lookups from an image of the whole file and sends each write through an edit session.
 * Read takes the image from the open group, the cache or the disk, in that order. WriteString
 * changes the group's session when BeginWrites has made one; otherwise it opens, commits and drops
 * its own. m_nWriteDepth decides when the shared session starts and ends.
 */
#include "settings/profile_store.h"

#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/profile_cache.h"
#include "settings/profile_session.h"
#include "settings/trusted_link.h"

CProfileStore::CProfileStore(std::string strPath) : m_strPath(std::move(strPath)) {}

// Defined here, where CProfileSession is complete, because the unique_ptr must be able to delete
// it.
CProfileStore::~CProfileStore() = default;
CProfileStore::CProfileStore(CProfileStore&&) noexcept = default;

std::shared_ptr<const CProfileImage> CProfileStore::Read() const
{
    // A copy, so later writes of the group do not change an image already handed out.
    if (m_pSession)
        return std::make_shared<const CProfileImage>(
            static_cast<const CProfileSession&>(*m_pSession).GetImage());
    static const auto pEmpty = std::make_shared<const CProfileImage>();
    // Non-blocking, so that a FIFO in place of the file cannot freeze the program; a link is
    // followed only where a save would follow it.
    std::string strFile, strError;
    if (!CTrustedLink::Resolve(m_strPath, strFile, strError))
        return pEmpty;
    int fd = open(strFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return pEmpty;
    struct stat st;
    // Checked on the open descriptor, so the type and the st given to the cache belong to the very
    // file that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return pEmpty;
    }
    std::shared_ptr<const CProfileImage> pImage = CProfileCache::Find(m_strPath, st);
    if (pImage) {
        close(fd);
        return pImage;
    }
    time_t tRead = time(nullptr);
    std::string strBytes;
    bool bOk = CProfileSession::ReadAll(fd, strBytes);
    close(fd);
    if (!bOk)
        return pEmpty;
    pImage = std::make_shared<const CProfileImage>(std::move(strBytes));
    CProfileCache::KeepRead(m_strPath, st, tRead, pImage);
    return pImage;
}

std::string CProfileStore::GetString(const std::string& strSection, const std::string& strKey,
                                     const std::string& strDefault, int nMaxChars) const
{
    return Read()->GetString(strSection, strKey, strDefault, nMaxChars);
}

int CProfileStore::GetInt(const std::string& strSection, const std::string& strKey,
                          int nDefault) const
{
    return Read()->GetInt(strSection, strKey, nDefault);
}

bool CProfileStore::WriteString(const std::string& strSection, const std::string& strKey,
                                const std::string& strValue)
{
    // Refused names touch nothing, not even the lock.
    CProfileImage probe;
    if (!probe.WriteString(strSection, strKey, strValue))
        return false;
    // Inside a group, true means only that the image in memory took the change; CommitWrites does
    // the saving.
    if (m_pSession)
        return m_pSession->IsOpen() &&
               m_pSession->GetImage().WriteString(strSection, strKey, strValue);
    CProfileSession session(m_strPath);
    return session.GetImage().WriteString(strSection, strKey, strValue) && session.Commit();
}

bool CProfileStore::WriteInt(const std::string& strSection, const std::string& strKey, int nValue)
{
    return WriteString(strSection, strKey, std::to_string(nValue));
}

void CProfileStore::BeginWrites()
{
    if (m_nWriteDepth++ == 0)
        m_pSession = std::make_unique<CProfileSession>(m_strPath);
}

bool CProfileStore::CommitWrites()
{
    // After two BeginWrites the depth is 2: the first CommitWrites lowers it to 1 and returns true
    // with nothing saved, the second reaches 0 and commits.
    if (m_nWriteDepth == 0 || --m_nWriteDepth > 0)
        return true;
    bool bOk = m_pSession->Commit();
    m_pSession.reset(); // releases the lock
    return bOk;
}
