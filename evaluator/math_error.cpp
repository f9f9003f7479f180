#include "evaluator/math_error.h"

#include "evaluator/messages.h"

#include <cfloat>
#include <cmath>

// Rules common to every routine here: a NaN argument lies outside every domain (DOMAIN),
// and an infinite result is an OVERFLOW, so no infinity or NaN leaves a routine that reports.
// Substitute results stay finite: DOMAIN and TLOSS give 0, SING and OVERFLOW the largest
// double with the sign of the pole or the result, UNDERFLOW 0, PLOSS the computed value.

namespace {

double Report(CMathException& exc, int nType, const char* pszName, double x, double y,
              double dRetval)
{
    exc = CMathException{nType, pszName, x, y, dRetval};
    return dRetval;
}

// The last check of every routine: an infinite result overflowed.
double Checked(CMathException& exc, const char* pszName, double x, double y, double r)
{
    if (std::isinf(r))
        return Report(exc, CMathError::OVERFLOW_ERROR, pszName, x, y, std::copysign(DBL_MAX, r));
    return r;
}

// A result that rounded to zero although the exact value is not zero.
double CheckedUnderflow(CMathException& exc, const char* pszName, double x, double y, double r)
{
    if (r == 0.0)
        return Report(exc, CMathError::UNDERFLOW_ERROR, pszName, x, y, r);
    return Checked(exc, pszName, x, y, r);
}

double Domain(CMathException& exc, const char* pszName, double x, double y = 0.0)
{
    return Report(exc, CMathError::DOMAIN_ERROR, pszName, x, y, 0.0);
}

double Logarithm(double x, CMathException& exc, const char* pszName, double (*pfn)(double))
{
    if (std::isnan(x) || x < 0.0)
        return Domain(exc, pszName, x);
    if (x == 0.0)
        return Report(exc, CMathError::SING, pszName, x, 0.0, -DBL_MAX);
    return Checked(exc, pszName, x, 0.0, pfn(x));
}

double Trigonometric(double x, CMathException& exc, const char* pszName, double (*pfn)(double))
{
    if (std::isnan(x))
        return Domain(exc, pszName, x);
    const double dMagnitude = std::fabs(x);
    if (dMagnitude > CMathError::TLOSS_BOUND)
        return Report(exc, CMathError::TLOSS, pszName, x, 0.0, 0.0);
    const double r = pfn(x);
    if (dMagnitude > CMathError::PLOSS_BOUND)
        return Report(exc, CMathError::PLOSS, pszName, x, 0.0, r);
    return Checked(exc, pszName, x, 0.0, r);
}

double Inverse(double x, CMathException& exc, const char* pszName, double (*pfn)(double))
{
    if (std::isnan(x) || std::fabs(x) > 1.0)
        return Domain(exc, pszName, x);
    return pfn(x);
}

double Plain(double x, CMathException& exc, const char* pszName, double (*pfn)(double))
{
    if (std::isnan(x))
        return Domain(exc, pszName, x);
    return Checked(exc, pszName, x, 0.0, pfn(x));
}

} // namespace

double CMathError::Sqrt(double x, CMathException& exc)
{
    if (std::isnan(x) || x < 0.0)
        return Domain(exc, "sqrt", x);
    return Checked(exc, "sqrt", x, 0.0, std::sqrt(x));
}

double CMathError::Log(double x, CMathException& exc)
{
    return Logarithm(x, exc, "log", [](double v) { return std::log(v); });
}

double CMathError::Log10(double x, CMathException& exc)
{
    return Logarithm(x, exc, "log10", [](double v) { return std::log10(v); });
}

double CMathError::Exp(double x, CMathException& exc)
{
    if (std::isnan(x))
        return Domain(exc, "exp", x);
    const double r = std::exp(x);
    if (std::isinf(x)) // exp(-inf) is exactly 0, exp(+inf) overflows below
        return Checked(exc, "exp", x, 0.0, r);
    return CheckedUnderflow(exc, "exp", x, 0.0, r);
}

// pow(0, negative) is a pole (SING, the System V custom); pow(0, 0) is 1 with no error.
double CMathError::Pow(double x, double y, CMathException& exc)
{
    if (std::isnan(x) || std::isnan(y))
        return Domain(exc, "pow", x, y);
    if (x < 0.0 && std::isfinite(y) && y != std::floor(y))
        return Domain(exc, "pow", x, y);
    if (x == 0.0 && y < 0.0)
        return Report(exc, SING, "pow", x, y, DBL_MAX);
    const double r = std::pow(x, y);
    if (x == 0.0 || std::isinf(x) || std::isinf(y)) // no rounding to zero from these
        return Checked(exc, "pow", x, y, r);
    return CheckedUnderflow(exc, "pow", x, y, r);
}

double CMathError::Sin(double x, CMathException& exc)
{
    return Trigonometric(x, exc, "sin", [](double v) { return std::sin(v); });
}

double CMathError::Cos(double x, CMathException& exc)
{
    return Trigonometric(x, exc, "cos", [](double v) { return std::cos(v); });
}

double CMathError::Tan(double x, CMathException& exc)
{
    return Trigonometric(x, exc, "tan", [](double v) { return std::tan(v); });
}

double CMathError::Asin(double x, CMathException& exc)
{
    return Inverse(x, exc, "asin", [](double v) { return std::asin(v); });
}

double CMathError::Acos(double x, CMathException& exc)
{
    return Inverse(x, exc, "acos", [](double v) { return std::acos(v); });
}

double CMathError::Atan(double x, CMathException& exc)
{
    return Plain(x, exc, "atan", [](double v) { return std::atan(v); });
}

double CMathError::Sinh(double x, CMathException& exc)
{
    return Plain(x, exc, "sinh", [](double v) { return std::sinh(v); });
}

double CMathError::Cosh(double x, CMathException& exc)
{
    return Plain(x, exc, "cosh", [](double v) { return std::cosh(v); });
}

double CMathError::Tanh(double x, CMathException& exc)
{
    return Plain(x, exc, "tanh", [](double v) { return std::tanh(v); });
}

const char* CMathError::KindWord(int nType)
{
    switch (nType) {
    case DOMAIN_ERROR:
        return EvaluatorMessage::kMathDomain;
    case SING:
        return EvaluatorMessage::kMathSing;
    case OVERFLOW_ERROR:
        return EvaluatorMessage::kMathOverflow;
    case UNDERFLOW_ERROR:
        return EvaluatorMessage::kMathUnderflow;
    case TLOSS:
        return EvaluatorMessage::kMathTLoss;
    case PLOSS:
        return EvaluatorMessage::kMathPLoss;
    default:
        return EvaluatorMessage::kMathOther;
    }
}
