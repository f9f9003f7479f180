#pragma once
// The exception record of a failing mathematical routine (System V layout) and the
// classification that stands in for the missing matherr hook.

struct CMathException {
    int nType;           // one of CMathError's kinds
    const char* pszName; // routine name as it appears in the message
    double dArg1;
    double dArg2;
    double dRetval; // substitute result
};

// Calls each routine and, when the call fails, fills the record (nType != 0).
// Results are checked rather than the floating-point flags, which the optimiser may reorder.
class CMathError {
public:
    enum {
        NONE = 0,
        DOMAIN_ERROR = 1,
        SING = 2,
        OVERFLOW_ERROR = 3,
        UNDERFLOW_ERROR = 4,
        TLOSS = 5,
        PLOSS = 6
    };

    // Bounds for the trigonometric routines, on the argument in radians. Beyond
    // TLOSS_BOUND (pi * 2^52, about 1.4e16) neighbouring doubles lie two or more apart, so
    // the result says nothing about the argument typed. Beyond PLOSS_BOUND (pi * 2^26,
    // about 2.1e8) they lie more than 3e-8 apart, so about half the digits shown are noise.
    static constexpr double TLOSS_BOUND = 1.41484755040568800000e+16;
    static constexpr double PLOSS_BOUND = 2.10828714259876000000e+08;

    static double Sqrt(double x, CMathException& exc);
    static double Log(double x, CMathException& exc);
    static double Log10(double x, CMathException& exc);
    static double Exp(double x, CMathException& exc);
    static double Pow(double x, double y, CMathException& exc);
    static double Sin(double x, CMathException& exc);
    static double Cos(double x, CMathException& exc);
    static double Tan(double x, CMathException& exc);
    static double Asin(double x, CMathException& exc);
    static double Acos(double x, CMathException& exc);
    static double Atan(double x, CMathException& exc);
    static double Sinh(double x, CMathException& exc);
    static double Cosh(double x, CMathException& exc);
    static double Tanh(double x, CMathException& exc);

    // The message's first word for a kind.
    static const char* KindWord(int nType);
};
