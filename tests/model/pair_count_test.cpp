// Kendall's coefficient and the fit to the reference ranking count their
// pairs by sorting; here both are held against the count pair by pair, on
// random utilities spaced so that ties within the tolerance are common and
// not transitive (a ties with b and b with c, but not a with c), with NaN
// and infinities now and then.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/problem.h"
#include "model/reference_fit.h"
#include "model/reference_ranking.h"
#include "utility_problem.h"

namespace {

struct RandomRanking {
  std::vector<int> flags;
  std::vector<float> utilities;
};

// Utilities on a grid of 0.4e-6 around a few levels: neighbours on the grid
// tie, those three steps apart do not.
RandomRanking Draw(std::mt19937& random, int n, bool oddValues) {
  std::uniform_int_distribution<int> level(0, 3), step(0, 8), change(0, 2), odd(0, 40);
  RandomRanking r;
  int flag = 0;
  for (int k = 0; k < n; ++k) {
    if (change(random) == 0) flag = 1 - flag;
    r.flags.push_back(flag);
    float u = static_cast<float>(0.25 * level(random) + 0.4e-6 * step(random));
    if (oddValues) {
      const int o = odd(random);
      if (o == 0) u = std::nanf("");
      if (o == 1) u = std::numeric_limits<float>::infinity();
      if (o == 2) u = -std::numeric_limits<float>::infinity();
    }
    r.utilities.push_back(u);
  }
  return r;
}

// The coefficient pair by pair: |Rij - Pref(i, j)| over both orders of every
// pair, in halves, from the relations as the ranking defines them.
float KendallPairByPair(ReferenceRanking& r) {
  const int n = r.entryCount;
  if (n < 2) return 1.0f;
  long long halves = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) halves += static_cast<long long>(std::fabs(r.Rij(i, j) - r.Pref(i, j)) * 2.0f);
  return static_cast<float>(1.0L - static_cast<long double>(static_cast<float>(halves)) / (static_cast<long>(n) * (n - 1)));
}

// The fit pair by pair over the ranked alternatives.
ReferenceFit FitPairByPair(Problem& problem) {
  ReferenceFit fit;
  fit.breaksReference.assign(static_cast<size_t>(problem.alternativeCount), false);
  const std::vector<int> classes = ReferenceClasses(problem.ranking, problem.alternativeCount);
  for (int a = 0; a < problem.alternativeCount; ++a)
    for (int b = a + 1; b < problem.alternativeCount; ++b) {
      if (classes[a] == 0 || classes[b] == 0) continue;
      const float ua = problem.UtilityOf(a), ub = problem.UtilityOf(b);
      bool breaks = false;
      if (classes[a] == classes[b]) {
        breaks = !UtilitiesTie(ua, ub);
        fit.tiesBroken += breaks;
      } else {
        const float better = classes[a] < classes[b] ? ua : ub, worse = classes[a] < classes[b] ? ub : ua;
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
  return fit;
}

class PairCount : public testing::TestWithParam<bool> {};

TEST_P(PairCount, KendallBySortingEqualsThePairwiseCount) {
  std::mt19937 random(GetParam() ? 11 : 7);
  std::uniform_int_distribution<int> length(0, 90);
  for (int round = 0; round < 400; ++round) {
    const RandomRanking drawn = Draw(random, length(random), GetParam());
    ReferenceRanking r;
    r.Allocate(static_cast<int>(drawn.flags.size()));
    for (size_t k = 0; k < drawn.flags.size(); ++k) {
      r.classFlag[static_cast<int>(k)] = drawn.flags[k];
      r.utility[static_cast<int>(k)] = drawn.utilities[k];
    }
    const float expected = KendallPairByPair(r);
    const float got = r.Kendall();
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "round " << round << ": " << got << " vs " << expected;
  }
}

TEST_P(PairCount, TheFitBySortingEqualsThePairwiseCount) {
  std::mt19937 random(GetParam() ? 5 : 3);
  std::uniform_int_distribution<int> length(2, 70), coin(0, 3);
  for (int round = 0; round < 300; ++round) {
    const RandomRanking drawn = Draw(random, length(random), GetParam());
    const int n = static_cast<int>(drawn.utilities.size());
    std::vector<std::string> names;
    for (int a = 0; a < n; ++a) names.push_back("a" + std::to_string(a));
    Problem problem;
    MakeUtilityProblem(problem, names, drawn.utilities);
    // Some alternatives stay out of the ranking, and the ranking takes the others in an order of its own.
    std::vector<int> ranked;
    for (int a = n - 1; a >= 0; --a)
      if (coin(random) != 0) ranked.push_back(a);
    problem.ranking.Allocate(static_cast<int>(ranked.size()));
    for (size_t k = 0; k < ranked.size(); ++k) {
      problem.ranking.alternativeIndex[static_cast<int>(k)] = ranked[k];
      problem.ranking.classFlag[static_cast<int>(k)] = drawn.flags[k];
    }
    const ReferenceFit expected = FitPairByPair(problem);
    const ReferenceFit got = FitToReference(problem);
    ASSERT_EQ(got.invertedPairs, expected.invertedPairs) << "round " << round;
    ASSERT_EQ(got.tiedPairs, expected.tiedPairs) << "round " << round;
    ASSERT_EQ(got.tiesBroken, expected.tiesBroken) << "round " << round;
    ASSERT_EQ(got.breaksReference, expected.breaksReference) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Utilities, PairCount, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithNaNAndInfinities" : "Finite"; });

}  // namespace
