#pragma once
// The pairs of the reference ranking that the model at hand breaks.
#include <vector>

#include "analysis/analysis_problem.h"

struct Disagreement {
  int first = 0;    // the entry ranked better (or first, for an indifference)
  int second = 0;
  Relation relation = Relation::Preferred;
  float utilityFirst = 0;
  float utilitySecond = 0;
  // How far the two utilities lie on the wrong side: for a preference the
  // second's utility less the first's (0 for a tie), for an indifference
  // their distance.
  double gap = 0;
};

// Every pair of the ranking's own entries that the model breaks: a preference
// whose better entry has a lower or equal utility, an indifference whose
// utilities lie more than the threshold apart. The largest gap first.
std::vector<Disagreement> FindDisagreements(const AnalysisProblem& problem);
