#pragma once
// What each analysis takes in memory, stated before it starts: the bytes it
// needs for the snapshot at hand against the bytes it may take, and, when it
// does not fit, how many alternatives (or ranked alternatives) it could take,
// all else alike.
#include <functional>
#include <string>

#include "analysis/analysis_control.h"
#include "analysis/analysis_problem.h"

struct AnalysisMemory {
  long long needed = 0;     // bytes
  long long available = 0;  // bytes the analysis may take; 0 when that is not known
  // What fits within available: the count of whatever the need grows with.
  int fits = 0;
  bool rankedFits = false;  // fits counts ranked alternatives, not alternatives
  bool Fits() const { return available <= 0 || needed <= available; }
};

// The bytes an analysis may take: control.memoryLimit when set, else what the machine has free.
long long AnalysisMemoryBudget(const AnalysisControl& control);

// The analyses, as the estimates know them.
enum class AnalysisKind {
  Consistency,
  Disagreements,
  Resolutions,
  Weights,
  Preferences,
  Ranks,
  Acceptability,
  Winning,  // the pairwise winning the sample counts, a square table of its own
  Representative,
};

// The memory of one analysis of problem under control (its threads, chains and samples).
AnalysisMemory EstimateAnalysisMemory(AnalysisKind kind, const AnalysisProblem& problem,
                                      const AnalysisControl& control);

// "It needs about %.0f MB, %.0f MB can be had: it can take about %d alternatives."
std::string NotEnoughMemoryForAnalysisText(const AnalysisMemory& memory);
