#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "model/reference_ranking.h"

namespace {

// A ranking of entries 0..n-1 (alternative numbers 10, 11, ...) with the given flags and utilities.
void Make(ReferenceRanking& r, const std::vector<int>& flags, const std::vector<float>& uty = {}) {
  // Allocate comes first because it sets entryCount, which bounds the loop; a non-empty uty must
  // be at least as long as flags.
  r.Allocate(static_cast<int>(flags.size()));
  for (int k = 0; k < r.entryCount; ++k) {
    r.classFlag[k] = flags[k];
    r.alternativeIndex[k] = 10 + k;
    if (!uty.empty()) r.utility[k] = uty[k];
  }
}

TEST(ReferenceRanking, PrefReadsClassesFromAlternatingFlags) {
  ReferenceRanking r;
  Make(r, {0, 0, 1, 0, 0});  // {0, 1}, {2}, {3, 4}
  // Entries 0 and 4 both carry flag 0 yet lie two classes apart, so equal flags alone do not mean
  // one class. Expected is 0.5 within a class, 1 when the first entry's class comes earlier, and 0
  // when it comes later or an entry meets itself.
  const std::vector<std::tuple<int, int, float>> cases = {{0, 1, 0.5f}, {1, 2, 1.0f}, {4, 0, 0.0f},
                                                          {3, 3, 0.0f}, {0, 4, 1.0f}, {3, 4, 0.5f}};
  for (const auto& [a, b, expected] : cases) EXPECT_EQ(r.Pref(a, b), expected) << a << "," << b;
  EXPECT_EQ(r.IsPreferredToNext(0), 0);
  EXPECT_EQ(r.IsPreferredToNext(1), 1);
  EXPECT_EQ(r.ClassCount(), 3);
}

// Kendall's coefficient counted from its definition, one pair of entries at a
// time: the reference ranking prefers one entry of the pair or puts both in
// one class (the flags do not change between them); the utilities make one
// greater or tie them (within the tie tolerance). A pair the two order in
// opposite ways is discordant; a pair tied on one side only counts half:
// tau = 1 - (4 discordant + 2 half) / (n (n - 1)).
struct PairCount {
  int discordant = 0;
  int half = 0;
  bool operator==(const PairCount&) const = default;
};

PairCount CountPairs(const std::vector<int>& flags, const std::vector<float>& uty) {
  const size_t n = flags.size();
  std::vector<int> classOf(n);
  for (size_t k = 1; k < n; ++k) classOf[k] = classOf[k - 1] + (flags[k] != flags[k - 1]);
  PairCount count;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Entry i comes first: the reference prefers it or ties it with j.
      const bool referenceTies = classOf[i] == classOf[j];
      const double gap = static_cast<double>(uty[i]) - static_cast<double>(uty[j]);
      const bool utilitiesTie = std::fabs(gap) <= kUtilityTieTolerance;
      if (referenceTies != utilitiesTie)
        ++count.half;
      else if (!referenceTies && gap < 0)
        ++count.discordant;
    }
  return count;
}

// The coefficient of the counts, as the single-precision value a ranking reports.
float TauOf(const PairCount& count, size_t n) {
  if (n < 2) return 1.0f;
  const long double pairs = static_cast<long double>(n) * static_cast<long double>(n - 1);
  return static_cast<float>(1.0L - (4.0L * count.discordant + 2.0L * count.half) / pairs);
}

struct KendallCase {
  std::vector<int> flags;
  std::vector<float> uty;
  PairCount pairs;  // counted by hand
  float expected;
};

std::ostream& operator<<(std::ostream& os, const KendallCase& c) {
  os << "flags";
  for (const int f : c.flags) os << " " << f;
  os << ", utilities";
  for (const float u : c.uty) os << " " << u;
  return os;
}

class Kendall : public testing::TestWithParam<KendallCase> {};

