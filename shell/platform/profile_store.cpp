/*
 * Reads and writes single values of an initialisation file named by its path. Each getter calls
 * Read and asks the image it returns, so nothing is kept between calls. WriteInt goes through
 * WriteString, which edits the image inside a CProfileSession and then commits it.
 */
#include "shell/platform/profile_store.h"

#include <utility>

#include "shell/platform/profile_session.h"

CProfileStore::CProfileStore(std::string strPath) : m_strPath(std::move(strPath)) {}

CProfileImage CProfileStore::Read() const {
    std::string strBytes;
    bool bExists = false;
    std::string strError;
    // A failed read gives an empty image, so the getters then answer with their defaults.
    if (!CProfileSession::ReadFile(m_strPath, strBytes, bExists, strError))
        return CProfileImage();
    return CProfileImage(strBytes);
}

std::string CProfileStore::GetString(const std::string& strSection, const std::string& strKey,
                                     const std::string& strDefault, int nMaxChars) const {
    return Read().GetString(strSection, strKey, strDefault, nMaxChars);
}

int CProfileStore::GetInt(const std::string& strSection, const std::string& strKey,
                          int nDefault) const {
    return Read().GetInt(strSection, strKey, nDefault);
}

bool CProfileStore::WriteString(const std::string& strSection, const std::string& strKey,
                                const std::string& strValue) {
    // Refused names touch nothing, not even the lock.
    CProfileImage probe;
    if (!probe.WriteString(strSection, strKey, strValue))
        return false;
    CProfileSession session(m_strPath);
    // Commit is reached only when the session's image took the write; either failure gives false.
    return session.GetImage().WriteString(strSection, strKey, strValue) && session.Commit();
}

bool CProfileStore::WriteInt(const std::string& strSection, const std::string& strKey, int nValue) {
    return WriteString(strSection, strKey, std::to_string(nValue));
}
