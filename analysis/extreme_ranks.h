#pragma once
// The best and the worst position each alternative takes over the compatible
// models. Position 1 is the top. An alternative tied with another (within
// kPreferenceTolerance) takes the better position for its best rank and the
// worse one for its worst: the best rank counts only the alternatives always
// above it, the worst every one that may reach it.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/compatible_models.h"
#include "analysis/fitting_models.h"

struct ExtremeRank {
  int alternative = 0;  // index into the snapshot's alternatives
  int best = 0;
  int worst = 0;
};

struct ExtremeRankReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  std::vector<ExtremeRank> ranks;  // one per alternative, in the snapshot's order
  // False when the time cap stopped a search first: its rank is then the best
  // (or worst) one found, and the true one may lie further out.
  bool proven = true;
  int programsSolved = 0;  // pairs the necessary and possible relations settle need none
  AnalysisMemory memory;
};

// One mixed-integer program per alternative and direction; pairs that
// preferences (when given, for the same snapshot and control) settle are left out.
ExtremeRankReport FindExtremeRanks(const AnalysisProblem& problem, const AnalysisControl& control = {},
                                   const PreferenceReport* preferences = nullptr);
