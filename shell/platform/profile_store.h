#pragma once
// An initialisation file: sections of key=value lines, read and written in place.

#include <string>

class CProfileStore {
public:
    explicit CProfileStore(std::string strPath);
    const std::string& GetPath() const { return m_strPath; }

    // The stored text (at most nMaxChars - 1 characters) or strDefault when the key is absent.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault, int nMaxChars = 260) const;
    // The stored signed decimal integer, or nDefault when the key is absent.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // Creates the folder, file, section and key as needed; false when nothing could be written.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

private:
    std::string m_strPath;
};
