// Parse-and-evaluate-once: our evaluator against muparser with a new parser per expression.

#include "evaluator/eval_context.h"
#include "evaluator/evaluator.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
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

double EvaluateOurs(const char* psz) {
    CEvaluator::Evaluate(psz, RAD);
    return CEvaluator::GetValue();
}

double EvaluateMuparser(const char* psz) {
    mu::Parser parser;
    parser.SetExpr(psz);
    return parser.Eval();
}

void BM_Ours(benchmark::State& state) {
    CEvalContext context;
    for (auto _ : state) {
        for (const char* psz : kapszExpressions)
            benchmark::DoNotOptimize(EvaluateOurs(psz));
    }
    state.SetItemsProcessed(state.iterations() * std::size(kapszExpressions));
}
BENCHMARK(BM_Ours);

void BM_MuparserNewParser(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* psz : kapszExpressions)
            benchmark::DoNotOptimize(EvaluateMuparser(psz));
    }
    state.SetItemsProcessed(state.iterations() * std::size(kapszExpressions));
}
BENCHMARK(BM_MuparserNewParser);

// Keeps the console output and remembers each benchmark's time per iteration.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            m_mapNanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    double Time(const std::string& strName) const {
        const auto it = m_mapNanoseconds.find(strName);
        return it == m_mapNanoseconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_mapNanoseconds;
};

// A comparison is only fair if both compute the same thing.
bool SameResults() {
    CEvalContext context;
    bool bSame = true;
    for (const char* psz : kapszExpressions) {
        const double dOurs = EvaluateOurs(psz);
        const double dTheirs = EvaluateMuparser(psz);
        if (!(std::fabs(dOurs - dTheirs) <= 1e-12 * std::fmax(1.0, std::fabs(dTheirs)))) {
            std::fprintf(stderr, "%s: ours %.17g, muparser %.17g\n", psz, dOurs, dTheirs);
            bSame = false;
        }
    }
    return bSame;
}

} // namespace

int main(int argc, char** argv) {
    if (!SameResults())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double dOurs = reporter.Time("BM_Ours");
    const double dTheirs = reporter.Time("BM_MuparserNewParser");
    if (dOurs > 0.0 && dTheirs > 0.0) {
        std::printf("\n%zu expressions per iteration\n", std::size(kapszExpressions));
        std::printf("ratio muparser / ours: %.1f (target: at least 20)\n", dTheirs / dOurs);
    }
    benchmark::Shutdown();
    return 0;
}
