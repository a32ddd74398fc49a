// The analyses of a model on generated problems of 20, 60, 150 and 300
// alternatives on 8 criteria, all of them ranked (bench/generated_problem.h),
// each analysis alone and all of them as explain runs them (one AnalysisRun).
// The figures to keep: the whole at 300 under 10 s; the extreme ranks at 300
// under 5 s; 10,000 samples at 300 under 5 s, with the sample's effective size
// and R-hat beside them; the statements to give up proven at 60 within the
// default 2 s and at 150 within 20 s (BM_ResolutionsWithin20s); explain at
// 20,000 alternatives with 200 ranked under 30 s within 1 GB, its peak memory
// beside it (BM_ExplainTwentyThousandWithin1GB, run alone for that figure).
// KOR_BENCH_SAMPLES and KOR_BENCH_TIME change the sample's count and the time limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/acceptability.h"
#include "analysis/analysis_run.h"
#include "analysis/consistency.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/representative.h"
#include "bench/generated_problem.h"
#include "model/problem.h"

namespace {

// The snapshot of a generated problem whose model is its least-error one.
AnalysisProblem Analysed(Problem& problem, int alternatives) {
  // The seed depends on the size alone (60 alternatives give 1060), so every benchmark of one size
  // works on the same generated problem and their figures can be compared.
  GenerateProblem(problem, alternatives, alternatives, BenchSeed(alternatives));
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  SolveOptions options;
  options.mode = ThresholdMode::UserThreshold;
  options.threshold = 0.01f;
  // The model starts with the status Loaded, since nothing has been solved at this point; it is
  // what the first snapshot is taken with.
  const FittedModel model = ModelOfProblem(problem, options, ModelStatus::Loaded);
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, model, snapshot);
  // Solves the snapshot with an empty set left out and puts the result into the problem. The
  // helper has no benchmark state to report to, so a failure ends the program instead of letting
  // an analysis be timed on a model that was not adopted.
  if (!AdoptModel(problem, snapshot, SolveWithout(snapshot, {}))) std::abort();
  // The snapshot is taken again because the first one predates the adopted model; without this the
  // analyses would run on the state before the solve.
  TakeAnalysisProblem(problem, model, snapshot);
  return snapshot;
}

// The control of the benchmarks: the defaults, or the environment's figures.
AnalysisControl BenchControl() {
  AnalysisControl control;
  if (const char* n = std::getenv("KOR_BENCH_SAMPLES")) control.samples = std::atoi(n);
  if (const char* t = std::getenv("KOR_BENCH_TIME")) control.timeLimit = std::atof(t);
  return control;
}

// SkipWithError marks the run as failed but does not leave the calling function, so the rest of
// the caller's loop body still executes after a failed check.
void Check(benchmark::State& state, AnalysisStatus status) {
  if (status != AnalysisStatus::Done) state.SkipWithError("the analysis failed");
}

// How many sets, whether proven, the first set's size and what every set must give up at least.
void ResolutionCounters(benchmark::State& state, const ResolutionReport& report, const AnalysisProblem& p) {
  state.counters["sets"] = static_cast<double>(report.sets.size());
  state.counters["proven"] = report.proven;
  state.counters["first"] = report.sets.empty() ? 0.0 : static_cast<double>(report.sets[0].size());
  state.counters["at_least"] = report.lowerBound;
  state.counters["statements"] = static_cast<double>(p.statements.size());
}

void BM_Consistency(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  double epsilon = 0;
  for (auto _ : state) {
    const ConsistencyReport report = CheckConsistency(snapshot);
    Check(state, report.status);
    epsilon = report.epsilon.value_or(-1.0);
  }
  state.counters["epsilon"] = epsilon;
}

void BM_Resolutions(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  const AnalysisControl control = BenchControl();
  ResolutionReport report;
  for (auto _ : state) {
    report = ResolveInconsistency(snapshot, control);
    Check(state, report.status);
  }
  ResolutionCounters(state, report, snapshot);
}

void BM_WeightRanges(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const WeightReport report = FindWeightRanges(snapshot);
    Check(state, report.status);
    // Nothing else reads the ranges, so this keeps the compiler from treating the result as
    // unused.
    benchmark::DoNotOptimize(report.ranges.data());
  }
}

void BM_NecessaryAndPossible(benchmark::State& state) {
  Problem problem;
  const int n = static_cast<int>(state.range(0));
  const AnalysisProblem snapshot = Analysed(problem, n);
  int lps = 0;
  for (auto _ : state) {
    const PreferenceReport report = FindPreferences(snapshot);
    Check(state, report.status);
    lps = report.lpsSolved;
    benchmark::DoNotOptimize(report.necessary.data());
  }
  state.counters["lps"] = lps;
  // Ordered pairs of different alternatives: 20 give 380 and 300 give 89,700. Beside the lps
  // counter this shows how many programs were solved per pair.
  state.counters["pairs"] = n * (n - 1);
}

