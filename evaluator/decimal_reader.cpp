#include "evaluator/decimal_reader.h"

#include "evaluator/char_class.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

using CharClass::IsDigit;
using CharClass::IsSpace;

const char* SkipDigits(const char* p)
{
    while (IsDigit(*p))
        ++p;
    return p;
}

// The text [pszStart, pszEnd) of an accepted number, the exponent letter as "e".
struct SNumberText {
    const char* pszStart;
    const char* pszMantissaEnd; // where the exponent letter stands, if any
    const char* pszEnd;
};

// Power of ten of the first significant digit; only its sign matters, to tell an
// overflow from an underflow once the conversion has reported the range error.
long DecimalMagnitude(const SNumberText& text)
{
    long nExponent = 0;
    if (text.pszMantissaEnd != text.pszEnd) {
        const char* p = text.pszMantissaEnd + 1;
        const bool bNegative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        for (; p != text.pszEnd && nExponent < 100000; ++p)
            nExponent = nExponent * 10 + (*p - '0');
        if (bNegative)
            nExponent = -nExponent;
    }
    long nPosition = -1; // of the digit just before the point
    for (const char* p = text.pszStart; p != text.pszMantissaEnd && *p != '.'; ++p)
        ++nPosition;
    for (const char* p = text.pszStart; p != text.pszMantissaEnd; ++p) {
        if (*p == '.')
            continue;
        if (*p != '0')
            return nPosition + nExponent;
        --nPosition;
    }
    return 0;
}

// The digits as an integer and the power of ten that scales it, when both are exact in a
// double (an integer below 2^53, a power from 10^-22 to 10^22): the one multiplication or
// division then rounds as the full conversion does. Most numbers typed take this way.
bool ConvertExact(const SNumberText& text, double& d)
{
    static constexpr double adPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t nLimit = std::uint64_t{1} << 53;
    std::uint64_t nDigits = 0;
    int nScale = 0;
    bool bFraction = false;
    for (const char* p = text.pszStart; p != text.pszMantissaEnd; ++p) {
        if (*p == '.') {
            bFraction = true;
            continue;
        }
        if (nDigits >= nLimit / 10)
            return false;
        nDigits = nDigits * 10 + static_cast<unsigned>(*p - '0');
        nScale -= bFraction ? 1 : 0;
    }
    if (text.pszMantissaEnd != text.pszEnd) {
        const char* p = text.pszMantissaEnd + 1;
        const bool bNegative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        int nExponent = 0;
        for (; p != text.pszEnd; ++p) {
            if (nExponent > 1000)
                return false;
            nExponent = nExponent * 10 + (*p - '0');
        }
        nScale += bNegative ? -nExponent : nExponent;
    }
    if (nDigits == 0) {
        d = 0.0;
        return true;
    }
    if (nScale < -22 || nScale > 22)
        return false;
    const auto dDigits = static_cast<double>(nDigits);
    d = nScale < 0 ? dDigits / adPowers[-nScale] : dDigits * adPowers[nScale];
    return true;
}

double Convert(const SNumberText& text)
{
    double d = 0.0;
    if (ConvertExact(text, d))
        return d;
    std::from_chars_result result{};
    const char chLetter = text.pszMantissaEnd != text.pszEnd ? *text.pszMantissaEnd : 'e';
    if (chLetter == 'e' || chLetter == 'E') {
        result = std::from_chars(text.pszStart, text.pszEnd, d, std::chars_format::general);
    } else {
        std::string strCopy(text.pszStart, text.pszEnd);
        strCopy[static_cast<std::size_t>(text.pszMantissaEnd - text.pszStart)] = 'e';
        result = std::from_chars(strCopy.data(), strCopy.data() + strCopy.size(), d,
                                 std::chars_format::general);
    }
    if (result.ec == std::errc::result_out_of_range)
        return DecimalMagnitude(text) > 0 ? DBL_MAX : 0.0;
    return d;
}

} // namespace

// [white space] [sign] digits [. [digits]] | . digits, then [(E|e|D|d) [sign] digits]
double CDecimalReader::Read(const char* psz, const char** ppszEnd)
{
    const char* p = psz;
    while (IsSpace(*p))
        ++p;
    const bool bNegative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    SNumberText text{p, nullptr, nullptr};
    const char* pszIntegerEnd = SkipDigits(p);
    p = pszIntegerEnd;
    if (*p == '.')
        p = SkipDigits(p + 1);
    const bool bHasDigits = pszIntegerEnd != text.pszStart || p - pszIntegerEnd > 1;
    if (!bHasDigits) {
        if (ppszEnd)
            *ppszEnd = psz;
        return 0.0;
    }
    text.pszMantissaEnd = text.pszEnd = p;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q))
            text.pszEnd = SkipDigits(q);
    }
    if (ppszEnd)
        *ppszEnd = text.pszEnd;
    const double d = Convert(text);
    return bNegative ? -d : d;
}
