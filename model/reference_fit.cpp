#include "model/reference_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {

// Per ranked alternative (utility[p], class[p]), whether it is in a pair
// Kendall's coefficient counts against the model: a partner of its class
// whose utility does not tie with its own, a partner of another class that
// ties with it, or one whose order the utilities invert. The extremes decide
// each: the least and the greatest partner of its class, the nearest
// utilities of another class on either side, the greatest utility of the
// worse classes and the least of the better ones.
std::vector<bool> BreakingAlternatives(const std::vector<float>& utility, const std::vector<int>& klass) {
  const size_t n = utility.size();
  std::vector<bool> breaks(n, false);
  std::vector<size_t> order;  // the alternatives with a number, by utility
  for (size_t p = 0; p < n; ++p)
    if (!std::isnan(utility[p])) order.push_back(p);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return utility[a] < utility[b]; });
  int classes = 0;
  for (int c : klass) classes = std::max(classes, c);
  // Per class: its members by utility, how many it has, NaN included.
  std::vector<std::vector<size_t>> members(static_cast<size_t>(classes) + 1);
  std::vector<int> size(static_cast<size_t>(classes) + 1, 0);
  for (size_t p = 0; p < n; ++p) ++size[static_cast<size_t>(klass[p])];
  for (size_t p : order) members[static_cast<size_t>(klass[p])].push_back(p);
  const float inf = std::numeric_limits<float>::infinity();
  // The least utility of the classes better than c, the greatest of those worse.
  std::vector<float> leastBetter(members.size(), inf), greatestWorse(members.size(), -inf);
  for (size_t c = 1; c < members.size(); ++c)
    leastBetter[c] = members[c - 1].empty() ? leastBetter[c - 1] : std::min(leastBetter[c - 1], utility[members[c - 1].front()]);
  for (size_t c = members.size() - 1; c-- > 0;)
    greatestWorse[c] = members[c + 1].empty() ? greatestWorse[c + 1] : std::max(greatestWorse[c + 1], utility[members[c + 1].back()]);
  for (size_t p = 0; p < n; ++p) {
    const size_t c = static_cast<size_t>(klass[p]);
    // A NaN ties with nothing: every partner of its class breaks with it.
    if (std::isnan(utility[p])) {
      if (size[c] > 1)
        for (size_t q = 0; q < n; ++q)
          if (static_cast<size_t>(klass[q]) == c) breaks[q] = true;
      continue;
    }
    const std::vector<size_t>& own = members[c];
    for (size_t q : {own.front(), own.back()})
      if (q != p && !UtilitiesTie(utility[p], utility[q])) breaks[p] = true;
    if (UtilityBeyond(greatestWorse[c], utility[p]) || UtilityBeyond(utility[p], leastBetter[c])) breaks[p] = true;
  }
  // Ties across classes: the nearest utility of another class on either side of each run of one class.
  for (size_t begin = 0; begin < order.size();) {
    size_t end = begin;
    while (end + 1 < order.size() && klass[order[end + 1]] == klass[order[begin]]) ++end;
    for (size_t k = begin; k <= end; ++k) {
      const size_t p = order[k];
      if (begin > 0 && UtilitiesTie(utility[order[begin - 1]], utility[p])) breaks[p] = true;
      if (end + 1 < order.size() && UtilitiesTie(utility[p], utility[order[end + 1]])) breaks[p] = true;
    }
    begin = end + 1;
  }
  return breaks;
}

}  // namespace

ReferenceFit FitToReference(Problem& problem) {
  ReferenceFit fit;
  fit.breaksReference.assign(static_cast<size_t>(std::max(problem.alternativeCount, 0)), false);
  if (!HasFunctions(problem)) return fit;
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  std::vector<int> ranked, klass;
  std::vector<float> utility;
  for (int a = 0; a < problem.alternativeCount; ++a) {
    if (classes[static_cast<size_t>(a)] == 0) continue;
    ranked.push_back(a);
    klass.push_back(classes[static_cast<size_t>(a)]);
    utility.push_back(problem.UtilityOf(a));
  }
  // A pair with a NaN utility neither ties nor is inverted: it counts nowhere.
  const UtilityPairCounts counts = CountUtilityPairs(utility.data(), klass.data(), static_cast<int>(ranked.size()));
  // Within a class a NaN breaks the tie with every partner.
  std::vector<long long> members, nans;
  for (size_t p = 0; p < klass.size(); ++p) {
    const size_t c = static_cast<size_t>(klass[p]);
    if (members.size() <= c) members.resize(c + 1, 0), nans.resize(c + 1, 0);
    ++members[c];
    nans[c] += std::isnan(utility[p]) ? 1 : 0;
  }
  long long nanTiesBroken = 0;
  for (size_t c = 0; c < members.size(); ++c) nanTiesBroken += nans[c] * (nans[c] - 1) / 2 + nans[c] * (members[c] - nans[c]);
  fit.tiesBroken = static_cast<int>(counts.sameClass - counts.sameClassTied + nanTiesBroken);
  fit.tiedPairs = static_cast<int>(counts.otherClassTied);
  fit.invertedPairs = static_cast<int>(counts.inverted);
  const std::vector<bool> breaks = BreakingAlternatives(utility, klass);
  for (size_t p = 0; p < ranked.size(); ++p)
    if (breaks[p]) fit.breaksReference[static_cast<size_t>(ranked[p])] = true;
  return fit;
}