// With the preferences first, as explain runs them; the figure includes them.
void BM_ExtremeRanks(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  int programs = 0, proven = 0;
  for (auto _ : state) {
    const PreferenceReport preferences = FindPreferences(snapshot);
    // The empty braces fill the second parameter with its default value so that the preferences
    // can be passed third. They are passed by address and must outlive the call.
    const ExtremeRankReport report = FindExtremeRanks(snapshot, {}, &preferences);
    Check(state, report.status);
    programs = report.programsSolved;
    proven = report.proven;
  }
  state.counters["programs"] = programs;
  state.counters["proven"] = proven;
}

void BM_Acceptability(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  AcceptabilityReport report;
  const AnalysisControl control = BenchControl();
  for (auto _ : state) {
    report = SampleAcceptability(snapshot, control);
    Check(state, report.status);
    benchmark::DoNotOptimize(report.ranks.data());
  }
  state.counters["samples"] = report.samples;
  state.counters["ess"] = report.sampling.effectiveSamples;
  state.counters["rhat"] = report.sampling.maxRhat;
  state.counters["dims"] = report.sampling.dimensions;
  state.counters["errors"] = report.sampling.space == SampleSpace::WeightsAndErrors;
}

void BM_Representative(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const RepresentativeReport report = FindRepresentative(snapshot);
    Check(state, report.status);
    benchmark::DoNotOptimize(report.model.data());
  }
}

void BM_ResolutionsWithin20s(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  AnalysisControl control = BenchControl();
  control.timeLimit = 20.0;
  ResolutionReport report;
  for (auto _ : state) {
    report = ResolveInconsistency(snapshot, control);
    Check(state, report.status);
  }
  ResolutionCounters(state, report, snapshot);
}

// Everything explain runs, in its order, with five alternatives to rank next.
void BM_WholeExplain(benchmark::State& state) {
  Problem problem;
  const AnalysisProblem snapshot = Analysed(problem, static_cast<int>(state.range(0)));
  AnalysisChoice choice = AnalysisChoice::All();
  choice.suggestions = 5;
  AnalysisReport report;
  for (auto _ : state) {
    report = AnalysisRun(snapshot, choice, BenchControl()).Run();
    if (!report.AllDone()) state.SkipWithError("an analysis failed");
  }
  state.counters["ess"] = report.acceptability.sampling.effectiveSamples;
  state.counters["rhat"] = report.acceptability.sampling.maxRhat;
  state.counters["resolutions_proven"] = report.resolutions.proven;
  state.counters["ranks_proven"] = report.ranks.proven;
}

// The peak of the resident memory since the last Reset, in MB (Linux; 0 elsewhere).
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// explain on 20,000 alternatives with 200 ranked, every analysis asked for,
// five to rank next, within 1 GB: the pairwise analyses are refused with the
// size they can take, the rank acceptability and the suggestions answered.
void BM_ExplainTwentyThousandWithin1GB(benchmark::State& state) {
  Problem problem;
  GenerateProblem(problem, 20000, 200, BenchSeed(20000));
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
  AnalysisChoice choice = AnalysisChoice::All();
  choice.suggestions = 5;
  AnalysisControl control = BenchControl();
  control.memoryLimit = 1LL << 30;
  AnalysisReport report;
  ResetPeakResident();
  for (auto _ : state) report = AnalysisRun(snapshot, choice, control).Run();
  int refused = 0;
  for (const AnalysisStepOutcome& o : report.steps) refused += o.status == AnalysisStatus::Refused;
  state.counters["refused"] = refused;
  state.counters["acceptability"] = report.StepDone(AnalysisStep::Acceptability);
  state.counters["winning_refused"] = report.acceptability.winningStatus == AnalysisStatus::Refused;
  state.counters["suggestions"] = static_cast<double>(report.suggestions.size());
  state.counters["ess"] = report.acceptability.sampling.effectiveSamples;
  state.counters["rhat"] = report.acceptability.sampling.maxRhat;
  state.counters["peak_mb"] = PeakResidentMb();
}

// Each size becomes state.range(0) of a separate run.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {20, 60, 150, 300}) b->Arg(n);
  // One iteration per run keeps the large sizes from being repeated until the library finds the
  // timing stable; each figure is therefore a single measurement.
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_Consistency)->Apply(Sizes);
BENCHMARK(BM_Resolutions)->Apply(Sizes);
BENCHMARK(BM_ResolutionsWithin20s)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WeightRanges)->Apply(Sizes);
BENCHMARK(BM_NecessaryAndPossible)->Apply(Sizes);
BENCHMARK(BM_ExtremeRanks)->Apply(Sizes);
BENCHMARK(BM_Acceptability)->Apply(Sizes);
BENCHMARK(BM_Representative)->Apply(Sizes);
BENCHMARK(BM_WholeExplain)->Apply(Sizes);
BENCHMARK(BM_ExplainTwentyThousandWithin1GB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
