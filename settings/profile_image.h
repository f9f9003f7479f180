#pragma once
// An initialisation file in memory: sections of key=value lines. Plain C++.
//
// Sections and keys are compared without ASCII case, blanks around keys and values are
// dropped, and a matching pair of quotes around a value is dropped. The first of two equal
// keys wins. A write changes only the line of its key; a new key goes after the last key of
// the first section of its name, a new section at the end. Each line is read as UTF-8 when it
// is valid UTF-8, else as code page 932; bytes that are neither are kept as they are. Every
// line that no write changed is written out byte for byte as it was read.
//
// The bytes read are kept once and shared by every copy of the image; a copy carries only
// its own changes, so a copy is cheap and a change to one never shows in another. What a
// lookup needs of the bytes (where a section's lines are) is found on its first use and kept
// with them: memory stays near the file's own size, whatever its lines hold.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/profile_bytes.h"

class CProfileImage {
public:
    // The buffer a text is read into, its terminating NUL included: a text comes back with at
    // most MAX_TEXT_CHARS - 1 characters.
    enum { MAX_TEXT_CHARS = 260 };

    CProfileImage();
    explicit CProfileImage(std::string strBytes);
    explicit CProfileImage(CProfileBytes bytes);

    // The file's text: the lines read, with the changes made since.
    std::string GetBytes() const;
    // The same text handed to sink piece by piece, in order; false as soon as sink is.
    using Sink = std::function<bool(const char* pData, size_t nSize)>;
    bool WriteTo(const Sink& sink) const;

    // The stored value without its quotes; false when the key is absent.
    bool Find(const std::string& strSection, const std::string& strKey,
              std::string& strValue) const;
    // The stored text (at most nMaxChars - 1 characters) or strDefault when the key is absent.
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault, int nMaxChars = MAX_TEXT_CHARS) const;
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
    struct Text; // the bytes read, shared by copies

    // A line of the image: one read (by its offset in the bytes) or one added (by its index).
    struct Place {
        bool bAdded = false;
        size_t n = 0;
    };
    struct Added {
        std::string strText;
        int nNext = -1; // the added line after it, in the same run
    };

    bool FindPlace(const std::string& strId, const std::string& strFoldedSection,
                   const std::string& strFoldedKey, Place& place) const;
    std::string LineText(const Place& place) const;
    void InsertAfter(const Place& place, const std::string& strText, Place& added);
    void EndLastLine();

    std::shared_ptr<const Text> m_pText;
    std::map<size_t, std::string> m_replaced; // a read line's new text, by its offset
    std::vector<Added> m_added;
    std::map<size_t, int>
        m_runs; // first of the lines added after a read line (the size: at the end)
    std::map<std::string, int> m_addedKeys;      // "section\nkey", folded, to its added line
    std::map<std::string, Place> m_nextKeyAfter; // folded section to where its next new key goes
    std::string m_strLastSuffix;                 // the ending given to a last line read without one
    bool m_bChanged = false;
};
