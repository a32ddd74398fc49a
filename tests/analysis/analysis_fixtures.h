#pragma once
// Problems for the analyses: a chain of alternatives where each is better than
// the next on every criterion, ranked as a test asks, with a model put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "analysis/analysis_problem.h"
#include "analysis/fitting_models.h"
#include "model/problem.h"
#include "solve_support.h"
#include "solver/solver_fixtures.h"

// The model the criteria in use of problem hold, taken as fitted with the
// options its working fields name: its threshold, concavity, intensities and
// extreme entries.
inline FittedModel ModelFor(SolvableProblem& problem) {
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
inline void DominanceChain(SolvableProblem& problem, int n, int breaks = 2, float threshold = 0.1f) {
  std::vector<std::vector<float>> values;
  for (int i = 0; i < n; ++i) values.push_back({10.0f - 2.0f * i, 10.0f - 2.0f * i});
  MakeProblem(problem, {{1, breaks}, {1, breaks}}, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = threshold;
}

// The snapshot of problem after putting the increments x in as its model.
inline AnalysisProblem WithModel(SolvableProblem& problem, const std::vector<double>& x) {
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  EXPECT_EQ(AdoptModel(problem, snapshot, x), 1);
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  return snapshot;
}

// The snapshot of problem with the least-error model put in.
inline AnalysisProblem WithBestModel(SolvableProblem& problem) {
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  const std::vector<double> x = SolveWithout(snapshot, {});
  EXPECT_FALSE(x.empty());
  return WithModel(problem, x);
}

// Random problems: two or three criteria of 2 to 4 breakpoints, up to 8
// alternatives with values on a grid (so that ties and dominance occur), all
// or some of them ranked, and sometimes the concavity option.
inline void RandomProblem(std::mt19937& random, SolvableProblem& problem) {
  std::uniform_int_distribution<int> crits(2, 3), breaks(2, 4), alts(4, 8), value(0, 5), coin(0, 1);
  std::vector<CritSpec> criteria;
  for (int j = crits(random); j > 0; --j) criteria.push_back({coin(random), breaks(random)});
  std::vector<std::vector<float>> values(alts(random));
  for (auto& row : values)
    for (size_t j = 0; j < criteria.size(); ++j) row.push_back(2.0f * value(random));
  MakeProblem(problem, criteria, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.concaveFunctions = coin(random);
  problem.threshold = std::uniform_real_distribution<float>(0.02f, 0.2f)(random);
}

// Any order of two or more of the alternatives in random classes. An
// alternative left out leaves increments that only the normalisation row
// holds: equal unit columns, of which the tableau must keep the basic one.
inline void RandomRanking(std::mt19937& random, SolvableProblem& problem) {
  std::vector<int> order(problem.alternativeCount);
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), random);
  order.resize(std::uniform_int_distribution<size_t>(2, order.size())(random));
  std::vector<std::vector<int>> classes;
  for (int alt : order) {
    if (classes.empty() || std::uniform_int_distribution<int>(0, 3)(random) > 0) classes.emplace_back();
    classes.back().push_back(alt);
  }
  SetRanking(problem, classes);
}

// Ranks every alternative of snapshot by its utility under the increments x,
// alternatives within 1e-9 of each other tied, and sets the threshold to share
// of the smallest gap between classes (at most largestGap).
inline void RankByModel(SolvableProblem& problem, const AnalysisProblem& snapshot, const std::vector<double>& x,
                        double largestGap, double share) {
  std::vector<std::pair<double, int>> utility;
  for (const auto& a : snapshot.alternatives) utility.push_back({-AnalysisProblem::Utility(a.coef, x), a.alternative});
  std::sort(utility.begin(), utility.end());
  std::vector<std::vector<int>> classes;
  double gap = largestGap;
  for (size_t k = 0; k < utility.size(); ++k) {
    const double d = k ? utility[k].first - utility[k - 1].first : 1.0;
    if (d > 1e-9) classes.emplace_back();
    if (k && d > 1e-9) gap = std::min(gap, d);
    classes.back().push_back(utility[k].second);
  }
  SetRanking(problem, classes);
  problem.threshold = static_cast<float>(share * gap);
}

// The order of a hidden model (concave when the option asks), with a threshold
// below its smallest gap: a ranking reproduced exactly.
inline void HiddenModelRanking(std::mt19937& random, SolvableProblem& problem) {
  AnalysisProblem snapshot;
  SetRanking(problem, {{0}, {1}});
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  std::vector<double> x;
  double total = 0;
  for (const auto& c : snapshot.criteria) {
    std::vector<double> w(c.increments);
    for (double& v : w) total += v = std::uniform_real_distribution<double>(0.05, 1.0)(random);
    if (problem.concaveFunctions) std::sort(w.rbegin(), w.rend());
    x.insert(x.end(), w.begin(), w.end());
  }
  for (double& v : x) v /= total;
  RankByModel(problem, snapshot, x, 0.2, 0.9);
}

