/*
 * Checks a ranking held as parallel arrays, in which a class ends wherever the flag differs
 * between two neighbouring entries. The tests fill one through Make and then question or edit it:
 * pairwise preference, Kendall's coefficient between classes and utilities, removal of an entry,
 * added ideal entries and intensities per class. A slow sum over ordered pairs, built from the
 * ranking's own Rij and Pref, is the yardstick for its Kendall result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

struct KendallCase {
  std::vector<int> flags;
  std::vector<float> uty;
  float expected;
};

class Kendall : public testing::TestWithParam<KendallCase> {};

TEST_P(Kendall, ComparesTheReferenceWithTheUtilities) {
  ReferenceRanking r;
  Make(r, GetParam().flags, GetParam().uty);
  EXPECT_FLOAT_EQ(r.Kendall(), GetParam().expected);
}

// With d as half the sum of the differences over ordered pairs, the result is 1 - 4d/(n(n-1)).
// Three fully reversed entries give d = 3 and 1 - 12/6 = -1; one class of two with distinct
// utilities gives d = 0.5 and 1 - 2/2 = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Kendall,
    testing::Values(KendallCase{{0, 1, 0}, {0.9f, 0.5f, 0.1f}, 1.0f}, KendallCase{{0, 1, 0}, {0.1f, 0.5f, 0.9f}, -1.0f},
                    KendallCase{{0, 1, 0}, {0.5f, 0.5f, 0.5f}, 0.0f}, KendallCase{{0, 0}, {0.6f, 0.4f}, 0.0f},
                    // one pair reversed and one tie broken among five: 1 - 6/20
                    KendallCase{{0, 1, 0, 1, 1}, {0.9f, 0.7f, 0.8f, 0.2f, 0.1f}, 0.7f},
                    // utilities a float unit apart tie: one class agrees, two classes are half a pair off
                    KendallCase{{0, 0}, {0.11754829f, 0.11754828f}, 1.0f},
                    KendallCase{{0, 1}, {0.11754828f, 0.11754829f}, 0.0f},
                    KendallCase{{0, 1}, {0.5f, 0.499f}, 1.0f},
                    // nothing to disagree on
                    KendallCase{{0}, {0.3f}, 1.0f}, KendallCase{{}, {}, 1.0f}));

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

// Kendall's coefficient as defined term by term: the float sum of |Rij - Pref(i, j)| over all ordered pairs.
float KendallByTerms(ReferenceRanking& r) {
  const int n = r.entryCount;
  // Without a pair the divisor n(n-1) would be 0, for n = 0 as for n = 1.
  if (n < 2) return 1.0f;
  float S = 0.0f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) S = static_cast<float>(S + std::fabs(r.Rij(i, j) - r.Pref(i, j)));
  // The casts round each intermediate result to float, since the test compares bits and extra
  // precision could change the last one.
  const float twice = static_cast<float>(static_cast<float>(S * 0.5f) * 4.0f);
  return static_cast<float>(1.0L - static_cast<long double>(twice) / (static_cast<long>(n) * (n - 1)));
}

TEST(ReferenceRanking, KendallCountsExactlyAsTheTermByTermSum) {
  std::mt19937 random(3);
  // Few distinct utilities, so that ties within and across classes are common; now and then no number at all.
  std::uniform_int_distribution<int> length(0, 60), level(0, 6), change(0, 2);
  for (int round = 0; round < 300; ++round) {
    const int n = length(random);
    std::vector<int> flags(static_cast<size_t>(n));
    std::vector<float> uty(static_cast<size_t>(n));
    int flag = 0;
    for (int k = 0; k < n; ++k) {
      if (change(random) == 0) flag = 1 - flag;
      flags[k] = flag;
      const int l = level(random);
      uty[k] = l == 6 && round % 10 == 0 ? std::nanf("") : static_cast<float>(l) * 0.1f;
    }
    ReferenceRanking r;
    Make(r, flags, uty);
    const float expected = KendallByTerms(r);
    const float got = r.Kendall();
    // Comparing bytes lets identical NaN results match, which == would refuse, and tells 0 from
    // -0.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "round " << round << ": " << got << " vs " << expected;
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
  EXPECT_EQ(r.utility.VarNumber, r.entryCount);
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
  // A usable list has one value per class, strictly falling, none above 1 and the last above 0.
  // The pair 5 and -3 does fall but leaves that range.
  const Row rows[] = {
      {{0.9f, 0.5f}, 2, true},       {{1.0f, 0.7f, 0.4f, 0.1f}, 4, true}, {{0.2f, 0.9f}, 2, false},
      {{5.0f, -3.0f}, 2, false},     {{0.5f, 0.5f}, 2, false},            {{0.9f, 0.0f}, 2, false},
      {{1.0f, 0.5f, 0.1f}, 2, false}, {{0.5f}, 2, false},                 {{std::nanf(""), 0.1f}, 2, false},
  };
  for (const Row& r : rows) EXPECT_EQ(IntensityListFault(r.values, r.classes).empty(), r.usable) << r.values[0];
}

TEST(ReferenceRanking, EveryEntryTakesItsClassIntensity) {
  ReferenceRanking r;
  Make(r, {0, 1, 1, 0, 1});
  // The flags make four classes, {0}, {1, 2}, {3} and {4}, so entries 1 and 2 share 0.6; a list of
  // another length is refused with 0.
  ASSERT_EQ(r.SetClassIntensities({0.9f, 0.6f, 0.4f, 0.2f}), 1);
  EXPECT_EQ(std::vector<float>(r.intensity.Row, r.intensity.Row + 5), (std::vector<float>{0.9f, 0.6f, 0.6f, 0.4f, 0.2f}));
  EXPECT_EQ(r.SetClassIntensities({0.9f, 0.6f}), 0);
  EXPECT_EQ(r.intensity.Row[0], 0.9f);
}

}  // namespace
