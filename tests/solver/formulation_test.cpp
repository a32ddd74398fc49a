#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "solver/function_set.h"
#include "solver/solver_fixtures.h"
#include "support/fake_platform.h"

namespace {

constexpr float kDelta = 0.25f;

struct LayoutCase {
  const char* name;
  int concave;
  int usescale;
  int rows;
  int columns;
  int firstError;
  std::vector<std::vector<float>> matrix;  // every row of the LP
  std::vector<float> right;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// Ranking {A}, {B, C}. Columns: w0,0 | w1,0 w1,1 | s0 (without intensities) | e1,e0 of A, B, C | t0 (concave).
const LayoutCase kLayouts[] = {
    {"Plain",
     0,
     0,
     3,
     10,
     4,
     {{1, 0, 1, -1, 1, -1, -1, 1, 0, 0}, {-0.5f, 1, 0, 0, 0, 0, 1, -1, -1, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
     {kDelta, 0, 1}},
    {"Concave",
     1,
     0,
     4,
     11,
     4,
     {{1, 0, 1, -1, 1, -1, -1, 1, 0, 0, 0},
      {-0.5f, 1, 0, 0, 0, 0, 1, -1, -1, 1, 0},
      {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 1, -1, 0, 0, 0, 0, 0, 0, 0, -1}},
     {kDelta, 0, 1, 0}},
    {"IntensitiesNotConfirmed",
     0,
     1,
     3,
     9,
     3,
     {{1, 0, 1, 1, -1, -1, 1, 0, 0}, {-0.5f, 1, 0, 0, 0, 1, -1, -1, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 0}},
     {kDelta, 0, 1}},
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BuildsTheColumnsAndRowsOfTheRanking) {
  const LayoutCase& c = GetParam();
  FakePlatform fake;
  WorkingProblem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1, 2}});
  problem.concaveFunctions = c.concave;
  problem.useIntensities = c.usescale;
  problem.threshold = kDelta;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormRankingLp(), 1);
  EXPECT_EQ(problem.incrementStart[0], 0);
  EXPECT_EQ(problem.incrementStart[1], 1);
  EXPECT_EQ(problem.firstSurplusColumn, 3);
  EXPECT_EQ(problem.firstErrorColumn, c.firstError);
  ASSERT_EQ(problem.Lp.rows, c.rows);
  ASSERT_EQ(problem.Lp.cols, c.columns);
  for (int i = 0; i < c.rows; ++i) {
    EXPECT_EQ(RowOf(problem, i), c.matrix[i]) << "row " << i;
    EXPECT_EQ(problem.Lp.rhs[i], c.right[i]) << "row " << i;
  }
  // The objective is the sum of the 2n errors.
  std::vector<float> goal(static_cast<size_t>(c.columns), 0.0f);
  for (int j = c.firstError; j < c.firstError + 6; ++j) goal[j] = 1.0f;
  EXPECT_EQ(GoalOf(problem), goal);
  EXPECT_TRUE(fake.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Formulation, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Formulation, ARangeToUseWhoseEndsMeetDividesNothingByZero) {
  FakePlatform fake;
  WorkingProblem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1, 2}});
  problem.threshold = kDelta;
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  // Criterion 0 is used from one value to that same value only.
  problem.criteria[0].SetMinInUse(problem.criteria[0].MinValue);
  problem.criteria[0].SetMaxInUse(problem.criteria[0].MinValue);
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormRankingLp(), 1);
  for (int i = 0; i < problem.tableau.ConstrNumber; ++i)
    for (const float v : RowOf(problem, i)) EXPECT_TRUE(std::isfinite(v)) << "row " << i;
  for (int k = 0; k < problem.alternativeCount; ++k) EXPECT_TRUE(std::isfinite(problem.UtilityOf(k))) << k;
}

TEST(Formulation, ACostCriterionCountsFromItsWorstValue) {
  FakePlatform fake;
  WorkingProblem problem;
  // Cost scale [0, 10] with 3 breakpoints 10, 5, 0: 0 is its best value, 5 its inner breakpoint.
  MakeProblem(problem, {{0, 3}, {1, 2}}, {{0, 10}, {5, 0}, {10, 5}});
  SetRanking(problem, {{0}, {1}, {2}});
  problem.threshold = kDelta;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormRankingLp(), 1);
  // Row 0: V(a0) - V(a1): a0 covers both cost increments and the gain one, a1 the first cost increment.
  const std::vector<float> row0 = RowOf(problem, 0);
  EXPECT_EQ(std::vector<float>(row0.begin(), row0.begin() + 3), (std::vector<float>{0, 1, 1}));
  // Row 1: V(a1) - V(a2): a2 is worst on the cost criterion and halfway on the gain one.
  const std::vector<float> row1 = RowOf(problem, 1);
  EXPECT_EQ(std::vector<float>(row1.begin(), row1.begin() + 3), (std::vector<float>{1, 0, -0.5f}));
}

