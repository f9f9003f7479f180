// The longest evaluations that the user-function rules allow: five functions of 255
// characters, the first four each calling the next as often as a body holds, the fifth one
// of several kinds of leaf. Each ends in a result or in the message of the work bound; its time
// is compared with a tenth of a second, the longest the calculator may stay busy.

#include "evaluator/eval_context.h"
#include "evaluator/evaluator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBodyLimit = 255;
constexpr double kTargetSeconds = 0.1;

// pszPiece joined by pszJoin as often as kBodyLimit characters allow.
std::string Filled(const char* pszPiece, const char* pszJoin = "+")
{
    std::string str = pszPiece;
    for (;;) {
        const std::string strNext = str + pszJoin + pszPiece;
        if (strNext.size() > kBodyLimit)
            return str;
        str = strNext;
    }
}

// sin(sin(…(F)…)) nested as deep as the body holds.
std::string NestedSines()
{
    std::string str = "F";
    while (str.size() + 5 <= kBodyLimit)
        str = "sin(" + str + ")";
    return str;
}

struct SLeaf {
    const char* pszName;
    std::string strBody;
};

std::vector<SLeaf> Leaves()
{
    return {
        {"F+F+...", Filled("F")},
        {"1 (calls only)", "1"},
        {"1.5+1.5+...", Filled("1.5")},
        {"1d1+1d1+...", Filled("1d1")},
        {"sin(F)+...", Filled("sin(F)")},
        {"pow(F,F)+...", Filled("pow(F,F)")},
        {"sqrt(F)*...", Filled("sqrt(F)", "*")},
        {"@0+@1+...", Filled("@0")},
        {"0.333...", "0." + std::string(kBodyLimit - 2, '3')},
        {"((((F))))", std::string(127, '(') + "F" + std::string(127, ')')},
        {"F&F&...", Filled("F", "&")},
        {"F%F%...", Filled("F", "%")},
        {"1e300*...", Filled("1e300", "*")},
        {"sin(sin(...))", NestedSines()},
    };
}

void SetChain(const std::string& strLeaf)
{
    const char* const apszNames[] = {"fna", "fnb", "fnc", "fnd", "fne"};
    for (int i = 0; i < 4; ++i) {
        const std::string strCall = std::string(apszNames[i + 1]) + "()";
        CEvaluator::SetUserFunction(i, apszNames[i], Filled(strCall.c_str()));
    }
    CEvaluator::SetUserFunction(4, apszNames[4], strLeaf);
}

double SecondsOf(const char* pszText, int& nResult)
{
    const auto start = std::chrono::steady_clock::now();
    nResult = CEvaluator::Evaluate(pszText, 0);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    CEvalContext context;
    CEvaluator::SetVariable('F' - 'A', 1.0);
    // The longest text the calculator takes, calling the chain as often as it holds.
    const std::string strTop = Filled("fna()");
    std::printf("%-16s %10s %10s  %s\n", "leaf", "median ms", "max ms", "outcome");
    double dWorst = 0.0;
    for (const SLeaf& leaf : Leaves()) {
        SetChain(leaf.strBody);
        std::vector<double> adSeconds;
        int nResult = 0;
        for (int i = 0; i < nRounds; ++i)
            adSeconds.push_back(SecondsOf(strTop.c_str(), nResult));
        std::sort(adSeconds.begin(), adSeconds.end());
        const double dMedian = adSeconds[adSeconds.size() / 2];
        dWorst = std::max(dWorst, adSeconds.back());
        std::printf("%-16s %10.2f %10.2f  %s\n", leaf.pszName, dMedian * 1e3,
                    adSeconds.back() * 1e3, nResult ? "result" : CEvaluator::GetError().c_str());
    }
    std::printf("\nworst of all rounds: %.2f ms; ratio to the %.0f ms target: %.2f (target: at "
                "most 1)\n",
                dWorst * 1e3, kTargetSeconds * 1e3, dWorst / kTargetSeconds);
    return 0;
}
