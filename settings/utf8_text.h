#pragma once
// Characters of UTF-8 text, where limits count characters and the text is held as bytes. A
// character is a lead byte with the continuation bytes after it; the text need not be valid:
// every byte that is no continuation byte begins one.

#include <cstddef>

class CUtf8Text {
public:
    // The byte offset where character nChar (counted from 0) of the n bytes at p begins; n
    // when they hold no such character. Cutting there keeps the first nChar characters whole.
    static size_t CharOffset(const char* p, size_t n, size_t nChar);
};