struct IntensityCase {
  const char* name;
  float scale[3];
  float right0;
  float right1;
};

std::ostream& operator<<(std::ostream& os, const IntensityCase& c) { return os << c.name; }

class Intensities : public ::testing::TestWithParam<IntensityCase> {};

TEST_P(Intensities, SetThePreferenceRowsToTheirDifferences) {
  const IntensityCase& c = GetParam();
  FakePlatform fake;
  WorkingProblem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1}, {2}});
  for (int k = 0; k < 3; ++k) problem.ranking.intensity[k] = c.scale[k];
  problem.ranking.intensitiesOn = 1;
  problem.useIntensities = 1;
  problem.threshold = kDelta;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormRankingLp(), 1);
  EXPECT_EQ(problem.Lp.rhs[0], c.right0);
  EXPECT_EQ(problem.Lp.rhs[1], c.right1);
}

INSTANTIATE_TEST_SUITE_P(
    Formulation, Intensities,
    ::testing::Values(IntensityCase{"BothDifferences", {0.9f, 0.5f, 0.2f}, 0.9f - 0.5f, 0.5f - 0.2f},
                      IntensityCase{"NegativeDifferenceKeepsTheThreshold", {0.5f, 0.9f, 0.2f}, kDelta, 0.9f - 0.2f},
                      IntensityCase{"SumAboveOneKeepsTheThreshold", {1.5f, 0.4f, 0.0f}, kDelta, kDelta}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Formulation, PostOptimalityLpBoundsTheErrorsAndMinimisesTheLargest) {
  FakePlatform fake;
  WorkingProblem problem;
  MakeProblem(problem, {{1, 2}, {1, 3}}, {{10, 10}, {0, 5}, {5, 0}, {2, 2}});
  SetRanking(problem, {{0}, {1}, {2, 3}});
  problem.threshold = kDelta;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormPostOptimalityLp(0.5f, 0.041f), 1);
  ASSERT_EQ(problem.Lp.rows, 13);
  ASSERT_EQ(problem.Lp.cols, 23);
  const int V = 13;
  const int e = problem.firstErrorColumn;
  ASSERT_EQ(e, 5);
  std::vector<float> bound(23, 0.0f);
  for (int j = e; j < e + 8; ++j) bound[j] = 1.0f;
  bound[V + 1] = 1.0f;
  EXPECT_EQ(RowOf(problem, 4), bound);
  // F + Teta with a margin of a millionth of F: above the rounding of F, far below any tolerance.
  EXPECT_GT(problem.Lp.rhs[4], 0.5 + static_cast<double>(0.041f));
  EXPECT_LT(problem.Lp.rhs[4], 0.5 + static_cast<double>(0.041f) + 1e-6);
  for (int k = 0; k < 4; ++k) {
    std::vector<float> up(23, 0.0f), down(23, 0.0f);
    up[e + 2 * k] = -1.0f;
    up[V] = 1.0f;
    up[V + 2 + 2 * k] = -1.0f;
    down[e + 2 * k + 1] = -1.0f;
    down[V] = 1.0f;
    down[V + 3 + 2 * k] = -1.0f;
    EXPECT_EQ(RowOf(problem, 5 + 2 * k), up) << k;
    EXPECT_EQ(RowOf(problem, 6 + 2 * k), down) << k;
  }
  std::vector<float> goal(23, 0.0f);
  goal[V] = 1.0f;
  EXPECT_EQ(GoalOf(problem), goal);
}