TEST_P(Kendall, ComparesTheReferenceWithTheUtilities) {
  const KendallCase& c = GetParam();
  EXPECT_EQ(CountPairs(c.flags, c.uty), c.pairs);
  ReferenceRanking r;
  Make(r, c.flags, c.uty);
  EXPECT_EQ(r.Kendall(), c.expected);
  EXPECT_EQ(TauOf(c.pairs, c.flags.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Kendall,
    testing::Values(KendallCase{{0, 1, 0}, {0.9f, 0.5f, 0.1f}, {0, 0}, 1.0f},
                    KendallCase{{0, 1, 0}, {0.1f, 0.5f, 0.9f}, {3, 0}, -1.0f},
                    KendallCase{{0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 3}, 0.0f},
                    KendallCase{{0, 0}, {0.6f, 0.4f}, {0, 1}, 0.0f},
                    // one pair reversed and one tie broken among five: 1 - 6/20, a float below 0.7
                    KendallCase{{0, 1, 0, 1, 1}, {0.9f, 0.7f, 0.8f, 0.2f, 0.1f}, {1, 1}, 0.7f},
                    // one class of four in the middle, ordered against a worse class: 1 - 2 * 8/30
                    KendallCase{{0, 1, 1, 1, 1, 0}, {0.9f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, {4, 6}, 1.0f / 15.0f},
                    // utilities a float unit apart tie: one class agrees, two classes are half a pair off
                    KendallCase{{0, 0}, {0.11754829f, 0.11754828f}, {0, 0}, 1.0f},
                    KendallCase{{0, 1}, {0.11754828f, 0.11754829f}, {0, 1}, 0.0f},
                    KendallCase{{0, 1}, {0.5f, 0.499f}, {0, 0}, 1.0f},
                    // nothing to disagree on
                    KendallCase{{0}, {0.3f}, {0, 0}, 1.0f}, KendallCase{{}, {}, {0, 0}, 1.0f}));

// n(n-1) is 89700 here, more than 16 bits hold. The 299 reversed pairs cost 4 * 299 / 89700, about
// 0.0133, so the result is near 0.9867.
TEST(ReferenceRanking, KendallOfALongRankingHasNo16BitOverflow) {
  ReferenceRanking r;
  const int n = 300;
  std::vector<int> flags(n);
  std::vector<float> uty(n);
  for (int k = 0; k < n; ++k) {
    flags[k] = k % 2;
    uty[k] = static_cast<float>(n - k);
  }
  uty[0] = 0.5f;  // the first entry is last by utility: it disagrees with n-1 pairs
  Make(r, flags, uty);
  EXPECT_NEAR(r.Kendall(), 1.0 - 4.0 * (n - 1) / (n * (n - 1.0)), 1e-6);
}

// Random rankings against the count of their pairs: classes of random sizes,
// utilities on a grid of 2 to 65 levels (few levels: ties within and across
// classes are common; many: hardly any), in no order, in the reference's
// order or against it.
TEST(ReferenceRanking, KendallOfRandomRankingsIsTheCountOfTheirPairs) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> length(0, 150), levels(1, 64), change(0, 2), coin(0, 1);
  for (int round = 0; round < 400; ++round) {
    const int n = length(random);
    const int top = levels(random);
    std::uniform_int_distribution<int> level(0, top);
    const int order = change(random);
    std::vector<int> flags(static_cast<size_t>(n));
    std::vector<float> uty(static_cast<size_t>(n));
    int flag = coin(random);
    for (int k = 0; k < n; ++k) {
      if (k > 0 && change(random) == 0) flag = 1 - flag;
      flags[k] = flag;
      uty[k] = static_cast<float>(level(random)) / 64.0f;
    }
    if (order == 1) std::sort(uty.begin(), uty.end(), std::greater<float>());
    if (order == 2) std::sort(uty.begin(), uty.end());
    ReferenceRanking r;
    Make(r, flags, uty);
    const PairCount pairs = CountPairs(flags, uty);
    EXPECT_EQ(r.Kendall(), TauOf(pairs, flags.size()))
        << "round " << round << ": " << n << " entries, " << pairs.discordant << " discordant and " << pairs.half
        << " half pairs";
  }
}

struct DeleteCase {
  std::vector<int> flags;
  int k;
  std::vector<int> flagsAfter;
  std::vector<int> indexAfter;
};

class DeleteAlt : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteAlt, KeepsNeighbouringClassesApart) {
  const DeleteCase& p = GetParam();
  ReferenceRanking r;
  Make(r, p.flags);
  EXPECT_EQ(r.DeleteAlt(p.k), 1);
  EXPECT_EQ(std::vector(r.classFlag.begin(), r.classFlag.end()), p.flagsAfter);
  EXPECT_EQ(std::vector(r.alternativeIndex.begin(), r.alternativeIndex.end()), p.indexAfter);
  EXPECT_EQ(r.entryCount, static_cast<int>(p.flagsAfter.size()));
  EXPECT_EQ(r.utility.count, r.entryCount);
}

// Taking position 1 from flags 0, 1, 0 would leave 0, 0 and merge 10 with 12, so the follower's
// flag has to turn to 1. From 0, 0, 1 the rest already reads 0, 1 and needs no change.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteAlt,
                         testing::Values(DeleteCase{{0, 1, 0}, 1, {0, 1}, {10, 12}},  // {A},{B},{C} without B
                                         DeleteCase{{0, 0, 1}, 1, {0, 1}, {10, 12}},  // {A,B},{C} without B
                                         DeleteCase{{0, 1, 0, 1}, 0, {1, 0, 1}, {11, 12, 13}},
                                         DeleteCase{{0, 1, 0}, 2, {0, 1}, {10, 11}},
                                         DeleteCase{{0}, 0, {}, {}}));

