#pragma once
// A representative model: among the compatible models, the one that keeps
// the strict statements of the reference ranking apart by the largest least
// gap; among those, the one whose criteria's weights lie nearest to even.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/compatible_models.h"

struct RepresentativeReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  double leastGap = 0;        // the smallest utility gap of a strict statement, negative when one is inverted
  std::vector<double> model;  // its increments, in the snapshot's layout
  AnalysisMemory memory;
};

RepresentativeReport FindRepresentative(const AnalysisProblem& problem, const AnalysisControl& control = {});
