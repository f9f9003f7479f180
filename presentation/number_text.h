#pragma once
// Number to text: every double the program shows or stores is written by these rules
// (16 significant digits first, correctly rounded; exponents as E, sign, three digits).

#include "evaluator/evaluator.h"

class CNumberText {
public:
    static CString FormatG15(double d); // "%.15lG"
    static CString FormatF20(double d); // "%.20lf"
    static CString FormatE15(double d); // "%.15lE"
    // Non-finite values: "INF", "-INF", "NAN" ("inf", "-inf", "nan" from FormatF20), as the
    // C library writes them; the sexagesimal and engineering texts show them so too.
    // BIN/OCT/HEX (nRadix 2, 8, 16) of the value truncated to 32 bits, or the out-of-range text;
    // any other radix gives the DEC text.
    static CString FormatRadix(double d, int nRadix);
    static CString FormatSexagesimal(double d); // the "60進" text
    static CString FormatEngineering(double dMantissa, int nExponent);
    // The result field's text for base button index nBase: 0 BIN, 1 OCT, 2 HEX, 3 DEC, 4 "60進".
    static CString FormatForBase(double d, int nBase);
};
