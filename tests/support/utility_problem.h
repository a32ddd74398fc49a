#pragma once
// A problem for the tests of rankings and printouts: one gain criterion whose
// utility equals the evaluation, so that an alternative's global utility is its
// value, and an accepted model.
#include <string>
#include <vector>

#include "model/problem.h"

inline void MakeUtilityProblem(Problem& problem, const std::vector<std::string>& names,
                               const std::vector<float>& utilities) {
  problem.Produce(1, static_cast<int>(names.size()));
  Criterion& crit = problem.criteria[0];
  crit.Breaks = 2;
  crit.breakpoints.Produce(2);
  crit.utilities.Produce(2);
  crit.breakpoints[0] = 0.0f;
  crit.breakpoints[1] = 1.0f;
  crit.utilities[0] = 0.0f;
  crit.utilities[1] = 1.0f;
  problem.criteriaInUse = 1;
  for (size_t a = 0; a < names.size(); ++a) {
    problem.alternatives[a].SetName(names[a]);
    problem.alternatives[a][0] = utilities[a];
  }
  problem.modelAccepted = 1;
}
