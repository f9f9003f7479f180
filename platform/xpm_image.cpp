/*
 * Turns an XPM picture, given as an array of strings, into 32-bit pixels, and reads the hot spot
 * its header may carry. ReadXpm parses the header, fills a colour table indexed by pixel
 * character, then looks up each character of the rows in it. Malformed input gives a default
 * XpmImage, never a partly filled one. XpmHotSpot reads the header by itself, so it needs no
 * earlier ReadXpm.
 */
#include "platform/xpm_image.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Keeps width times height at 1048576 or less, which fits even a 32-bit long.
const long kMaxSide = 1024;

// Reads up to nMax whitespace-separated numbers from 0 to INT_MAX; returns how many it read,
// or -1 when anything else follows them.
int ReadNumbers(const char* pszLine, long* pValues, int nMax)
{
    int nRead = 0;
    while (nRead < nMax) {
        while (*pszLine == ' ' || *pszLine == '\t')
            ++pszLine;
        if (*pszLine == '\0')
            return nRead;
        char* pszEnd = nullptr;
        // strtol reports overflow through errno but never clears it, so a stale value would reject
        // a good number.
        errno = 0;
        const long nValue = std::strtol(pszLine, &pszEnd, 10);
        if (pszEnd == pszLine || errno != 0 || nValue < 0 || nValue > INT_MAX)
            return -1;
        pValues[nRead++] = nValue;
        pszLine = pszEnd;
    }
    // Only blanks may follow the last number: with nMax 6, a seventh number gives -1.
    while (*pszLine == ' ' || *pszLine == '\t')
        ++pszLine;
    return *pszLine == '\0' ? nRead : -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "k c #RRGGBB" or "k c None" (k, the pixel character); false for any other colour line.
bool ReadColour(const char* pszLine, unsigned char& key, std::uint32_t& rgb)
{
    if (pszLine == nullptr || pszLine[0] == '\0')
        return false;
    key = static_cast<unsigned char>(pszLine[0]);
    if (std::strncmp(pszLine + 1, " c ", 3) != 0)
        return false;
    const char* pszValue = pszLine + 4;
    if (std::strcmp(pszValue, "None") == 0) {
        rgb = 0;
        return true;
    }
    if (pszValue[0] != '#' || std::strlen(pszValue) != 7)
        return false;
    int aDigits[6];
    for (int i = 0; i < 6; ++i) {
        aDigits[i] = HexDigit(pszValue[1 + i]);
        if (aDigits[i] < 0)
            return false;
    }
    rgb = 0xFF000000U;
    // The first digit lands in bits 20 to 23, the last in bits 0 to 3: "#FF8000" becomes
    // 0xFFFF8000.
    for (int i = 0; i < 6; ++i)
        rgb |= static_cast<std::uint32_t>(aDigits[i]) << (20 - 4 * i);
    return true;
}

} // namespace

XpmImage ReadXpm(const char* const* ppszXpm)
{
    long aHeader[6];
    if (ppszXpm == nullptr || ppszXpm[0] == nullptr)
        return XpmImage();
    const int nHeader = ReadNumbers(ppszXpm[0], aHeader, 6);
    if (nHeader != 4 && nHeader != 6)
        return XpmImage();
    const long nWidth = aHeader[0], nHeight = aHeader[1], nColours = aHeader[2];
    if (nWidth < 1 || nWidth > kMaxSide || nHeight < 1 || nHeight > kMaxSide || nColours < 1 ||
        nColours > 256 || aHeader[3] != 1)
        return XpmImage();
    std::uint32_t aColours[256];
    // aColours starts uninitialised; an entry may be read only once its flag here is set.
    bool abKnown[256] = {};
    for (long i = 0; i < nColours; ++i) {
        unsigned char key;
        std::uint32_t rgb;
        if (!ReadColour(ppszXpm[1 + i], key, rgb))
            return XpmImage();
        // A character defined twice keeps its later colour.
        aColours[key] = rgb;
        abKnown[key] = true;
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(nWidth * nHeight));
    for (long y = 0; y < nHeight; ++y) {
        // Rows follow the header and colour lines: with 2 colours, row 0 is entry 3. A null entry
        // ends the reading.
        const char* pszRow = ppszXpm[1 + nColours + y];
        if (pszRow == nullptr || std::strlen(pszRow) != static_cast<std::size_t>(nWidth))
            return XpmImage();
        for (long x = 0; x < nWidth; ++x) {
            const unsigned char key = static_cast<unsigned char>(pszRow[x]);
            if (!abKnown[key])
                return XpmImage();
            pixels.push_back(aColours[key]);
        }
    }
    return XpmImage{static_cast<int>(nWidth), static_cast<int>(nHeight), std::move(pixels)};
}

bool XpmHotSpot(const char* const* ppszXpm, int& x, int& y)
{
    long aHeader[6];
    // Unless the header has all six numbers, x and y stay untouched.
    if (ppszXpm == nullptr || ppszXpm[0] == nullptr || ReadNumbers(ppszXpm[0], aHeader, 6) != 6)
        return false;
    x = static_cast<int>(aHeader[4]);
    y = static_cast<int>(aHeader[5]);
    return true;
}
