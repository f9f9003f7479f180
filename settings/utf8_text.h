#pragma once
// Characters of UTF-8 text, where limits and positions count characters and the text is held
// as bytes. A character is a lead byte with the continuation bytes after it; the text need
// not be valid: every byte that is no continuation byte begins one.

#include <string>

class CUtf8Text {
public:
    // The characters that begin in the first nBytes bytes of str (all of str when longer).
    static size_t CountChars(const std::string& str, size_t nBytes = std::string::npos);
    // The byte offset where character nChar (counted from 0) begins; str.size() when str has
    // no such character. Cutting there keeps the first nChar characters whole.
    static size_t CharOffset(const std::string& str, size_t nChar);
};
