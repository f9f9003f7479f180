#pragma once
// Reads an integer in base 16, 8 or 2 as strtol does with a 32-bit long: magnitudes beyond
// 2147483647 give 2147483647 before the sign is applied.

#include <cstdint>

class CIntegerReader {
public:
    // [white space] [sign] [0x | 0X, base 16 only] digits. Without a digit nothing is
    // consumed (*ppszEnd = psz) and the value is 0; a prefix "0x" alone has no digit.
    static std::int32_t Read(const char* psz, int nBase, const char** ppszEnd);
};
