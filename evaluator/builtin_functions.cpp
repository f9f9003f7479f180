#include "evaluator/builtin_functions.h"

#include "evaluator/angle_units.h"
#include "evaluator/integer_reader.h"
#include "evaluator/math_error.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kOneSixtieth = 0.016666666666666666;
constexpr double kOne3600th = 0.0002777777777777778;

using Exc = CMathException;

} // namespace

// The order matters: a name that begins another one ("deg" of "deg2", "sin" of "sinh",
// "cos" of "cosh", "tan" of "tanh", "log" of "log10") must come after it, or it would take
// its calls.
const CBuiltinFunctions::SBuiltin CBuiltinFunctions::s_aBuiltins[] = {
    {"pi", EMPTY, 0, false, [](const double*, Exc&) { return AngleUnits::kPi; }},
    {"rand", EMPTY, 0, false, [](const double*, Exc&) { return NextRandom(); }},
    {"hex", LITERAL, 16, false, [](const double* a, Exc&) { return a[0]; }},
    {"oct", LITERAL, 8, false, [](const double* a, Exc&) { return a[0]; }},
    {"bin", LITERAL, 2, false, [](const double* a, Exc&) { return a[0]; }},
    // Multiplies by the reciprocals rather than dividing by 60 and 3600.
    {"deg2", THREE, 0, false,
     [](const double* a, Exc&) { return (a[1] * kOneSixtieth + a[2] * kOne3600th) + a[0]; }},
    {"deg", ONE, 0, false,
     [](const double* a, Exc&) { return a[0] * AngleUnits::kDegreesToRadians; }},
    {"gra", ONE, 0, false,
     [](const double* a, Exc&) { return a[0] * AngleUnits::kGradsToRadians; }},
    {"todeg", ONE, 0, false,
     [](const double* a, Exc&) { return a[0] * AngleUnits::kRadiansToDegrees; }},
    {"togra", ONE, 0, false,
     [](const double* a, Exc&) { return a[0] * AngleUnits::kRadiansToGrads; }},
    {"fabs", ONE, 0, false, [](const double* a, Exc&) { return std::fabs(a[0]); }},
    {"sqrt", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Sqrt(a[0], e); }},
    {"ceil", ONE, 0, false, [](const double* a, Exc&) { return std::ceil(a[0]); }},
    {"floor", ONE, 0, false, [](const double* a, Exc&) { return std::floor(a[0]); }},
    {"sinh", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Sinh(a[0], e); }},
    {"asin", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Asin(a[0], e) * g_dAngleInverse; }},
    {"sin", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Sin(a[0] * g_dAngleFactor, e); }},
    {"cosh", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Cosh(a[0], e); }},
    {"acos", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Acos(a[0], e) * g_dAngleInverse; }},
    {"cos", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Cos(a[0] * g_dAngleFactor, e); }},
    {"tanh", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Tanh(a[0], e); }},
    {"atan", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Atan(a[0], e) * g_dAngleInverse; }},
    {"tan", ONE, 0, true,
     [](const double* a, Exc& e) { return CMathError::Tan(a[0] * g_dAngleFactor, e); }},
    {"log10", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Log10(a[0], e); }},
    {"exp", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Exp(a[0], e); }},
    {"log", ONE, 0, true, [](const double* a, Exc& e) { return CMathError::Log(a[0], e); }},
    {"pow", TWO, 0, true, [](const double* a, Exc& e) { return CMathError::Pow(a[0], a[1], e); }},
};

int CBuiltinFunctions::Count()
{
    return static_cast<int>(sizeof s_aBuiltins / sizeof s_aBuiltins[0]);
}

const char* CBuiltinFunctions::Name(int nIndex)
{
    return s_aBuiltins[nIndex].pszName;
}

