/*
 * Compares the model's utilities with the reference ranking, pair by pair. FitToReference first
 * lets HasFunctions check the model, numbers the classes through ReferenceClasses, computes a
 * utility for each ranked alternative and then sorts the disagreeing pairs into inverted pairs,
 * tied pairs and broken ties. The text functions turn such counts into wording.
 */
#include "model/reference_fit.h"

#include <algorithm>

#include "model/problem.h"
#include "model/reference_ranking.h"

std::vector<int> ReferenceClasses(const ReferenceRanking& ranking, int alternatives) {
  std::vector<int> classes(static_cast<size_t>(std::max(alternatives, 0)), 0);
  int klass = 0;
  for (int k = 0; k < ranking.entryCount && k < ranking.alternativeIndex.VarNumber && k < ranking.classFlag.VarNumber; ++k) {
    // Flags only alternate, so a class starts wherever the flag differs from the entry before:
    // flags 0 0 1 0 give classes 1 1 2 3, although the first and last entries share a flag.
    if (k == 0 || ranking.classFlag.Row[k] != ranking.classFlag.Row[k - 1]) ++klass;
    const int alt = ranking.alternativeIndex.Row[k];
    // The pseudo-indices of the extremes are negative and get no slot, yet their classes are still
    // counted.
    if (alt >= 0 && alt < alternatives) classes[static_cast<size_t>(alt)] = klass;
  }
  return classes;
}

namespace {

// Breaks and the array lengths are separate fields, so both are checked: a criterion in use needs
// at least 2 breaks and two arrays at least that long.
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

std::string ReferenceFitText(const ReferenceFit& fit) {
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); };
  std::string text = count(fit.invertedPairs, " pair inverted", " pairs inverted") + ", " +
                     count(fit.tiesBroken, " tie broken", " ties broken");
  if (fit.tiedPairs > 0) text += ", " + count(fit.tiedPairs, " pair tied", " pairs tied");
  return text;
}

ReferenceFit FitToReference(Problem& problem) {
  ReferenceFit fit;
  // Sized before the early return, so a caller can index it by alternative even when the model
  // holds no functions.
  fit.breaksReference.assign(static_cast<size_t>(std::max(problem.alternativeCount, 0)), false);
  if (!HasFunctions(problem)) return fit;
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  std::vector<int> ranked;
  std::vector<float> utility(classes.size(), 0.0f);
  for (int a = 0; a < problem.alternativeCount; ++a) {
    // Unranked alternatives keep 0.0 in utility; it is never read, as the pair loops run over
    // ranked alone.
    if (classes[static_cast<size_t>(a)] == 0) continue;
    ranked.push_back(a);
    utility[static_cast<size_t>(a)] = problem.UtilityOf(a);
  }
  for (size_t p = 0; p < ranked.size(); ++p) {
    for (size_t q = p + 1; q < ranked.size(); ++q) {
      const size_t a = static_cast<size_t>(ranked[p]), b = static_cast<size_t>(ranked[q]);
      bool breaks = false;
      if (classes[a] == classes[b]) {
        breaks = !UtilitiesTie(utility[a], utility[b]);
        fit.tiesBroken += breaks;
      } else {
        const bool aBetter = classes[a] < classes[b];
        const float better = aBetter ? utility[a] : utility[b];
        const float worse = aBetter ? utility[b] : utility[a];
        // The tie test comes before the comparison: 0.5 for the better and 0.5000005 for the worse
        // count as tied, not inverted, since the difference lies within the tolerance.
        if (UtilitiesTie(better, worse)) {
          ++fit.tiedPairs;
          breaks = true;
        } else if (better < worse) {
          ++fit.invertedPairs;
          breaks = true;
        }
      }
      if (breaks) fit.breaksReference[a] = fit.breaksReference[b] = true;
    }
  }
  return fit;
}
