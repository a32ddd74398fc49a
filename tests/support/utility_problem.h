#pragma once
// A problem for the tests of rankings and printouts: one gain criterion whose
// utility equals the evaluation, so that an alternative's global utility is its
// value, and an accepted model.
#include <string>
#include <vector>

#include "model/problem.h"

inline void MakeUtilityProblem(MAIN& problem, const std::vector<std::string>& names,
                               const std::vector<float>& utilities) {
  problem.Produce(1, static_cast<int>(names.size()));
  CRIT& crit = problem.Crit[0];
  crit.Breaks = 2;
  crit.Alfa.Produce(2);
  crit.UTValue.Produce(2);
  crit.Alfa[0] = 0.0f;
  crit.Alfa[1] = 1.0f;
  crit.UTValue[0] = 0.0f;
  crit.UTValue[1] = 1.0f;
  problem.UCrNumber = 1;
  for (size_t a = 0; a < names.size(); ++a) {
    problem.Alt[a].SetName(names[a]);
    problem.Alt[a][0] = utilities[a];
  }
  problem.FuncOK = 1;
}