TEST(ReferenceRanking, IdealEntriesFormClassesOfTheirOwnAndLeaveAgain) {
  ReferenceRanking r;
  Make(r, {0, 1}, {0.7f, 0.2f});
  r.intensity[0] = 0.8f;
  // The front entry gets the opposite of the first flag and the back one the opposite of the last,
  // so neither joins an existing class. The old entries move up one position, which is why
  // intensity 0.8 is next found at index 1.
  ASSERT_EQ(r.AppendExtremes(1, 1), 1);
  EXPECT_EQ(std::vector(r.classFlag.begin(), r.classFlag.end()), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(std::vector(r.alternativeIndex.begin(), r.alternativeIndex.end()), (std::vector<int>{-1, 10, 11, -2}));
  EXPECT_EQ(r.intensity[0], 1.0f);
  EXPECT_EQ(r.intensity[1], 0.8f);
  EXPECT_EQ(r.utility[3], 0.0f);
  EXPECT_EQ(r.ClassCount(), 4);
  r.DeleteExtremes();
  EXPECT_EQ(std::vector(r.classFlag.begin(), r.classFlag.end()), (std::vector<int>{0, 1}));
  EXPECT_EQ(std::vector(r.alternativeIndex.begin(), r.alternativeIndex.end()), (std::vector<int>{10, 11}));
  EXPECT_EQ(r.intensity[0], 0.8f);
  EXPECT_EQ(r.entryCount, 2);
}

TEST(ReferenceRanking, SmallestNonZeroGapAndRange) {
  ReferenceRanking r;
  Make(r, {0, 0, 1}, {0.8f, 0.8f, 0.5f});
  EXPECT_FLOAT_EQ(r.MaxThreshold(), 0.3f);
  float lo = 0, hi = 0;
  r.UtilityRange(lo, hi);
  EXPECT_EQ(lo, 0.5f);
  EXPECT_EQ(hi, 0.8f);
  Make(r, {0, 0}, {0.4f, 0.4f});
  EXPECT_EQ(r.MaxThreshold(), 2.0f);
}

TEST(ReferenceRanking, LacksAlternative) {
  ReferenceRanking r;
  EXPECT_EQ(r.LacksAlternative(7), 1);
  Make(r, {0, 1});
  EXPECT_EQ(r.LacksAlternative(11), 0);
  EXPECT_EQ(r.LacksAlternative(7), 1);
}

}  // namespace

namespace {

TEST(ReferenceRanking, ClassIntensitiesAreCheckedAsTheScalePlacesThem) {
  struct Row {
    std::vector<float> values;
    int classes;
    bool usable;
  };
  const Row rows[] = {
      {{0.9f, 0.5f}, 2, true},       {{1.0f, 0.7f, 0.4f, 0.1f}, 4, true}, {{0.2f, 0.9f}, 2, false},
      {{5.0f, -3.0f}, 2, false},     {{0.5f, 0.5f}, 2, false},            {{0.9f, 0.0f}, 2, false},
      {{1.0f, 0.5f, 0.1f}, 2, false}, {{0.5f}, 2, false},                 {{std::nanf(""), 0.1f}, 2, false},
      // A float beyond each end of (0, 1] and of the class before, and one within.
      {{std::nextafter(1.0f, 2.0f), 0.5f}, 2, false}, {{0.5f, std::nextafter(0.0f, 1.0f)}, 2, true},
      {{0.5f, std::nextafter(0.5f, 0.0f)}, 2, true},  {{0.5f, std::nextafter(0.5f, 1.0f)}, 2, false},
  };
  for (const Row& r : rows) EXPECT_EQ(IntensityListFault(r.values, r.classes).empty(), r.usable) << r.values[0];
}

TEST(ReferenceRanking, EveryEntryTakesItsClassIntensity) {
  ReferenceRanking r;
  Make(r, {0, 1, 1, 0, 1});
  ASSERT_EQ(r.SetClassIntensities({0.9f, 0.6f, 0.4f, 0.2f}), 1);
  EXPECT_EQ(std::vector<float>(r.intensity.elements, r.intensity.elements + 5), (std::vector<float>{0.9f, 0.6f, 0.6f, 0.4f, 0.2f}));
  EXPECT_EQ(r.SetClassIntensities({0.9f, 0.6f}), 0);
  EXPECT_EQ(r.intensity.elements[0], 0.9f);
}

}  // namespace
