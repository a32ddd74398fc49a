// The automatic solve mode on generated problems: 8 criteria of 2 to 9
// breakpoints and 20, 60 or 150 ranked alternatives, with and without
// concavity; once with the solver's own pivot and once with the dense
// reference pivot, to see what skipping the unchanged rows and columns buys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/generated_problem.h"
#include "model/problem.h"
#include "solver/dense_reference.h"
#include "solver/solve_session.h"

namespace {

void AutomaticSolve(benchmark::State& state, bool dense) {
  const int alternatives = static_cast<int>(state.range(0));
  Problem problem;
  GenerateProblem(problem, alternatives, alternatives, 1000u + static_cast<unsigned>(alternatives));
  SolveOptions options;
  options.concave = state.range(1) != 0;
  // The dense reference replaces the tableau's pivot: the tableau must solve every LP.
  options.engine = EngineKind::Tableau;
  SolveReport report;
  for (auto _ : state) {
    SolveSession session(problem, options);
    if (dense)
      session.OpenEnginesWith([](EngineKind engine, const LpData& lp, Tableau* tableau) {
        if (tableau) UseDenseReference(*tableau);
        return LpRunner::OpenEngine(engine, lp, tableau);
      });
    report = session.Run();
    benchmark::DoNotOptimize(report);
  }
  state.counters["solves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["kendall"] = report.kendall;
}

void BM_AutomaticSolve(benchmark::State& state) { AutomaticSolve(state, false); }
void BM_AutomaticSolveDenseReference(benchmark::State& state) { AutomaticSolve(state, true); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"alternatives", "concave"});
  for (int n : {20, 60, 150})
    for (int concave : {0, 1}) b->Args({n, concave});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_AutomaticSolve)->Apply(Sizes);
BENCHMARK(BM_AutomaticSolveDenseReference)->Apply(Sizes);

BENCHMARK_MAIN();