namespace {

// The built-ins of each first letter, in table order and each list ended by -1, so that the
// first name that matches among them is the one that a search of the whole table finds.
struct SLetterIndex {
    enum { LETTERS = 26, MAX_BUILTINS = 32 };
    signed char anBuiltins[LETTERS][MAX_BUILTINS + 1];
    unsigned char anNameLength[MAX_BUILTINS];
};

// 0 to 25 for an ASCII letter of either case, -1 for anything else.
int LetterNumber(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a';
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A';
    return -1;
}

SLetterIndex MakeLetterIndex()
{
    SLetterIndex index{};
    int anCount[SLetterIndex::LETTERS] = {};
    for (auto& anList : index.anBuiltins)
        anList[0] = -1;
    for (int i = 0; i < CBuiltinFunctions::Count(); ++i) {
        const int nLetter = LetterNumber(CBuiltinFunctions::Name(i)[0]);
        signed char* anList = index.anBuiltins[nLetter];
        anList[anCount[nLetter]++] = static_cast<signed char>(i);
        anList[anCount[nLetter]] = -1;
        index.anNameLength[i] = static_cast<unsigned char>(std::strlen(CBuiltinFunctions::Name(i)));
    }
    return index;
}

// Built before main from the table, which is constant and so complete before anything runs;
// no evaluation happens while the program's static objects are being built.
const SLetterIndex s_letterIndex = MakeLetterIndex();

} // namespace

int CBuiltinFunctions::Find(const char* pszText)
{
    static_assert(sizeof s_aBuiltins / sizeof s_aBuiltins[0] <= SLetterIndex::MAX_BUILTINS);
    const int nLetter = LetterNumber(*pszText);
    if (nLetter < 0)
        return -1;
    for (const signed char* pn = s_letterIndex.anBuiltins[nLetter]; *pn >= 0; ++pn) {
        if (MatchKeyword(pszText + 1, s_aBuiltins[*pn].pszName + 1))
            return *pn;
    }
    return -1;
}

// name "(" arguments ")"; a math error fails with the scan on the ")".
int CBuiltinFunctions::Call(int nIndex)
{
    const SBuiltin& builtin = s_aBuiltins[nIndex];
    g_nWork += BUILTIN_WORK;
    ConsumeToken(s_letterIndex.anNameLength[nIndex]);
    if (!ExpectOpenParen())
        return 0;
    double adArgs[3] = {};
    if (!ReadArguments(builtin, adArgs) || !ExpectCloseParen())
        return 0;
    CMathException exc{};
    g_dValue = builtin.pfnValue(adArgs, exc);
    if (exc.nType != CMathError::NONE)
        OnMathError(&exc);
    if (builtin.bTestsMathError && g_bMathError)
        return 0;
    NextChar();
    return 1;
}

// Entered with the "(" current.
int CBuiltinFunctions::ReadArguments(const SBuiltin& builtin, double* adArgs)
{
    switch (builtin.eArguments) {
    case EMPTY:
        NextChar();
        return 1;
    case LITERAL: {
        // Not an expression: the literal starts right after the "(".
        const char* pszEnd = g_pszNext;
        adArgs[0] = CIntegerReader::Read(g_pszNext, builtin.nBase, &pszEnd);
        g_pszNext = pszEnd;
        NextChar();
        return 1;
    }
    case ONE:
        return ReadExpressions(1, adArgs);
    case TWO:
        return ReadExpressions(2, adArgs);
    default:
        return ReadExpressions(3, adArgs);
    }
}

// expression {"," expression}, read left to right.
int CBuiltinFunctions::ReadExpressions(int nCount, double* adArgs)
{
    NextChar();
    for (int i = 0; i < nCount; ++i) {
        if (i > 0) {
            if (!ExpectComma())
                return 0;
            NextChar();
        }
        if (!ParseExpression())
            return 0;
        adArgs[i] = g_dValue;
    }
    return 1;
}

// seed = seed * 214013 + 2531011 (mod 2^32); the value is bits 16 to 30 of the new seed.
double CBuiltinFunctions::NextRandom()
{
    g_nRandomSeed = g_nRandomSeed * 214013u + 2531011u;
    return static_cast<double>((g_nRandomSeed >> 16) & 0x7FFFu);
}
