/*
 * Writes doubles as text with its own digit handling instead of printf. A finite value is first
 * brought to 16 significant digits as a digit string with a power of ten; later rounding and
 * placing of the point work on that string alone, so no binary arithmetic creeps in after that.
 * The G, F and E forms build on this, and the sexagesimal and engineering texts are put together
 * from them. The radix form goes through a 32-bit integer instead. Infinities and NaN must be
 * turned away before the digit step, which each public form does itself or through the form it
 * calls.
 */
#include "presentation/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "evaluator/messages.h"

namespace {

// A finite double as decimal digits: value = d0.d1d2... x 10^nExponent.
struct Decimal {
    // Taken from the sign bit, so -0.0 counts as negative and is shown as "-0" by FormatG15.
    bool bNegative;
    // No point in it; the first digit is nonzero unless the whole value is zero. RoundToDigits may
    // leave fewer than 16 digits, but never an empty string.
    std::string strDigits;
    int nExponent;
};

const int kSignificantDigits = 16;

// Needs a finite d: the loop below stops only at an 'e', which "inf" and "nan" do not have. For
// example, 1234.5 is written as "1.234500000000000e+03" and becomes the digits 1234500000000000
// with exponent 3.
Decimal ToDecimal16(double d)
{
    // std::to_chars never looks at the locale; precision 15 gives 16 significant digits,
    // correctly rounded: "-d.ddddddddddddddde+XXX".
    char szBuffer[40];
    std::to_chars_result result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, std::fabs(d),
                      std::chars_format::scientific, kSignificantDigits - 1);
    Decimal decimal{std::signbit(d), std::string(), 0};
    const char* psz = szBuffer;
    for (; *psz != 'e'; ++psz)
        if (*psz != '.')
            decimal.strDigits += *psz;
    ++psz; // 'e'
    // from_chars accepts no leading '+', so the sign is read by hand and only the digits are
    // parsed. to_chars writes no terminating null, hence the end taken from result.ptr.
    bool bNegativeExponent = *psz == '-';
    ++psz; // sign
    int nExponent = 0;
    std::from_chars(psz, result.ptr, nExponent);
    decimal.nExponent = bNegativeExponent ? -nExponent : nExponent;
    return decimal;
}

// Keeps nKeep leading digits, rounding half up on the first digit dropped.
void RoundToDigits(Decimal& decimal, int nKeep)
{
    std::string& str = decimal.strDigits;
    if (nKeep >= static_cast<int>(str.size()))
        return;
    // The first digit lies at least one place below the first one dropped, so the value is under a
    // tenth of the last unit kept and rounds to zero.
    if (nKeep < 0) {
        str = "0";
        decimal.nExponent = 0;
        return;
    }
    auto nSize = static_cast<size_t>(nKeep);
    bool bUp = str[nSize] >= '5';
    str.resize(nSize);
    // Carries leftwards through nines and stops at the first digit that can take the 1.
    for (size_t i = nSize; bUp && i > 0; --i) {
        char& ch = str[i - 1];
        bUp = ch == '9';
        ch = bUp ? '0' : char(ch + 1);
    }
    if (bUp) {
        // The carry ran out of the first digit: 99.. became 00.., the value 100..
        str.insert(str.begin(), '1');
        // Keeping 3 digits of 9.996 turns 999 into 000, then 1000; the last zero goes and the
        // exponent rises to 1, giving 10.0. With nKeep 0 the inserted 1 is the only digit and must
        // stay: 6E-21 at 20 decimals becomes 1E-20.
        if (nKeep > 0)
            str.pop_back();
        ++decimal.nExponent;
    }
    // Reached when nKeep is 0 and the first digit is below 5; callers read strDigits[0], so a
    // digit must remain.
    if (str.empty()) {
        str = "0";
        decimal.nExponent = 0;
    }
}

bool IsZero(const Decimal& decimal)
{
    return decimal.strDigits.find_first_not_of('0') == std::string::npos;
}

// The digit that stands for 10^nPower, or '0' outside the digits held. With digits 1234 and
// exponent 3, power 1 is index 2, the digit 3.
char DigitAt(const Decimal& decimal, int nPower)
{
    int nIndex = decimal.nExponent - nPower;
    if (nIndex < 0 || nIndex >= static_cast<int>(decimal.strDigits.size()))
        return '0';
    return decimal.strDigits[static_cast<size_t>(nIndex)];
}

// The digits placed in fixed notation with nDecimals digits after the point; no rounding.
std::string FixedText(const Decimal& decimal, int nDecimals)
{
    std::string str = decimal.bNegative ? "-" : "";
    // Starting no lower than the units place gives values below 1 their leading "0".
    int nTop = (decimal.nExponent > 0 && !IsZero(decimal)) ? decimal.nExponent : 0;
    for (int nPower = nTop; nPower >= 0; --nPower)
        str += DigitAt(decimal, nPower);
    if (nDecimals > 0)
        str += '.';
    for (int nPower = -1; nPower >= -nDecimals; --nPower)
        str += DigitAt(decimal, nPower);
    return str;
}

// Sign always, at least three digits: "+020", "-005", "+1000".
std::string ExponentText(int nExponent)
{
    std::string str = nExponent < 0 ? "-" : "+";
    long long nMagnitude = nExponent < 0 ? -static_cast<long long>(nExponent) : nExponent;
    char szDigits[24];
    std::to_chars_result result = std::to_chars(szDigits, szDigits + sizeof szDigits, nMagnitude);
    std::string strDigits(szDigits, result.ptr);
    if (strDigits.size() < 3)
        str.append(3 - strDigits.size(), '0');
    return str + strDigits;
}

