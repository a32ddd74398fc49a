#pragma once
// The pairs of the reference ranking that the model at hand breaks: every
// pair Kendall's coefficient counts against it.
#include <vector>

#include "analysis/analysis_problem.h"

enum class DisagreementKind {
  Inverted,     // a strict pair whose worse entry has the higher utility
  Tied,         // a strict pair whose utilities tie
  TieBroken,    // an indifference whose utilities do not tie
};

// "inverted", "tied", "tie broken".
const char* DisagreementKindText(DisagreementKind kind);

struct Disagreement {
  int first = 0;    // the entry ranked better (or first, for an indifference)
  int second = 0;
  Relation relation = Relation::Preferred;
  DisagreementKind kind = DisagreementKind::Inverted;
  float utilityFirst = 0;
  float utilitySecond = 0;
  // How far the utilities lie from what the ranking states: the second's
  // utility less the first's for a strict pair, their distance for an indifference.
  double gap = 0;
};

// Every pair of the ranking's own entries (the extremes left out) that the
// model breaks, utilities tying as UtilitiesTie says. The largest gap first.
std::vector<Disagreement> FindDisagreements(const AnalysisProblem& problem);
