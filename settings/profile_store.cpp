/*
 * Serves reads and writes of one initialisation file by its path. Outside a group, a read takes
 * the kept image or reads the disk, and a write opens a session, changes its image and commits in
 * one call. BeginWrites sets m_pSession, and while it is set reads and writes go to that session.
 * Each BeginWrites needs its CommitWrites, since the session holds the file's lock until the
 * outermost one.
 */
#include "settings/profile_store.h"

#include <set>
#include <utility>

#include "settings/profile_cache.h"
#include "settings/profile_file.h"
#include "settings/profile_session.h"

namespace {

// Each reason once: the file is read at every option read.
void SayNotRead(const std::string& strWhy)
{
    static std::set<std::string> said;
    if (said.insert(strWhy).second)
        CProfileFile::Report("the settings were not read: " + strWhy);
}

} // namespace

CProfileStore::CProfileStore(std::string strPath) : m_strPath(std::move(strPath)) {}

// Defined here because destroying m_pSession needs the complete CProfileSession, which the header
// only declares.
CProfileStore::~CProfileStore() = default;
CProfileStore::CProfileStore(CProfileStore&&) noexcept = default;

std::shared_ptr<const CProfileImage> CProfileStore::Read() const
{
    // A copy, so later writes of the group do not change an image the caller still holds.
    if (m_pSession)
        return std::make_shared<const CProfileImage>(m_pSession->GetImage());
    static const auto pEmpty = std::make_shared<const CProfileImage>();
    CProfileFile file;
    if (m_strPath.empty())
        return pEmpty;
    if (!file.Locate(m_strPath, false) || !file.Open()) {
        SayNotRead(file.GetError());
        return pEmpty;
    }
    if (!file.Exists())
        return pEmpty;
    std::shared_ptr<const CProfileImage> pImage = CProfileCache::Find(m_strPath, file.GetStat());
    if (pImage)
        return pImage;
    file.WaitForWriters(CProfileFile::WRITER_WAIT_MS);
    // Taken before the read, so the time given to KeepRead is not later than the bytes.
    const struct timespec tBegun = CProfileFile::FileClock();
    CProfileBytes bytes;
    if (!file.Read(bytes)) {
        SayNotRead(file.GetError());
        return pEmpty;
    }
    pImage = std::make_shared<const CProfileImage>(std::move(bytes));
    CProfileCache::KeepRead(m_strPath, file.GetStat(), tBegun, pImage);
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
    // Within a group, true means only that the session took the write; saving waits for
    // CommitWrites.
    if (m_pSession)
        return m_pSession->IsOpen() && m_pSession->WriteString(strSection, strKey, strValue);
    CProfileSession session(m_strPath);
    return session.WriteString(strSection, strKey, strValue) && session.Commit();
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
    // After two BeginWrites the first CommitWrites takes the depth from 2 to 1 and returns true
    // with nothing saved yet; the second reaches 0 and commits.
    if (m_nWriteDepth == 0 || --m_nWriteDepth > 0)
        return true;
    bool bOk = m_pSession->Commit();
    m_pSession.reset(); // releases the lock
    return bOk;
}
