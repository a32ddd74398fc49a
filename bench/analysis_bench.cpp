// The analyses of a model on generated problems of 60 alternatives and 8
// criteria of 2 to 9 breakpoints, 20 or all 60 of them ranked by a hidden
// additive utility with noise: the necessary and possible preference of every
// ordered pair (the figure to keep under 10 s on one core), the weight ranges
// and the smallest sets of statements to give up (of 20 or 30 ranked).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "model/problem.h"

namespace {

constexpr int kCriteria = 8;
constexpr int kAlternatives = 60;

void Generate(MAIN& problem, int ranked, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(0.0f, 100.0f), weight(0.1f, 1.0f), noise(-4.0f, 4.0f);
  std::uniform_int_distribution<int> classSize(1, 3);
  for (int j = 0; j < kCriteria; ++j) {
    problem.AppendCrit("criterion " + std::to_string(j + 1));
    problem.Crit[j].SetBreaks(2 + j % 8);
    problem.Crit[j].SetUtType(j % 3 == 0 ? 0 : 1);
  }
  std::vector<float> hidden(kCriteria);
  for (float& w : hidden) w = weight(random);
  std::vector<std::pair<float, int>> scored;
  for (int i = 0; i < kAlternatives; ++i) {
    problem.AppendAlt("alternative " + std::to_string(i + 1));
    float score = 0.0f;
    for (int j = 0; j < kCriteria; ++j) {
      const float v = static_cast<float>(static_cast<int>(value(random) * 10.0f)) / 10.0f;
      problem.Alt[i].Value[j] = v;
      score += hidden[j] * (problem.Crit[j].CrKind == 1 ? v : 100.0f - v);
    }
    if (i < ranked) scored.push_back({score + noise(random) * 10.0f, i});
  }
  std::sort(scored.rbegin(), scored.rend());
  problem.KOROrd.IniAtOnce(ranked);
  int flag = 0, left = classSize(random);
  for (int k = 0; k < ranked; ++k) {
    problem.KOROrd.RealIndex[k] = scored[k].second;
    problem.KOROrd.ClassPref[k] = flag;
    if (--left == 0) {
      flag = 1 - flag;
      left = classSize(random);
    }
  }
  problem.SetMinMax();
  problem.MakeAlfa();
  problem.RightVAL = 0.01f;
}

// The snapshot of a generated problem whose model is its least-error one.
AnalysisProblem Analysed(MAIN& problem, int ranked) {
  Generate(problem, ranked, 20261220u + ranked);
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, snapshot);
  AdoptModel(problem, snapshot, SolveWithout(snapshot, {}));
  TakeAnalysisProblem(problem, snapshot);
  return snapshot;
}

void BM_NecessaryAndPossible(benchmark::State& state) {
  MAIN problem;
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
  MAIN problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const WeightReport report = FindWeightRanges(snapshot);
    if (report.status != AnalysisStatus::Done) state.SkipWithError("an LP failed");
    benchmark::DoNotOptimize(report.ranges.data());
  }
}
BENCHMARK(BM_WeightRanges)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_Resolution(benchmark::State& state) {
  MAIN problem;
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
