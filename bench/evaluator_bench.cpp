// Parse-and-evaluate-once: our evaluator against muparser with a new parser per expression,
// timed in alternating rounds of one run.
//
//   evaluator_bench [ROUNDS]

#include "evaluator/eval_context.h"
#include "evaluator/evaluator.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Valid in both languages with the same meaning (radians, "log" as the natural logarithm).
const char* const kapszExpressions[] = {
    "1+2*3-4/5",
    "(1.5+2.25)*(3-4)/5",
    "sqrt(2)*exp(1)+log10(1000)",
    "sin(0.5)*cos(0.25)+tan(0.1)",
    "((((1+2)*3+4)*5+6)*7)",
    "3.14159*2.5*2.5",
    "sinh(1)+cosh(1)-tanh(0.5)",
    "1e3/7+2e-2*35",
    "asin(0.5)+acos(0.5)+atan(1)",
    "-(2+3)*4",
    "exp(2.5)-log(10)",
    "12.5*(7-3.25)/(1+0.5*0.5)",
};

enum { RAD = 1 };

// Both targets are only printed beside the results; missing one does not change the exit code.
constexpr double kTargetRatio = 100.0;
constexpr double kTargetNanosecondsPerByte = 15.0;
constexpr double kRoundSeconds = 0.05; // for each side

// Volatile, so each store must happen and the compiler cannot drop an evaluation as unused.
volatile double g_dSink = 0.0;

// Two steps: Evaluate runs the expression, then GetValue fetches the number, so nothing may
// evaluate in between.
double EvaluateOurs(const char* psz)
{
    CEvaluator::Evaluate(psz, RAD);
    return CEvaluator::GetValue();
}

double EvaluateMuparser(const char* psz)
{
    // Built inside the call so that construction and parsing count every time; a kept parser would
    // reuse its bytecode and time evaluation alone.
    mu::Parser parser;
    parser.SetExpr(psz);
    return parser.Eval();
}

// A comparison is only fair if both compute the same thing.
bool SameResults()
{
    // A mismatch clears the flag but the loop goes on, so one run lists every expression that
    // differs.
    bool bSame = true;
    for (const char* psz : kapszExpressions) {
        const double dOurs = EvaluateOurs(psz);
        const double dTheirs = EvaluateMuparser(psz);
        // The tolerance is relative above 1 and absolute below: for 1+2*3-4/5 = 6.2 it is 6.2e-12,
        // for a result of 0.3 it is 1e-12. Written as a negated <= so that a NaN on either side
        // counts as a difference.
        if (!(std::fabs(dOurs - dTheirs) <= 1e-12 * std::fmax(1.0, std::fabs(dTheirs)))) {
            std::fprintf(stderr, "%s: ours %.17g, muparser %.17g\n", psz, dOurs, dTheirs);
            bSame = false;
        }
    }
    return bSame;
}

// Nanoseconds per pass over all the expressions, passes repeated for about kRoundSeconds.
double NanosecondsPerPass(double (*pfnEvaluate)(const char*))
{
    using Clock = std::chrono::steady_clock;
    long nPasses = 0;
    const Clock::time_point start = Clock::now();
    double dElapsed = 0.0;
    do {
        // The clock is read once per 64 passes, which keeps its cost out of the figure. The do
        // loop runs at least one such batch, so nPasses is never zero in the division.
        for (int i = 0; i < 64; ++i, ++nPasses) {
            for (const char* psz : kapszExpressions)
                g_dSink = pfnEvaluate(psz);
        }
        dElapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (dElapsed < kRoundSeconds);
    return dElapsed * 1e9 / static_cast<double>(nPasses);
}

// Takes a copy, so sorting leaves the caller's rounds in order. Needs at least one value; an even
// count averages the middle two: 1, 2, 3, 4 gives 2.5.
double Median(std::vector<double> ad)
{
    std::sort(ad.begin(), ad.end());
    const std::size_t n = ad.size();
    return n % 2 ? ad[n / 2] : (ad[n / 2 - 1] + ad[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which max raises to one round, so the medians below
    // have data.
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    CEvalContext context;
    if (!SameResults())
        return 1;
    std::size_t nBytes = 0;
    for (const char* psz : kapszExpressions)
        nBytes += std::strlen(psz);
    const auto nCount = static_cast<double>(std::size(kapszExpressions));

    std::vector<double> adOurs, adTheirs, adRatios;
    NanosecondsPerPass(EvaluateOurs); // warm-up
    NanosecondsPerPass(EvaluateMuparser);
    for (int r = 0; r < nRounds; ++r) {
        double dOurs = 0.0, dTheirs = 0.0;
        // The side that goes first swaps each round, so a drift in machine speed does not favour
        // one of them.
        if (r % 2) {
            dOurs = NanosecondsPerPass(EvaluateOurs);
            dTheirs = NanosecondsPerPass(EvaluateMuparser);
        } else {
            dTheirs = NanosecondsPerPass(EvaluateMuparser);
            dOurs = NanosecondsPerPass(EvaluateOurs);
        }
        adOurs.push_back(dOurs);
        adTheirs.push_back(dTheirs);
        // Paired within the round, so the median printed below is of these ratios, not the
        // quotient of the two medians.
        adRatios.push_back(dTheirs / dOurs);
        std::printf("round %2d: ours %7.1f ns, muparser %9.1f ns per expression, ratio %.1f\n",
                    r + 1, dOurs / nCount, dTheirs / nCount, dTheirs / dOurs);
    }
    const double dOurs = Median(adOurs);
    std::printf("\n%zu expressions, %zu bytes per pass, %d rounds alternating\n",
                std::size(kapszExpressions), nBytes, nRounds);
    std::printf("ours (median): %.1f ns per expression, %.2f ns per byte (target: at most %.0f)\n",
                dOurs / nCount, dOurs / static_cast<double>(nBytes), kTargetNanosecondsPerByte);
    std::printf("muparser with a new parser (median): %.1f ns per expression\n",
                Median(adTheirs) / nCount);
    std::printf("ratio muparser / ours: median %.1f, rounds %.1f to %.1f (target: at least %.0f)\n",
                Median(adRatios), *std::min_element(adRatios.begin(), adRatios.end()),
                *std::max_element(adRatios.begin(), adRatios.end()), kTargetRatio);
    return 0;
}
