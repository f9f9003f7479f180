#pragma once
// Character classes as the C locale knows them, whatever the process locale: ASCII only, so
// the bytes of multi-byte characters are neither letters, digits nor white space.

namespace CharClass {

inline bool IsSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

inline bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

inline bool IsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace CharClass
