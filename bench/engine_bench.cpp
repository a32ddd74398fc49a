// The automatic solve mode (four threshold passes and up to three
// post-optimality LPs) on generated problems of 8 criteria and 20 to 2,000
// ranked alternatives and of 20 criteria and 500, with the seconds of its LPs by kind, with each engine: the tableau, the library (CLP, warm
// re-solves) and the automatic choice between them; and one LP of 5 to 40
// alternatives with each engine, to place the automatic choice's limit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/generated_problem.h"
#include "model/problem.h"
#include "solver/solve_session.h"
#include "solver/formulation.h"

namespace {

// The seconds of every LP of a run by kind (the passes, the first
// post-optimality LP, the later ones): from the moment it is handed to the
// runner to the next one's (or the end of the run).
struct LpTimes {
  using Clock = std::chrono::steady_clock;
  std::string last;
  Clock::time_point since;
  double pass = 0, firstPostopt = 0, laterPostopt = 0;

  void Seen(const std::string& name) {
    const Clock::time_point now = Clock::now();
    if (!last.empty()) {
      const double s = std::chrono::duration<double>(now - since).count();
      (last.rfind("pass", 0) == 0 ? pass : last == "postopt1" ? firstPostopt : laterPostopt) += s;
    }
    last = name;
    since = now;
  }
};

void AutomaticSolve(benchmark::State& state, EngineKind engine) {
  const int alternatives = static_cast<int>(state.range(0));
  const int criteria = static_cast<int>(state.range(1));
  Problem problem;
  GeneratedShape shape;
  shape.criteria = criteria;
  GenerateProblem(problem, alternatives, alternatives, BenchSeed(alternatives), shape);
  SolveOptions options;
  options.engine = engine;
  SolveReport report;
  LpTimes times;
  SolveControl control = PlatformSolveControl();
  control.lpWatcher = [&times](const std::string& name, const LpData&) { times.Seen(name); };
  for (auto _ : state) {
    report = SolveSession(problem, options, control).Run();
    times.Seen("");
    benchmark::DoNotOptimize(report);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["pass_s"] = times.pass / runs;
  state.counters["postopt1_s"] = times.firstPostopt / runs;
  state.counters["postopt23_s"] = times.laterPostopt / runs;
  int lps = 0, iterations = 0, library = 0;
  for (const auto* rows : {&report.passes, &report.postopt})
    for (const auto& r : *rows) {
      lps += r.solved;
      iterations += r.iterations;
      library += r.engine == EngineKind::Library;
    }
  state.counters["kendall"] = report.kendall;
  state.counters["lps"] = lps;
  state.counters["library_lps"] = library;
  state.counters["accepted"] = report.outcome == SolveOutcome::Accepted;
  state.counters["failed"] = report.outcome == SolveOutcome::Failed;
}

void BM_Tableau(benchmark::State& state) { AutomaticSolve(state, EngineKind::Tableau); }
void BM_Library(benchmark::State& state) { AutomaticSolve(state, EngineKind::Library); }
void BM_Auto(benchmark::State& state) { AutomaticSolve(state, EngineKind::Auto); }

// One cold solve of a pass's LP or of a post-optimality LP, and its size in matrix cells: where
// the two engines cross, Auto's limit lies (kTableauCellLimit).
void OneLp(benchmark::State& state, EngineKind engine, bool postopt) {
  const int alternatives = static_cast<int>(state.range(0));
  Problem problem;
  GenerateProblem(problem, alternatives, alternatives, BenchSeed(alternatives));
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  std::vector<Alternative> none;
  const RankingFormulation formulation(problem, none, false);
  const FormulationParameters parameters{0.05f, false};
  FormedLp lp = formulation.PassLp(parameters);
  if (postopt) {
    const LpResult pass = OpenLp(lp.lp, EngineKind::Library)->Solve({});
    lp = formulation.PostOptimalityLp(parameters, static_cast<float>(pass.objective), 0.041f);
  }
  LpResult result;
  for (auto _ : state) {
    result = OpenLp(lp.lp, engine)->Solve({});
    benchmark::DoNotOptimize(result);
  }
  state.counters["cells"] = static_cast<double>(lp.lp.rows) * lp.lp.cols;
  state.counters["optimal"] = result.status == LpStatus::Optimal;
}

void BM_PassLpTableau(benchmark::State& state) { OneLp(state, EngineKind::Tableau, false); }
void BM_PassLpLibrary(benchmark::State& state) { OneLp(state, EngineKind::Library, false); }
void BM_PostoptLpTableau(benchmark::State& state) { OneLp(state, EngineKind::Tableau, true); }
void BM_PostoptLpLibrary(benchmark::State& state) { OneLp(state, EngineKind::Library, true); }

void SmallSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"alternatives"});
  for (int n : {5, 8, 12, 16, 20, 30, 40}) b->Args({n});
  b->Unit(benchmark::kMicrosecond);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"alternatives", "criteria"});
  for (int n : {20, 60, 150, 300, 500, 1000, 2000}) b->Args({n, kCriteria});
  b->Args({500, 20});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Tableau)->Apply(Sizes);
BENCHMARK(BM_Library)->Apply(Sizes);
BENCHMARK(BM_Auto)->Apply(Sizes);
BENCHMARK(BM_PassLpTableau)->Apply(SmallSizes);
BENCHMARK(BM_PassLpLibrary)->Apply(SmallSizes);
BENCHMARK(BM_PostoptLpTableau)->Apply(SmallSizes);
BENCHMARK(BM_PostoptLpLibrary)->Apply(SmallSizes);

BENCHMARK_MAIN();
