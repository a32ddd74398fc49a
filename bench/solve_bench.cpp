// The automatic solve mode on generated problems: 8 criteria of 2 to 9
// breakpoints and 20, 60 or 150 ranked alternatives, with and without
// concavity; once with the solver's own pivot and once with the dense
// reference pivot, to see what skipping the unchanged rows and columns buys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/dense_reference.h"
#include "solver/solve_run.h"

namespace {

constexpr int kCriteria = 8;

// Alternatives with random evaluations, ranked by a hidden additive utility
// with noise (so that some rankings cannot be reproduced) in classes of one to three.
void Generate(MAIN& problem, int alternatives, unsigned seed) {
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
  for (int i = 0; i < alternatives; ++i) {
    problem.AppendAlt("alternative " + std::to_string(i + 1));
    float score = 0.0f;
    for (int j = 0; j < kCriteria; ++j) {
      const float v = static_cast<float>(static_cast<int>(value(random) * 10.0f)) / 10.0f;
      problem.Alt[i][j] = v;
      score += hidden[j] * (problem.Crit[j].CrKind == 1 ? v : 100.0f - v);
    }
    scored.push_back({score + noise(random) * kCriteria, i});
  }
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  problem.KOROrd.IniAtOnce(alternatives);
  int flag = 0, left = classSize(random);
  for (int k = 0; k < alternatives; ++k) {
    if (left == 0) {
      flag = 1 - flag;
      left = classSize(random);
    }
    problem.KOROrd.RealIndex[k] = scored[k].second;
    problem.KOROrd.ClassPref[k] = flag;
    --left;
  }
}

void AutomaticSolve(benchmark::State& state, bool dense) {
  const int alternatives = static_cast<int>(state.range(0));
  MAIN problem;
  Generate(problem, alternatives, 1000u + static_cast<unsigned>(alternatives));
  problem.Concave = static_cast<int>(state.range(1));
  if (dense) UseDenseReference(problem.Problem);
  // The dense reference replaces the tableau's pivot: the tableau must solve every LP.
  problem.LpEngine = EngineKind::Tableau;
  SolveReport report;
  for (auto _ : state) {
    report = SolveRun(problem, nullptr, nullptr, {});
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
