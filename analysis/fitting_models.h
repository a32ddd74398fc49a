#pragma once
// Over the compatible models (compatible_models.h): the range of every
// criterion's weight, and which alternatives are necessarily or possibly at
// least as good as which.
#include <string>
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/analysis_problem.h"
#include "analysis/compatible_models.h"

struct WeightRange {
  int criterion = 0;
  std::string name;
  double min = 0;
  double max = 0;
  double current = 0;
};

struct WeightReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  double optimum = 0;   // the smallest sum of errors
  double bound = 0;     // the fitting models' sum of errors stays at most this
  std::vector<WeightRange> ranges;
  // The average of the 2m models that reach the ends of the ranges: a model
  // that fits too (the set is convex), as increments in the snapshot's layout.
  std::vector<double> average;
  AnalysisMemory memory;
};

struct PreferenceReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  int alternatives = 0;           // n; the matrices are n x n, row a, column b
  std::vector<char> necessary;    // a is at least as good as b in every fitting model
  std::vector<char> possible;     // ... in at least one
  int lpsSolved = 0;               // pairs settled by dominance or transitivity need none
  AnalysisMemory memory;
  bool Necessary(int a, int b) const { return necessary[a * alternatives + b] != 0; }
  bool Possible(int a, int b) const { return possible[a * alternatives + b] != 0; }
};

// U(a) - U(b) >= -this counts as "at least as good".
inline constexpr double kPreferenceTolerance = 1e-6;

WeightReport FindWeightRanges(const AnalysisProblem& problem, const AnalysisControl& control = {});
PreferenceReport FindPreferences(const AnalysisProblem& problem, const AnalysisControl& control = {});

// The increments of a model that reproduces every statement not dropped with
// error 0, the least total error otherwise; empty when the LP fails.
std::vector<double> SolveWithout(const AnalysisProblem& problem, const std::vector<bool>& dropped,
                                 EngineKind engine = EngineKind::Library);
