/*
 * Reads an optionally signed integer in a given base, turning each character into a digit value
 * and clamping the magnitude to 2147483647 instead of wrapping.
 */
#include "evaluator/integer_reader.h"

#include "evaluator/char_class.h"

namespace {

using CharClass::IsSpace;

int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    // Not below base 2, 8 or 16, so any other character, the terminating null included, ends the
    // digits.
    return 99;
}

} // namespace

std::int32_t CIntegerReader::Read(const char* psz, int nBase, const char** ppszEnd)
{
    const char* p = psz;
    while (IsSpace(*p))
        ++p;
    const bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (nBase == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    const char* pszDigits = p;
    std::uint64_t nMagnitude = 0; // stops growing once beyond 32 bits; all digits are read
    for (; DigitValue(*p) < nBase; ++p) {
        // Tested before multiplying: hex FFFFFFFF grows from 0xFFFFFFF to 0xFFFFFFFF, which 64
        // bits hold, and is then clamped.
        if (nMagnitude <= 0x7FFFFFFFu)
            nMagnitude =
                nMagnitude * static_cast<unsigned>(nBase) + static_cast<unsigned>(DigitValue(*p));
    }
    if (p == pszDigits) {
        *ppszEnd = psz;
        return 0;
    }
    *ppszEnd = p;
    const auto nValue =
        static_cast<std::int32_t>(nMagnitude > 0x7FFFFFFFu ? 0x7FFFFFFFu : nMagnitude);
    return bNegative ? -nValue : nValue;
}
