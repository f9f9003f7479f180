/*
 * Converts between byte positions and character counts in UTF-8 text by looking only for lead
 * bytes.
 */
#include "settings/utf8_text.h"

#include <algorithm>

namespace {

bool IsLeadByte(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
}

} // namespace

size_t CUtf8Text::CountChars(const std::string& str, size_t nBytes)
{
    auto itEnd = str.begin() + static_cast<std::ptrdiff_t>(std::min(nBytes, str.size()));
    return static_cast<size_t>(std::count_if(str.begin(), itEnd, IsLeadByte));
}

size_t CUtf8Text::CharOffset(const std::string& str, size_t nChar)
{
    size_t nSeen = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        // In the bytes 61 C3 A9 62, nChar 2 passes over A9 uncounted and gives offset 3.
        if (IsLeadByte(str[i]) && nSeen++ == nChar)
            return i;
    }
    return str.size();
}
