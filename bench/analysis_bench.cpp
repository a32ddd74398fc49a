// The analyses of a model on generated problems of 60 alternatives, 20 or all
// 60 of them ranked (bench/generated_problem.h): the necessary and possible
// preference of every ordered pair (the figure to keep under 10 s on one
// core), the weight ranges, and the smallest sets of statements to give up
// (of 20 or 30 ranked).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "bench/generated_problem.h"
#include "model/problem.h"

namespace {

constexpr int kAlternatives = 60;

// The snapshot of a generated problem whose model is its least-error one.
AnalysisProblem Analysed(Problem& problem, int ranked) {
  GenerateProblem(problem, kAlternatives, ranked, 20261220u + ranked);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  SolveOptions options;
  options.mode = ThresholdMode::UserThreshold;
  options.threshold = 0.01f;
  const FittedModel model = ModelOfProblem(problem, options, ModelStatus::Loaded);
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, model, snapshot);
  if (!AdoptModel(problem, snapshot, SolveWithout(snapshot, {}))) std::abort();
  TakeAnalysisProblem(problem, model, snapshot);
  return snapshot;
}

void BM_NecessaryAndPossible(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  int lps = 0;
  for (auto _ : state) {
    const PreferenceReport report = FindPreferences(snapshot);
    if (report.status != AnalysisStatus::Done) state.SkipWithError("an LP failed");
    lps = report.lpsSolved;
    benchmark::DoNotOptimize(report.necessary.data());
  }
  state.counters["lps"] = lps;
  state.counters["pairs"] = kAlternatives * (kAlternatives - 1);
}
BENCHMARK(BM_NecessaryAndPossible)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_WeightRanges(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const WeightReport report = FindWeightRanges(snapshot);
    if (report.status != AnalysisStatus::Done) state.SkipWithError("an LP failed");
    benchmark::DoNotOptimize(report.ranges.data());
  }
}
BENCHMARK(BM_WeightRanges)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_Resolution(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  int sets = 0, proven = 0;
  for (auto _ : state) {
    const ResolutionReport report = ResolveInconsistency(snapshot);
    if (report.status != AnalysisStatus::Done) state.SkipWithError("the search failed");
    sets = static_cast<int>(report.sets.size());
    proven = report.proven;
  }
  state.counters["sets"] = sets;
  state.counters["proven"] = proven;
}
// 60 ranked alternatives with this much noise run into the search's time limit.
BENCHMARK(BM_Resolution)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
