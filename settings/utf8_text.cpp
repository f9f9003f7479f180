/*
 * Finds a character's byte offset by counting non-continuation bytes.
 */
#include "settings/utf8_text.h"

size_t CUtf8Text::CharOffset(const char* p, size_t n, size_t nChar)
{
    if (nChar >= n)
        return n;
    size_t nSeen = 0;
    for (size_t i = 0; i < n; ++i) {
        // In C3 A9 31, A9 is not counted, so nChar 1 gives 2.
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80 && nSeen++ == nChar)
            return i;
    }
    return n;
}
