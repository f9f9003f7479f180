#pragma once
// The expression evaluator: scans and computes in one pass on class-wide state.

#include <cstdint>
#include <string>

using CString = std::string; // UTF-8 text

struct CMathException;

class CEvaluator {
public:
    virtual ~CEvaluator() = default;

    // Entry point: 1 on success (value in g_dValue), 0 on failure (message in g_strError).
    static int Evaluate(const char* pszText, int nAngleMode);

    static double GetValue();
    static CString GetError();
    static int GetErrorPos();
    static double GetVariable(int nIndex);
    static void SetVariable(int nIndex, double dValue);
    static void GetUserFunction(int nIndex, CString& strName, CString& strExpr);
    static void SetUserFunction(int nIndex, CString strName, CString strExpr);

    // The values an integer operation or a BIN/OCT/HEX text accepts: those of a signed 32-bit
    // integer. Written so that a NaN fails too.
    static bool IsInIntegerRange(double x) { return x >= -2147483648.0 && x <= 2147483647.0; }
    // A user-defined function is called only where the text begins with "fn", in any case.
    static bool BeginsUserCall(const char* pszText) { return MatchKeyword(pszText, "fn"); }

    enum { VARIABLE_COUNT = 26, ARGUMENT_COUNT = 10, FUNCTION_COUNT = 5 };
    // User-defined calls nested deeper than this are taken for an endless loop.
    enum { MAX_CALL_DEPTH = 5 };
    // Expressions (brackets, arguments, assignments, bodies) nested deeper than this are
    // refused, so that no text can exhaust the stack.
    enum { MAX_NESTING = 256 };
    // Work allowed in one top-level evaluation. Five levels of bodies that each call the next
    // many times would otherwise run for hours, so a call is refused once the work done since
    // the evaluation began passes MAX_WORK. The work is counted where the time goes, in units
    // of about a nanosecond of a current x86-64 core, weighed from measurement: each
    // user-defined call and each byte of its body, each expression (far more where brackets,
    // arguments or assignments nest deep: every return then costs a mispredicted branch),
    // each factor, number and built-in function. The bound is met after 0.03 to 0.08 s.
    enum {
        MAX_WORK = 60000000,
        CALL_WORK = 23,
        EXPRESSION_WORK = 7,
        DEEP_EXPRESSION_WORK = 40,
        DEEP_NESTING = 8,
        FACTOR_WORK = 8,
        NUMBER_WORK = 4,
        BUILTIN_WORK = 14
    };

protected:
    // Scan state. Invariant kept by NextChar: g_pszCursor points at g_chCurrent,
    // g_pszNext == g_pszCursor + 1, g_nErrorPos == g_pszCursor - start of the text.
    static const char* g_pszNext;
    static const char* g_pszCursor;
    static char g_chCurrent;
    static int g_bMathError;
    static CString g_strError;
    static int g_nErrorPos;
    static int g_nCallDepth;
    static double g_adVariables[VARIABLE_COUNT];
    static double g_adArguments[ARGUMENT_COUNT];
    static double g_dAngleFactor;
    static double g_dAngleInverse;
    static CString g_astrFunctionName[FUNCTION_COUNT];
    static CString g_astrFunctionExpr[FUNCTION_COUNT];
    static double g_dValue;
    // Expressions open on the stack, across the bodies of user-defined functions too.
    static int g_nNestDepth;
    // Work done since the top-level evaluation began.
    static long g_nWork;
    // Seed of rand(): 1 at start, never reseeded.
    static std::uint32_t g_nRandomSeed;

    static inline void NextChar();
    static inline void ConsumeToken(int nLength);
    static inline bool MatchKeyword(const char* pszText, const char* pszKeyword);
    static int ExpectOpenParen();
    static int ExpectCloseParen();
    static int ExpectComma();
    static int CheckRange(double x);
    static int Fail(const char* pszMessage);

    static int ParseExpression();
    static int ParseTerm();
    static int ParseFactor();

    static int CallUserFunction();
    static int OnMathError(CMathException* pException);

private:
    static int FindUserFunction();
    static int ReadCallArguments(double adValues[ARGUMENT_COUNT]);
    static void SetAngleMode(int nAngleMode);
};

// The scanning primitives run for every character; inline, they cost no call.

// Makes the next non-blank character current; only the space is a blank.
inline void CEvaluator::NextChar()
{
    do {
        g_nErrorPos += static_cast<int>(g_pszNext - g_pszCursor);
        g_pszCursor = g_pszNext;
        g_chCurrent = *g_pszNext;
        ++g_pszNext;
    } while (g_chCurrent == ' ');
}

// Consumes the token of nLength characters that starts at the cursor.
inline void CEvaluator::ConsumeToken(int nLength)
{
    g_pszNext += nLength - 1;
    NextChar();
}

// Compares the text with a lower-case keyword over the keyword's length, ignoring the case of
// ASCII letters only (no locale), and never reading past the end of the text.
inline bool CEvaluator::MatchKeyword(const char* pszText, const char* pszKeyword)
{
    for (; *pszKeyword; ++pszText, ++pszKeyword) {
        char ch = *pszText;
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != *pszKeyword)
            return false;
    }
    return true;
}
