// The interactive steps of the function workspace on a model of 8 criteria
// and 180 or 1,000 ranked alternatives: one step of an inner breakpoint, one
// range search of an inner breakpoint, and the sensitivity zones of all 8
// charts. Every one of them recomputes the global utilities and Kendall's
// coefficient for each probe.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/problem.h"
#include "solver/function_edit.h"
#include "solver/solve_session.h"
#include "model/problem_snapshot.h"
#include "solver/working_problem.h"

namespace {

constexpr int kCriteria = 8;

// Evaluations on a grid of whole numbers (so that alternatives share values
// and breakpoints), ranked by their mean in classes of four, and a model
// solved for that ranking.
void SolvedModel(Problem& problem, int alternatives) {
  std::mt19937 random(180);
  std::uniform_int_distribution<int> value(0, 40);
  for (int j = 0; j < kCriteria; ++j) {
    problem.AppendCriterion("c" + std::to_string(j));
    problem.criteria[j].SetBreaks(3 + j % 4);
    problem.criteria[j].SetDirection(j % 2);
  }
  std::vector<std::pair<float, int>> scored;
  for (int i = 0; i < alternatives; ++i) {
    problem.AppendAlternative("a" + std::to_string(i));
    float score = 0;
    for (int j = 0; j < kCriteria; ++j) {
      const float v = static_cast<float>(value(random));
      problem.alternatives[i][j] = v;
      score += problem.criteria[j].CrKind == 1 ? v : -v;
    }
    scored.push_back({score, i});
  }
  std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  problem.ranking.Allocate(alternatives);
  for (int k = 0; k < alternatives; ++k) {
    problem.ranking.alternativeIndex[k] = scored[k].second;
    problem.ranking.classFlag[k] = (k / 4) % 2;
  }
  CheckSolvable(problem);
  // One LP at the threshold 0.001, its function put into the criteria.
  WorkingProblem work(problem, {});
  work.problem.PlaceAllBreakpoints();
  LpJobs jobs(1);
  jobs.Add(PassLpWork(work.Formulation(), work.ParametersAt(0.001f), work.setup));
  work.ShowLp(jobs, 0);
  work.TakeSolution();
  ProblemSnapshot::Of(work.problem).RestoreInto(problem);
  problem.ComputeUtilities();
}

// A model of its own for each benchmark and size: the steps leave theirs changed by rounding.
std::unique_ptr<Problem> FreshModel(int alternatives) {
  auto problem = std::make_unique<Problem>();
  SolvedModel(*problem, alternatives);
  return problem;
}

FunctionBounds BoundsOf(Problem& problem) {
  FunctionBounds bounds;
  bounds.ActKK = CurrentKendall(problem);
  return bounds;
}

// The first criterion with an inner breakpoint that can move both ways.
int MovableCriterion(Problem& problem) {
  for (int i = 0; i < problem.criteriaInUse; ++i)
    if (problem.criteria[i].Breaks > 2 && CanMove(problem.criteria[i], kUp, 1) && CanMove(problem.criteria[i], kDown, 1)) return i;
  return 0;
}

void BM_BreakpointStep(benchmark::State& state) {
  const auto model = FreshModel(static_cast<int>(state.range(0)));
  Problem& problem = *model;
  FunctionBounds bounds = BoundsOf(problem);
  const int crit = MovableCriterion(problem);
  int dir = kUp;
  for (auto _ : state) {
    // Up and down in turn, so that the breakpoint stays where it was.
    StepResult r = StepBreakpoint(problem, bounds, crit, 1, dir, 100);
    benchmark::DoNotOptimize(r);
    dir = 1 - dir;
  }
  state.counters["kendall"] = bounds.ActKK;
}

void BM_RangeSearch(benchmark::State& state) {
  const auto model = FreshModel(static_cast<int>(state.range(0)));
  Problem& problem = *model;
  const FunctionBounds bounds = BoundsOf(problem);
  const int crit = MovableCriterion(problem);
  float value = 0;
  int found = 0;
  for (auto _ : state) {
    found = FindRange(problem, bounds, crit, 1, kUp, 100, value);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}

void BM_SensitivityZones(benchmark::State& state) {
  const auto model = FreshModel(static_cast<int>(state.range(0)));
  Problem& problem = *model;
  const FunctionBounds bounds = BoundsOf(problem);
  std::vector<float> maxZone, minZone;
  for (auto _ : state) {
    CalcZones(problem, bounds, kCriteria, maxZone, minZone);
    benchmark::DoNotOptimize(maxZone.data());
  }
  float widest = 0;
  for (float z : maxZone) widest = std::max(widest, z);
  state.counters["widest"] = widest;
}

}  // namespace

BENCHMARK(BM_BreakpointStep)->ArgName("alternatives")->Arg(180)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeSearch)->ArgName("alternatives")->Arg(180)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SensitivityZones)->ArgName("alternatives")->Arg(180)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
