#pragma once
// The expression evaluator: scans and computes in one pass on class-wide state.

#include <string>

using CString = std::string; // UTF-8 text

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

    // (scan state, level entry points, CallUserFunction, OnMathError follow)
};