TEST(Formulation, TheSolutionBecomesNormalisedNonDecreasingUtilities) {
  FakePlatform fake;
  WorkingProblem problem;
  MakeProblem(problem, {{1, 4}, {0, 3}, {1, 2}}, {{10, 1, 3}, {7, 2, 9}, {2, 8, 1}, {5, 5, 5}, {0, 9, 0}});
  SetRanking(problem, {{1}, {0, 3}, {2}, {4}});
  problem.threshold = 0.1f;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  ASSERT_EQ(problem.FormRankingLp(), 1);
  ASSERT_EQ(problem.SolveLp(), 1);
  ASSERT_EQ(problem.TakeSolution(problem.firstSurplusColumn), 1);
  float total = 0.0f;
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    const Criterion& c = problem.criteria[i];
    EXPECT_EQ(c.Defined, 1);
    EXPECT_EQ(c.utilities.Row[0], 0.0f);
    for (int t = 1; t < c.Breaks; ++t) EXPECT_GE(c.utilities.Row[t], c.utilities.Row[t - 1]);
    total += c.utilities.Row[c.Breaks - 1];
  }
  EXPECT_NEAR(total, 1.0f, 1e-5f);
  // This ranking can be reproduced: no error is left and the utilities follow
  // the classes, the tied pair up to the rounding of its float sums.
  EXPECT_EQ(problem.lpRunner.GoalValue(), 0.0f);
  problem.ComputeUtilities();
  const Arr1D<float>& u = problem.ranking.utility;
  EXPECT_GE(u.Row[0] - u.Row[1], 0.1f - 1e-6f);
  EXPECT_NEAR(u.Row[1], u.Row[2], 1e-6f);
  EXPECT_GE(u.Row[2] - u.Row[3], 0.1f - 1e-6f);
  EXPECT_GE(u.Row[3] - u.Row[4], 0.1f - 1e-6f);
}

TEST(FunctionSet, StoresTheUtilitiesAboveTheFirstBreakpoint) {
  FakePlatform fake;
  WorkingProblem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1, 2}});
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  FunctionSet set;
  ASSERT_EQ(set.Produce(4, &problem), 1);
  EXPECT_EQ(set.CritIndex[0], 0);
  EXPECT_EQ(set.CritIndex[1], 1);
  EXPECT_EQ(set.valueCount, 4);

  auto setUtilities = [&problem](float u01, float u11, float u12) {
    problem.criteria[0].utilities[1] = u01;
    problem.criteria[1].utilities[1] = u11;
    problem.criteria[1].utilities[2] = u12;
  };
  setUtilities(0.4f, 0.2f, 0.6f);
  ASSERT_EQ(set.LoadFirstFunction(), 1);
  EXPECT_EQ(std::vector<float>(set.functions[0].Row, set.functions[0].Row + 3), (std::vector<float>{0.4f, 0.2f, 0.6f}));
  for (int k = 0; k < 3; ++k) {
    setUtilities(0.1f * k, 0.0f, 0.9f);
    EXPECT_EQ(set.LoadNextFunction(), 1);
  }
  EXPECT_EQ(set.activeFunction, 4);
  EXPECT_EQ(set.LoadNextFunction(), 0);
  EXPECT_EQ(set.activeFunction, 4);

  // The first breakpoint's utility is not part of a stored function: putting
  // one back leaves it as it is.
  problem.criteria[0].utilities[0] = 0.25f;
  problem.criteria[1].utilities[0] = 0.125f;
  ASSERT_EQ(set.ImportFunction(0), 1);
  EXPECT_EQ(problem.criteria[0].utilities[0], 0.25f);
  EXPECT_EQ(problem.criteria[1].utilities[0], 0.125f);
  EXPECT_EQ(problem.criteria[0].utilities[1], 0.4f);
  EXPECT_EQ(problem.criteria[1].utilities[1], 0.2f);
  EXPECT_EQ(problem.criteria[1].utilities[2], 0.6f);
  EXPECT_EQ(set.ImportFunction(4), 0);
}

struct ChoiceCase {
  const char* name;
  std::vector<float> kendall;
  int best;
};

std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) { return os << c.name; }

class BestFunction : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BestFunction, TakesOnlyAStrictlyGreaterCoefficient) {
  const ChoiceCase& c = GetParam();
  Arr1D<float> kendall;
  kendall.Produce(static_cast<int>(c.kendall.size()));
  for (size_t k = 0; k < c.kendall.size(); ++k) kendall[static_cast<int>(k)] = c.kendall[k];
  EXPECT_EQ(ChooseBestFunction(kendall, static_cast<int>(c.kendall.size())), c.best);
}

