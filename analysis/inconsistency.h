#pragma once
// The smallest sets of reference statements whose removal makes the rest
// consistent: some model keeps every other strict statement by at least the
// discrimination and every other indifference exactly. Meant for a ranking
// CheckConsistency (consistency.h) found inconsistent.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/analysis_problem.h"

inline constexpr int kMaxResolutions = 5;

struct ResolutionReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  // Each set as the statement numbers it drops, ascending; the smallest sets
  // first. Empty when the ranking is reproduced as it is.
  std::vector<std::vector<int>> sets;
  // False when the time ran out first: the last set found may then not be a
  // smallest one, and smaller ones may have been missed.
  bool proven = true;
  // No set to give up has fewer statements than this: the first set's own
  // size when it is proven, else what the search proved before the time ran
  // out (0 when it proved nothing).
  int lowerBound = 0;
  AnalysisMemory memory;
};

// The search gives up after control.timeLimit seconds: a ranking of many
// statements that need to go can take the branch and cut far longer.
ResolutionReport ResolveInconsistency(const AnalysisProblem& problem, const AnalysisControl& control = {},
                                      int maxSets = kMaxResolutions);

// Whether the increments x reproduce every statement not dropped with error 0 (within tol).
bool ReproducesStatements(const AnalysisProblem& problem, const std::vector<double>& x,
                          const std::vector<bool>& dropped, double tol = 1e-6);
