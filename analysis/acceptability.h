#pragma once
// A uniform sample of the compatible models, by hit-and-run inside their
// polytope, and what it says of the alternatives: the share of the models
// placing each at each rank, and the share placing one before another. The
// same seed gives the same sample.
#include <vector>

#include "analysis/analysis_control.h"
#include "analysis/compatible_models.h"

struct AcceptabilityReport {
  AnalysisStatus status = AnalysisStatus::Failed;
  CompatibleSummary compatible;
  int alternatives = 0;  // n, the snapshot's alternatives
  int samples = 0;       // the models drawn
  // Row a, column r: the share of the models placing alternative a at rank r + 1.
  // In each model the alternatives stand in order of utility, ties in the
  // snapshot's order, so every row and every column adds up to 1.
  std::vector<double> rankShares;
  // Row a, column b: the share of the models placing a before b.
  std::vector<double> winning;
  double RankShare(int a, int rank) const { return rankShares[a * alternatives + rank]; }
  double Winning(int a, int b) const { return winning[a * alternatives + b]; }
};

AcceptabilityReport SampleAcceptability(const AnalysisProblem& problem, const AnalysisControl& control = {});
