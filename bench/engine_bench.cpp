// The solve inside the process, on the benchmarks' generated problems:
//  - BM_AutomaticSolve: the automatic mode (four threshold passes and up to
//    three post-optimality LPs) at 150 to 2,000 ranked alternatives on 8
//    criteria and 500 on 20, with its LPs one at a time, four at once and one
//    per core (jobs 0), with the seconds of its LPs by kind;
//  - BM_IntensitySolve: the intensity mode at 1,000; BM_FewRanked: 30 of
//    1,000 alternatives ranked;
//  - BM_PassLp: one pass LP solved by the library from scratch and from the
//    optimum of the coarser LP of every other entry, as a run solves it;
//  - BM_PassLpTableau/Library, BM_PostoptLpTableau/Library: one LP of 5 to 40
//    alternatives cold with each engine, to place the automatic choice's limit;
//  - with KOR_BENCH_LARGE=1 in the environment, BM_LargeRanking: 10,000 and
//    32,767 ranked, once each (minutes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/generated_problem.h"
#include "model/problem.h"
#include "solver/formulation.h"
#include "solver/lp_jobs.h"
#include "solver/ranking_solve.h"
#include "solver/solve_driver.h"
#include "solver/solve_session.h"

namespace {

// The seconds of every LP of a run by kind (the passes, the first
// post-optimality LP, the later ones): from the moment it is handed to the
// watcher to the next one's (or the end of the run).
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

void GiveIntensities(Problem& problem) {
  const int classes = problem.ranking.ClassCount();
  std::vector<float> values;
  for (int c = 0; c < classes; ++c) values.push_back(0.95f - 0.9f * static_cast<float>(c) / static_cast<float>(classes));
  problem.ranking.SetClassIntensities(values);
  problem.ranking.intensitiesOn = 1;
}

void Solve(benchmark::State& state, int alternatives, int ranked, int criteria, int jobs, bool intensities) {
  Problem problem;
  GeneratedShape shape;
  shape.criteria = criteria;
  GenerateProblem(problem, alternatives, ranked, BenchSeed(alternatives), shape);
  if (intensities) GiveIntensities(problem);
  SolveOptions options;
  options.jobs = jobs;
  if (intensities) options.mode = ThresholdMode::Intensities;
  SolveReport report;
  LpTimes times;
  SolveControl control;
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
  int lps = 0, iterations = 0;
  for (const auto* rows : {&report.passes, &report.postopt})
    for (const auto& r : *rows) {
      lps += r.solved;
      iterations += r.iterations;
    }
  state.counters["kendall"] = report.kendall;
  state.counters["lps"] = lps;
  state.counters["iterations"] = iterations;
}

void BM_AutomaticSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Solve(state, n, n, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), false);
}

void BM_IntensitySolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Solve(state, n, n, kCriteria, static_cast<int>(state.range(1)), true);
}

void BM_FewRanked(benchmark::State& state) {
  Solve(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kCriteria,
        static_cast<int>(state.range(2)), false);
}

void BM_LargeRanking(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Solve(state, n, n, kCriteria, 0, false);
}

// The first pass LP of a problem: from scratch (coarse 0) or as a run solves it (coarse 1).
void BM_PassLp(benchmark::State& state) {
  const int alternatives = static_cast<int>(state.range(0));
  Problem problem;
  GenerateProblem(problem, alternatives, alternatives, BenchSeed(alternatives));
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  std::vector<Alternative> none;
  const auto formulation = std::make_shared<const RankingFormulation>(problem, none, false);
  float thresholds[4];
  SearchThresholds(problem.ranking.ClassCount(), 0, thresholds);
  const FormulationParameters parameters{thresholds[0], false};
  const FormedLp lp = formulation->PassLp(parameters);
  double objective = 0;
  for (auto _ : state) {
    if (state.range(1) == 0) {
      const LpResult result = OpenLp(lp.lp, EngineKind::Library)->Solve({});
      objective = result.objective;
    } else {
      LpJobs jobs(1);
      jobs.Add(PassLpWork(formulation, parameters, LpSolveSetup{EngineKind::Library, {}}));
      objective = jobs.Show(0, {}, {}).objective;
    }
    benchmark::DoNotOptimize(objective);
  }
  state.counters["objective"] = objective;
}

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
  b->ArgNames({"alternatives", "criteria", "jobs"});
  for (int jobs : {1, 4, 0}) {
    for (int n : {150, 300, 500, 1000, 2000}) b->Args({n, kCriteria, jobs});
    b->Args({500, 20, jobs});
  }
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_AutomaticSolve)->Apply(Sizes);
BENCHMARK(BM_IntensitySolve)->ArgNames({"alternatives", "jobs"})->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FewRanked)
    ->ArgNames({"alternatives", "ranked", "jobs"})
    ->Args({1000, 30, 1})
    ->Args({1000, 30, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassLp)
    ->ArgNames({"alternatives", "coarse"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassLpTableau)->Apply(SmallSizes);
BENCHMARK(BM_PassLpLibrary)->Apply(SmallSizes);
BENCHMARK(BM_PostoptLpTableau)->Apply(SmallSizes);
BENCHMARK(BM_PostoptLpLibrary)->Apply(SmallSizes);

int main(int argc, char** argv) {
  if (const char* large = std::getenv("KOR_BENCH_LARGE"); large && std::string(large) == "1")
    benchmark::RegisterBenchmark("BM_LargeRanking", BM_LargeRanking)
        ->ArgName("alternatives")
        ->Arg(10000)
        ->Arg(32767)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
