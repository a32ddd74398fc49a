#pragma once
// Problems for the analyses: a chain of alternatives where each is better than
// the next on every criterion, ranked as a test asks, with a model put in.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_problem.h"
#include "model/problem.h"
#include "solver/solver_fixtures.h"

// The model the criteria in use of problem hold, taken as fitted with the
// options its working fields name: its threshold, concavity, intensities and
// extreme entries.
inline FittedModel ModelFor(WorkingProblem& problem) {
  SolveOptions options;
  options.concave = problem.concaveFunctions != 0;
  options.ideal = problem.useIdeal != 0;
  options.antiIdeal = problem.useAntiIdeal != 0;
  options.threshold = problem.threshold;
  options.mode = problem.useIntensities ? ThresholdMode::Intensities : ThresholdMode::UserThreshold;
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  FittedModel model = ModelOfProblem(problem, options, ModelStatus::Loaded);
  // The extremes take part in the threshold modes only.
  model.ideal = options.ideal && !problem.useIntensities;
  model.antiIdeal = options.antiIdeal && !problem.useIntensities;
  return model;
}

// n alternatives on two gain criteria: alternative i has the value 10 - 2i on
// both, so each dominates every later one. With two breakpoints every model
// gives alternative i the utility 1 - i/(n-1).
inline void DominanceChain(WorkingProblem& problem, int n, int breaks = 2, float threshold = 0.1f) {
  std::vector<std::vector<float>> values;
  for (int i = 0; i < n; ++i) values.push_back({10.0f - 2.0f * i, 10.0f - 2.0f * i});
  MakeProblem(problem, {{1, breaks}, {1, breaks}}, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = threshold;
}

// The snapshot of problem after putting the increments x in as its model.
inline AnalysisProblem WithModel(WorkingProblem& problem, const std::vector<double>& x) {
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  EXPECT_EQ(AdoptModel(problem, snapshot, x), 1);
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  return snapshot;
}
