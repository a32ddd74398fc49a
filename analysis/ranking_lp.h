#pragma once
// The ranking LP of an analysis snapshot, in the engines' equality form:
// the statements of the reference ranking with an error pair per entry, the
// normalisation of the weights and, with the concavity option, the concavity
// rows. Variants drop statements, bound the sum of errors, or fix the model.
#include <vector>

#include "analysis/analysis_problem.h"
#include "solver/lp_engine.h"

struct RankingLpOptions {
  std::vector<bool> dropped;                      // per statement: left out (empty: none)
  const std::vector<double>* fixedModel = nullptr; // the increments held at these values (no normalisation)
  bool boundErrors = false;                       // the sum of errors stays at most errorBound
  double errorBound = 0;
};

struct RankingLp {
  LpData lp;            // cost: the sum of errors
  int firstError = 0;   // e+ of entry k at firstError + 2k, e- at firstError + 2k + 1
  std::vector<double> Increments(const std::vector<double>& x) const;
  int increments = 0;
};

RankingLp BuildRankingLp(const AnalysisProblem& problem, const RankingLpOptions& options = {});
