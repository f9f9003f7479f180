#pragma once
// Reads a decimal number as strtod does, independent of the process locale.

class CDecimalReader {
public:
    // Skips leading white space, reads [sign] digits [. digits] [(E|e|D|d) [sign] digits].
    // Beyond the double range: +-1.7976931348623157E+308; too small: 0.
    // No number: 0, *ppszEnd = psz.
    static double Read(const char* psz, const char** ppszEnd = nullptr);
};
