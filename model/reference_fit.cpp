#include "model/reference_fit.h"

#include <algorithm>

#include "model/problem.h"

std::vector<int> ReferenceClasses(const ReferenceRanking& ranking, int alternatives) {
  std::vector<int> classes(static_cast<size_t>(std::max(alternatives, 0)), 0);
  int klass = 0;
  for (int k = 0; k < ranking.entryCount && k < ranking.alternativeIndex.VarNumber && k < ranking.classFlag.VarNumber; ++k) {
    if (k == 0 || ranking.classFlag.Row[k] != ranking.classFlag.Row[k - 1]) ++klass;
    const int alt = ranking.alternativeIndex.Row[k];
    if (alt >= 0 && alt < alternatives) classes[static_cast<size_t>(alt)] = klass;
  }
  return classes;
}

namespace {

bool HasFunctions(const Problem& problem) {
  if (problem.criteriaInUse < 0 || problem.criteriaInUse > problem.criterionCount) return false;
  for (int j = 0; j < problem.criteriaInUse; ++j) {
    const Criterion& c = problem.criteria[static_cast<size_t>(j)];
    if (c.Breaks < 2 || c.utilities.VarNumber < c.Breaks || c.breakpoints.VarNumber < c.Breaks) return false;
  }
  for (int a = 0; a < problem.alternativeCount; ++a)
    if (problem.alternatives[static_cast<size_t>(a)].CritNumber < problem.criteriaInUse) return false;
  return true;
}

}  // namespace

std::string InvertedPairsText(int pairs) {
  return std::to_string(pairs) + (pairs == 1 ? " reference pair inverted" : " reference pairs inverted");
}

ReferenceFit FitToReference(Problem& problem) {
  ReferenceFit fit;
  fit.breaksReference.assign(static_cast<size_t>(std::max(problem.alternativeCount, 0)), false);
  if (!HasFunctions(problem)) return fit;
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  std::vector<int> ranked;
  std::vector<float> utility(classes.size(), 0.0f);
  for (int a = 0; a < problem.alternativeCount; ++a) {
    if (classes[static_cast<size_t>(a)] == 0) continue;
    ranked.push_back(a);
    utility[static_cast<size_t>(a)] = problem.UtilityOf(a);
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
