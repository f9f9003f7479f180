#pragma once
// An initialisation file: sections of key=value lines, read and written in place.
//
// Sections and keys are compared without ASCII case, blanks around keys and values are
// dropped, and a matching pair of quotes around a value is dropped. The first of two equal
// keys wins. Every call reads the file afresh; every write rewrites it atomically and keeps
// all lines it did not change. A file that is not valid UTF-8 is read as code page 932 and
// written back as UTF-8.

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
    // A line break in strValue becomes a blank; a section holding ']' or a key holding '=' (or
    // either holding a line break, or empty) cannot be stored and gives false.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

private:
    std::string m_strPath;
};
