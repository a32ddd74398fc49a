#include "model/reference_fit.h"

#include <algorithm>

#include "model/problem.h"

std::vector<int> ReferenceClasses(const KOROrder& ranking, int alternatives) {
  std::vector<int> classes(static_cast<size_t>(std::max(alternatives, 0)), 0);
  int klass = 0;
  for (int k = 0; k < ranking.AltNumber && k < ranking.RealIndex.VarNumber && k < ranking.ClassPref.VarNumber; ++k) {
    if (k == 0 || ranking.ClassPref.Row[k] != ranking.ClassPref.Row[k - 1]) ++klass;
    const int alt = ranking.RealIndex.Row[k];
    if (alt >= 0 && alt < alternatives) classes[static_cast<size_t>(alt)] = klass;
  }
  return classes;
}

ReferenceFit FitToReference(MAIN& problem) {
  ReferenceFit fit;
  fit.breaksReference.assign(static_cast<size_t>(std::max(problem.AlNumber, 0)), false);
  const std::vector<int> classes = ReferenceClasses(problem.KOROrd, problem.AlNumber);
  std::vector<int> ranked;
  std::vector<float> utility(classes.size(), 0.0f);
  for (int a = 0; a < problem.AlNumber; ++a) {
    if (classes[static_cast<size_t>(a)] == 0) continue;
    ranked.push_back(a);
    utility[static_cast<size_t>(a)] = problem.UTForAlt(a);
  }
  for (size_t p = 0; p < ranked.size(); ++p) {
    for (size_t q = p + 1; q < ranked.size(); ++q) {
      const size_t a = static_cast<size_t>(ranked[p]), b = static_cast<size_t>(ranked[q]);
      if (classes[a] == classes[b]) continue;
      const bool aBetter = classes[a] < classes[b];
      const float better = aBetter ? utility[a] : utility[b];
      const float worse = aBetter ? utility[b] : utility[a];
      if (better < worse) {
        ++fit.invertedPairs;
        fit.breaksReference[a] = fit.breaksReference[b] = true;
      }
    }
  }
  return fit;
}
