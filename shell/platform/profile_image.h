#pragma once
// An initialisation file in memory: sections of key=value lines. Plain C++.
//
// Sections and keys are compared without ASCII case, blanks around keys and values are
// dropped, and a matching pair of quotes around a value is dropped. The first of two equal
// keys wins. A write changes only the line of its key; a new key goes after the last key of
// the first section of its name, a new section at the end. Each line is read as UTF-8 when it
// is valid UTF-8, else as code page 932; bytes that are neither are kept as they are.

#include <list>
#include <string>
#include <unordered_map>

class CProfileImage {
public:
    CProfileImage() = default;
    explicit CProfileImage(const std::string& strBytes);
    CProfileImage(CProfileImage&&) = default; // a list keeps its iterators when moved
    CProfileImage& operator=(CProfileImage&&) = default;
    CProfileImage(const CProfileImage&) = delete;
    CProfileImage& operator=(const CProfileImage&) = delete;

    // The file's text, UTF-8 wherever it could be read as text.
    std::string GetBytes() const;

    // The stored value without its quotes; false when the key is absent.
    bool Find(const std::string& strSection, const std::string& strKey,
              std::string& strValue) const;
    // The stored text (at most nMaxChars - 1 characters) or strDefault when the key is absent.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault, int nMaxChars = 260) const;
    // The stored signed decimal integer, or nDefault when the key is absent or empty.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;
    // A line break in strValue becomes a blank; a section holding ']' or a key holding '=' (or
    // either holding a line break, or empty) cannot be stored and gives false.
    bool WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    bool WriteInt(const std::string& strSection, const std::string& strKey, int nValue);

    // Valid UTF-8: no overlong forms, surrogates or code points beyond U+10FFFF. The texts
    // written are UTF-8 (a line that is not would be read back as code page 932).
    static bool IsValidUtf8(const std::string& str);

    // True once a write changed a byte of the file.
    bool IsChanged() const { return m_bChanged; }
    // After the image was saved: what is in memory is what is on disk.
    void ClearChanged() { m_bChanged = false; }

private:
    struct Line {
        std::string strText;   // without its line ending
        std::string strEnding; // "\r\n", "\n"; "\r" or "" for a last line without a LF
    };
    using LineList = std::list<Line>;
    using LinePos = LineList::iterator;

    void IndexLines();
    void EndLine(Line& line) const;
    bool IsFirstLine(LineList::const_iterator pos) const { return pos == m_lines.begin(); }

    LineList m_lines;
    std::string m_strNewEnding = "\n"; // for lines we add: the file's own ending
    // Folded "section\nkey" to the key's first line; folded section to the line after which
    // its next new key goes.
    std::unordered_map<std::string, LinePos> m_keys;
    std::unordered_map<std::string, LinePos> m_sections;
    bool m_bChanged = false;
};
