#pragma once
// Number to text: every double the program shows or stores is written by these rules
// (16 significant digits first, correctly rounded; exponents as E, sign, three digits).

#include "evaluator/evaluator.h"

class CNumberText {
public:
    // The bases, in the order of the calculator's base buttons.
    enum { BASE_BIN, BASE_OCT, BASE_HEX, BASE_DEC, BASE_SEXAGESIMAL };
    // Values that are not finite, as the C library writes them with %G and %E; the infinity
    // takes the sign "-" when it is negative.
    static constexpr const char kInfinity[] = "INF";
    static constexpr const char kNotANumber[] = "NAN";

    static CString FormatG15(double d); // "%.15lG"
    static CString FormatF20(double d); // "%.20lf"
    static CString FormatE15(double d); // "%.15lE"
    // Non-finite values as kInfinity and kNotANumber (in lower case from FormatF20, as the C
    // library writes them); the sexagesimal and engineering texts show them so too.
    // BIN/OCT/HEX (nRadix 2, 8, 16) of the value truncated to 32 bits, or the out-of-range text;
    // any other radix gives the DEC text.
    static CString FormatRadix(double d, int nRadix);
    static CString FormatSexagesimal(double d); // the "60進" text
    static CString FormatEngineering(double dMantissa, int nExponent);
    // The result field's text for a base above; any other gives the DEC text.
    static CString FormatForBase(double d, int nBase);
};