// Drops trailing zeros after a decimal point, then the point when nothing follows it.
void TrimFraction(std::string& str)
{
    // Without this check the zeros of a whole number such as "100" would be cut off.
    if (str.find('.') == std::string::npos)
        return;
    while (str.back() == '0')
        str.pop_back();
    if (str.back() == '.')
        str.pop_back();
}

// As the C library writes non-finite values with %G and %E.
std::string NonFiniteText(double d)
{
    if (std::isnan(d))
        return CNumberText::kNotANumber;
    return d < 0 ? std::string("-") + CNumberText::kInfinity : CNumberText::kInfinity;
}

std::string RadixDigits(std::uint32_t nPattern, int nRadix)
{
    const char szDigits[] = "0123456789ABCDEF";
    const auto nBase = static_cast<std::uint32_t>(nRadix);
    std::string str;
    // The body runs once even for zero, so zero gives "0" and not an empty text.
    do {
        str.insert(str.begin(), szDigits[nPattern % nBase]);
        nPattern /= nBase;
    } while (nPattern != 0);
    return str;
}

} // namespace

CString CNumberText::FormatG15(double d)
{
    if (!std::isfinite(d))
        return NonFiniteText(d);
    const int nPrecision = 15;
    Decimal decimal = ToDecimal16(d);
    RoundToDigits(decimal, nPrecision);
    // Read after rounding, because a carry can change the form: 999999999999999.875 rounds up to
    // exponent 15 and is written as "1E+015".
    int nExponent = IsZero(decimal) ? 0 : decimal.nExponent;
    std::string str;
    if (nExponent < -4 || nExponent >= nPrecision) {
        str = decimal.bNegative ? "-" : "";
        str += decimal.strDigits[0];
        str += '.';
        str += decimal.strDigits.substr(1);
        TrimFraction(str);
        str += 'E' + ExponentText(nExponent);
    } else {
        // Leaves 15 significant digits in all: 1234.5 has exponent 3, so 11 decimals are written
        // and then trimmed to "1234.5".
        str = FixedText(decimal, nPrecision - 1 - nExponent);
        TrimFraction(str);
    }
    return str;
}

CString CNumberText::FormatF20(double d)
{
    if (!std::isfinite(d))
        return std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf");
    const int nDecimals = 20;
    Decimal decimal = ToDecimal16(d);
    // Counts the digits from the first one down to the 20th decimal. Only values below 1E-5 lose
    // any here; larger ones keep all 16, and the places after them are filled with zeros.
    RoundToDigits(decimal, decimal.nExponent + nDecimals + 1);
    return FixedText(decimal, nDecimals);
}

CString CNumberText::FormatE15(double d)
{
    if (!std::isfinite(d))
        return NonFiniteText(d);
    Decimal decimal = ToDecimal16(d);
    std::string str = decimal.bNegative ? "-" : "";
    str += decimal.strDigits[0];
    str += '.';
    str += decimal.strDigits.substr(1);
    return str + 'E' + ExponentText(decimal.nExponent);
}

CString CNumberText::FormatRadix(double d, int nRadix)
{
    if (nRadix != 2 && nRadix != 8 && nRadix != 16)
        return FormatG15(d);
    // Must come before the cast, which is undefined for a double that does not fit.
    if (!CEvaluator::IsInIntegerRange(d))
        return EvaluatorMessage::kOverRange;
    std::int32_t n = static_cast<std::int32_t>(d);
    // Going through the signed type gives negatives their two's complement pattern: -1 in base 16
    // is FFFFFFFF.
    return RadixDigits(static_cast<std::uint32_t>(n), nRadix);
}

CString CNumberText::FormatSexagesimal(double d)
{
    if (!std::isfinite(d))
        return NonFiniteText(d);
    // Rounds down, so minutes and seconds are not negative: -1.25 gives -2 degrees and 45 minutes.
    // 1.5078125 gives 1, 30 and 28.125.
    double dDegrees = std::floor(d);
    double dMinutes = std::floor((d - dDegrees) * 60.0);
    double dTimes60 = d * 60.0;
    // Beyond DBL_MAX / 60 the product overflows; such a value is an integer, so no seconds.
    double dSeconds = std::isfinite(dTimes60) ? (dTimes60 - std::floor(dTimes60)) * 60.0 : 0.0;
    return FormatG15(dDegrees) + "'" + FormatG15(dMinutes) + "\"" + FormatG15(dSeconds);
}

CString CNumberText::FormatEngineering(double dMantissa, int nExponent)
{
    if (!std::isfinite(dMantissa))
        return NonFiniteText(dMantissa);
    std::string str = FormatF20(dMantissa);
    TrimFraction(str);
    return str + 'E' + ExponentText(nExponent);
}

CString CNumberText::FormatForBase(double d, int nBase)
{
    switch (nBase) {
    case BASE_BIN:
        return FormatRadix(d, 2);
    case BASE_OCT:
        return FormatRadix(d, 8);
    case BASE_HEX:
        return FormatRadix(d, 16);
    case BASE_SEXAGESIMAL:
        return FormatSexagesimal(d);
    default:
        return FormatG15(d);
    }
}
