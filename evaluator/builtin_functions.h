#pragma once
// The built-in functions of the factor level.

#include "evaluator/evaluator.h"

struct CMathException;

class CBuiltinFunctions : public CEvaluator {
public:
    // The first built-in whose name stands at the text, compared without case over the
    // name's length; -1 if none.
    static int Find(const char* pszText);
    // Runs built-in nIndex, the cursor on the first character of its name.
    static int Call(int nIndex);

    static int Count();
    static const char* Name(int nIndex);

private:
    // How the text between the brackets is read: nothing, a literal in a base, or
    // one to three expressions.
    enum EArguments { EMPTY, LITERAL, ONE, TWO, THREE };

    struct SBuiltin {
        const char* pszName;
        EArguments eArguments;
        int nBase; // for LITERAL
        bool bTestsMathError;
        double (*pfnValue)(const double* adArgs, CMathException& exc);
    };

    static const SBuiltin s_aBuiltins[];

    static int ReadArguments(const SBuiltin& builtin, double* adArgs);
    static int ReadExpressions(int nCount, double* adArgs);
    static double NextRandom();
};