INSTANTIATE_TEST_SUITE_P(PostOptimality, BestFunction,
                         ::testing::Values(ChoiceCase{"SecondPassBest", {0.8f, 0.8f, 0.9f, 0.85f}, 2},
                                           ChoiceCase{"StartingFunctionStays", {0.8f, 0.8f, 0.8f, 0.7f}, 0},
                                           ChoiceCase{"FirstOfEqualMaxima", {0.5f, 0.9f, 0.9f}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The global utilities as one entry at a time sums them, as bits.
std::vector<uint32_t> UtilitiesEntryByEntry(WorkingProblem& problem) {
  std::vector<uint32_t> bits;
  for (int k = 0; k < problem.ranking.entryCount; ++k) {
    float sum = 0.0f;
    if (problem.EntryExists(k))
      for (int i = 0; i < problem.criteriaInUse; ++i) sum = sum + problem.criteria[i].UtilityAt(problem.EntryValue(i, k));
    uint32_t u;
    std::memcpy(&u, &sum, sizeof u);
    bits.push_back(u);
  }
  return bits;
}

std::vector<uint32_t> UtilityBits(WorkingProblem& problem) {
  problem.ComputeUtilities();
  std::vector<uint32_t> bits(static_cast<size_t>(problem.ranking.entryCount));
  std::memcpy(bits.data(), problem.ranking.utility.Row, sizeof(float) * bits.size());
  return bits;
}

TEST(Formulation, GlobalUtilitiesFollowEveryChangeBitForBit) {
  FakePlatform fake;
  WorkingProblem problem;
  MakeProblem(problem, {{1, 4}, {0, 3}, {1, 5}}, {{10, 1, 3}, {7, 2, 9}, {2, 8, 1}, {5, 5, 5}, {0, 9, 0}, {3, 4, 7}});
  SetRanking(problem, {{1}, {0, 3}, {2, 5}, {4}});
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  std::mt19937 random(17);
  std::uniform_real_distribution<float> share(0.0f, 0.3f);
  std::uniform_int_distribution<int> change(0, 4), alt(0, 5), crit(0, 2), value(0, 20);
  for (int round = 0; round < 200; ++round) {
    Criterion& c = problem.criteria[crit(random)];
    switch (change(random)) {
      case 0:  // a new function
        for (int t = 1; t < c.Breaks; ++t) c.utilities.Row[t] = c.utilities.Row[t - 1] + share(random);
        break;
      case 1:  // one breakpoint of the function moved
        c.utilities.Row[c.Breaks - 1] = share(random);
        break;
      case 2:  // an evaluation changed: new breakpoints too, as after an edit
        problem.alternatives[alt(random)][crit(random)] = static_cast<float>(value(random)) * 0.5f;
        problem.PlaceAllBreakpoints();
        break;
      case 3:  // the ranking reordered
        std::swap(problem.ranking.alternativeIndex[alt(random)], problem.ranking.alternativeIndex[alt(random)]);
        break;
      default:  // nothing: the kept intervals serve again
        break;
    }
    ASSERT_EQ(UtilityBits(problem), UtilitiesEntryByEntry(problem)) << "round " << round;
  }
}

TEST(WorkingProblem, IdealAndAntiIdealHoldTheEndsOfEveryScale) {
  WorkingProblem p;
  MakeProblem(p, {{1, 2}, {0, 2}}, {{1, 10}, {5, 20}, {3, 15}});
  p.ranking.Allocate(2);
  p.ranking.alternativeIndex[1] = 1;
  p.ranking.classFlag[1] = 1;
  p.criteriaInUse = p.BringCriteriaInUseForward();
  p.useIdeal = 1;
  ASSERT_EQ(p.AddExtremeAlternatives(), 1);
  EXPECT_EQ(p.extremes[0].Value, (std::vector<float>{5, 10}));
  EXPECT_EQ(p.extremes[1].Value, (std::vector<float>{1, 20}));
  EXPECT_EQ(p.ranking.entryCount, 3);
  EXPECT_EQ(p.ranking.alternativeIndex[0], -1);
  EXPECT_EQ(p.AlternativeOfEntry(-1).Value, p.extremes[0].Value);
  p.alternativesInUse = 3;
  p.RemoveExtremeAlternatives();
  EXPECT_TRUE(p.extremes.empty());
  EXPECT_EQ(p.ranking.entryCount, 2);
  EXPECT_EQ(p.alternativesInUse, 2);
  EXPECT_EQ(p.ExtremeSlot(-1), 0);
  EXPECT_EQ(p.ExtremeSlot(-2), 1);
  EXPECT_EQ(p.ExtremeSlot(3), 0);
}

}  // namespace
