/*
 * Walks the entries pairwise from top to bottom, compares their utilities with what their classes
 * state, and sorts the broken pairs by gap; quadratic in the number of entries.
 */
#include "analysis/disagreements.h"

#include <algorithm>
#include <cmath>

#include "model/reference_ranking.h"

const char* DisagreementKindText(DisagreementKind kind) {
  switch (kind) {
    case DisagreementKind::Inverted: return "inverted";
    case DisagreementKind::Tied: return "tied";
    case DisagreementKind::TieBroken: return "tie broken";
  }
  return "";
}

// Relies on the entries being listed best class first, since of two classes the earlier entry is
// taken as the better.
std::vector<Disagreement> FindDisagreements(const AnalysisProblem& p) {
  std::vector<Disagreement> found;
  const int n = static_cast<int>(p.entries.size());
  for (int i = 0; i < n; ++i) {
    if (p.entries[i].alternative < 0) continue;
    for (int j = i + 1; j < n; ++j) {
      if (p.entries[j].alternative < 0) continue;
      Disagreement d;
      d.first = i;
      d.second = j;
      d.utilityFirst = p.entries[i].utility;
      d.utilitySecond = p.entries[j].utility;
      const double difference = static_cast<double>(d.utilityFirst) - d.utilitySecond;
      const bool tie = UtilitiesTie(d.utilityFirst, d.utilitySecond);
      if (p.entryClass[i] != p.entryClass[j]) {
        // A lead too small to escape the tie still breaks a strict pair.
        if (!tie && difference > 0) continue;
        d.kind = tie ? DisagreementKind::Tied : DisagreementKind::Inverted;
        // Utilities 0.50 and 0.75 give 0.25; a tie with the first slightly ahead gives a negative
        // gap and sorts last.
        d.gap = -difference;
      } else {
        if (tie) continue;
        d.relation = Relation::Indifferent;
        d.kind = DisagreementKind::TieBroken;
        d.gap = std::fabs(difference);
      }
      found.push_back(d);
    }
  }
  // Stable, so equal gaps stay in ranking order.
  std::stable_sort(found.begin(), found.end(), [](const Disagreement& a, const Disagreement& b) { return a.gap > b.gap; });
  return found;
}
