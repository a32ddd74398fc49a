#pragma once
// Problems for the analyses: a chain of alternatives where each is better than
// the next on every criterion, ranked as a test asks, with a model put in.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_problem.h"
#include "model/problem.h"
#include "solver/solver_fixtures.h"

// n alternatives on two gain criteria: alternative i has the value 10 - 2i on
// both, so each dominates every later one. With two breakpoints every model
// gives alternative i the utility 1 - i/(n-1).
inline void DominanceChain(Problem& problem, int n, int breaks = 2, float threshold = 0.1f) {
  std::vector<std::vector<float>> values;
  for (int i = 0; i < n; ++i) values.push_back({10.0f - 2.0f * i, 10.0f - 2.0f * i});
  MakeProblem(problem, {{1, breaks}, {1, breaks}}, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = threshold;
}

// The snapshot of problem after putting the increments x in as its model.
inline AnalysisProblem WithModel(Problem& problem, const std::vector<double>& x) {
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, snapshot);
  EXPECT_EQ(AdoptModel(problem, snapshot, x), 1);
  TakeAnalysisProblem(problem, snapshot);
  return snapshot;
}
