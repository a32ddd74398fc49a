#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "solver/clp_engine.h"
#include "solver/formulation.h"
#include "solver/function_set.h"
#include "solver/solver_fixtures.h"
#include "solver/working_problem.h"
#include "support/fake_platform.h"

namespace {

// A quarter is exact in binary, so right-hand sides holding it can be compared with ==.
constexpr float kDelta = 0.25f;

// The expected program of one setting, with matrix[i] as long as columns. The plain case has 3
// increments, 1 surplus and 2 errors for each of 3 alternatives: 3 + 1 + 6 = 10. The concave case
// adds one column, and the case with intensities drops the surplus, so its errors begin at column
// 3 and the total is 9.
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
  Problem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1, 2}});
  const FormedLp formed = FormulationOf(problem, c.concave).PassLp({kDelta, c.usescale != 0});
  ASSERT_TRUE(formed.Formed());
  const RankingLayout& layout = formed.layout;
  const LpData& lp = formed.lp;
  EXPECT_EQ(layout.incrementStart, (std::vector<int>{0, 1}));
  EXPECT_EQ(layout.increments, 3);
  EXPECT_EQ(layout.firstSurplusColumn, 3);
  EXPECT_EQ(layout.firstErrorColumn, c.firstError);
  ASSERT_EQ(lp.rows, c.rows);
  ASSERT_EQ(lp.cols, c.columns);
  for (int i = 0; i < c.rows; ++i) {
    EXPECT_EQ(RowOf(lp, i), c.matrix[i]) << "row " << i;
    EXPECT_EQ(lp.rhs[i], c.right[i]) << "row " << i;
  }
  // The objective is the sum of the 2n errors.
  std::vector<float> goal(static_cast<size_t>(c.columns), 0.0f);
  for (int j = c.firstError; j < c.firstError + 6; ++j) goal[j] = 1.0f;
  EXPECT_EQ(GoalOf(lp), goal);
  EXPECT_TRUE(fake.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Formulation, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Formulation, ARangeToUseWhoseEndsMeetDividesNothingByZero) {
  FakePlatform fake;
  Problem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1, 2}});
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  // Criterion 0 is used from one value to that same value only.
  problem.criteria[0].SetMinInUse(problem.criteria[0].MinValue);
  problem.criteria[0].SetMaxInUse(problem.criteria[0].MinValue);
  const FormedLp formed = FormulationOf(problem).PassLp({kDelta, false});
  ASSERT_TRUE(formed.Formed());
  for (int i = 0; i < formed.lp.rows; ++i)
    for (const float v : RowOf(formed.lp, i)) EXPECT_TRUE(std::isfinite(v)) << "row " << i;
  for (int k = 0; k < problem.alternativeCount; ++k) EXPECT_TRUE(std::isfinite(problem.UtilityOf(k))) << k;
}

TEST(Formulation, ACostCriterionCountsFromItsWorstValue) {
  FakePlatform fake;
  Problem problem;
  // Cost scale [0, 10] with 3 breakpoints 10, 5, 0: 0 is its best value, 5 its inner breakpoint.
  MakeProblem(problem, {{0, 3}, {1, 2}}, {{0, 10}, {5, 0}, {10, 5}});
  SetRanking(problem, {{0}, {1}, {2}});
  const FormedLp formed = FormulationOf(problem).PassLp({kDelta, false});
  ASSERT_TRUE(formed.Formed());
  // Row 0: V(a0) - V(a1): a0 covers both cost increments and the gain one, a1 the first cost increment.
  const std::vector<float> row0 = RowOf(formed.lp, 0);
  EXPECT_EQ(std::vector<float>(row0.begin(), row0.begin() + 3), (std::vector<float>{0, 1, 1}));
  // Row 1: V(a1) - V(a2): a2 is worst on the cost criterion and halfway on the gain one.
  const std::vector<float> row1 = RowOf(formed.lp, 1);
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
  Problem problem;
  ThreeAlternatives(problem);
  SetRanking(problem, {{0}, {1}, {2}});
  for (int k = 0; k < 3; ++k) problem.ranking.intensity[k] = c.scale[k];
  problem.ranking.intensitiesOn = 1;
  const FormedLp formed = FormulationOf(problem).PassLp({kDelta, true});
  ASSERT_TRUE(formed.Formed());
  EXPECT_EQ(formed.lp.rhs[0], c.right0);
  EXPECT_EQ(formed.lp.rhs[1], c.right1);
}

// The expected values are written as float subtractions because 0.9f - 0.5f is not the same float
// as 0.4f. In the second case -0.4 is unusable and only row 0 falls back to kDelta. In the third
// the differences are 1.1 and 0.4, together above 1, and both rows keep kDelta although 0.4 alone
// would fit.
INSTANTIATE_TEST_SUITE_P(
    Formulation, Intensities,
    ::testing::Values(IntensityCase{"BothDifferences", {0.9f, 0.5f, 0.2f}, 0.9f - 0.5f, 0.5f - 0.2f},
                      IntensityCase{"NegativeDifferenceKeepsTheThreshold", {0.5f, 0.9f, 0.2f}, kDelta, 0.9f - 0.2f},
                      IntensityCase{"SumAboveOneKeepsTheThreshold", {1.5f, 0.4f, 0.0f}, kDelta, kDelta}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Formulation, PostOptimalityLpBoundsTheErrorsAndMinimisesTheLargest) {
  FakePlatform fake;
  Problem problem;
  MakeProblem(problem, {{1, 2}, {1, 3}}, {{10, 10}, {0, 5}, {5, 0}, {2, 2}});
  SetRanking(problem, {{0}, {1}, {2, 3}});
  const FormedLp formed = FormulationOf(problem).PostOptimalityLp({kDelta, false}, 0.5f, 0.041f);
  ASSERT_TRUE(formed.Formed());
  const LpData& lp = formed.lp;
  ASSERT_EQ(lp.rows, 13);
  ASSERT_EQ(lp.cols, 23);
  const int V = 13;
  const int e = formed.layout.firstErrorColumn;
  ASSERT_EQ(e, 5);
  std::vector<float> bound(23, 0.0f);
  for (int j = e; j < e + 8; ++j) bound[j] = 1.0f;
  bound[V + 1] = 1.0f;
  EXPECT_EQ(RowOf(lp, 4), bound);
  // F + Teta with a margin of a millionth of F: above the rounding of F, far below any tolerance.
  EXPECT_GT(lp.rhs[4], 0.5 + static_cast<double>(0.041f));
  EXPECT_LT(lp.rhs[4], 0.5 + static_cast<double>(0.041f) + 1e-6);
  for (int k = 0; k < 4; ++k) {
    std::vector<float> up(23, 0.0f), down(23, 0.0f);
    up[e + 2 * k] = -1.0f;
    up[V] = 1.0f;
    up[V + 2 + 2 * k] = -1.0f;
    down[e + 2 * k + 1] = -1.0f;
    down[V] = 1.0f;
    down[V + 3 + 2 * k] = -1.0f;
    EXPECT_EQ(RowOf(lp, 5 + 2 * k), up) << k;
    EXPECT_EQ(RowOf(lp, 6 + 2 * k), down) << k;
  }
  std::vector<float> goal(23, 0.0f);
  goal[V] = 1.0f;
  EXPECT_EQ(GoalOf(lp), goal);
}

TEST(Formulation, TheSolutionBecomesNormalisedNonDecreasingUtilities) {
  FakePlatform fake;
  Problem original;
  MakeProblem(original, {{1, 4}, {0, 3}, {1, 2}}, {{10, 1, 3}, {7, 2, 9}, {2, 8, 1}, {5, 5, 5}, {0, 9, 0}});
  SetRanking(original, {{1}, {0, 3}, {2}, {4}});
  WorkingProblem work(original, {});
  // The user's threshold: one pass, and no post-optimality for a function that fits.
  float kendall = 0.0f;
  ASSERT_EQ(work.SolveWithThreshold(0.1f, kendall), 1);
  EXPECT_EQ(kendall, 1.0f);
  Problem& problem = work.problem;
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
  EXPECT_EQ(work.GoalValue(), 0.0f);
  problem.ComputeUtilities();
  const Arr1D<float>& u = problem.ranking.utility;
  EXPECT_GE(u.Row[0] - u.Row[1], 0.1f - 1e-6f);
  EXPECT_NEAR(u.Row[1], u.Row[2], 1e-6f);
  EXPECT_GE(u.Row[2] - u.Row[3], 0.1f - 1e-6f);
  EXPECT_GE(u.Row[3] - u.Row[4], 0.1f - 1e-6f);
}

TEST(FunctionSet, StoresTheUtilitiesAboveTheFirstBreakpoint) {
  FakePlatform fake;
  Problem original;
  ThreeAlternatives(original);
  SetRanking(original, {{0}, {1, 2}});
  WorkingProblem work(original, {});
  Problem& problem = work.problem;
  // The breakpoints follow the found ranges, as at the start of a solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  FunctionSet set;
  ASSERT_EQ(set.Produce(4, &work), 1);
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

// In 0.5, 0.9, 0.9 index 1 beats 0.5, but index 2 only equals the best so far and does not replace
// it. By the same rule the starting function wins a draw.
INSTANTIATE_TEST_SUITE_P(PostOptimality, BestFunction,
                         ::testing::Values(ChoiceCase{"SecondPassBest", {0.8f, 0.8f, 0.9f, 0.85f}, 2},
                                           ChoiceCase{"StartingFunctionStays", {0.8f, 0.8f, 0.8f, 0.7f}, 0},
                                           ChoiceCase{"FirstOfEqualMaxima", {0.5f, 0.9f, 0.9f}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The global utilities as one entry at a time sums them, as bits.
std::vector<uint32_t> UtilitiesEntryByEntry(Problem& problem) {
  std::vector<uint32_t> bits;
  for (int k = 0; k < problem.ranking.entryCount; ++k) {
    float sum = 0.0f;
    Alternative& a = problem.alternatives[problem.ranking.alternativeIndex[k]];
    for (int i = 0; i < problem.criteriaInUse; ++i) sum = sum + problem.criteria[i].UtilityAt(a[i]);
    uint32_t u;
    std::memcpy(&u, &sum, sizeof u);
    bits.push_back(u);
  }
  return bits;
}

std::vector<uint32_t> UtilityBits(Problem& problem) {
  problem.ComputeUtilities();
  std::vector<uint32_t> bits(static_cast<size_t>(problem.ranking.entryCount));
  std::memcpy(bits.data(), problem.ranking.utility.Row, sizeof(float) * bits.size());
  return bits;
}

TEST(Formulation, GlobalUtilitiesFollowEveryChangeBitForBit) {
  FakePlatform fake;
  Problem problem;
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

struct StartCase {
  const char* name;
  bool concave;
  bool intensities;
};

std::ostream& operator<<(std::ostream& os, const StartCase& c) { return os << c.name; }

class StartingPoint : public ::testing::TestWithParam<StartCase> {};

// Random weights, non-negative and summing to 1, falling within each criterion when concave.
std::vector<double> RandomWeights(std::mt19937& random, const RankingLayout& layout, const Problem& problem,
                                  bool concave) {
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::vector<double> w(static_cast<size_t>(layout.increments));
  double total = 0;
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    double v = share(random);
    for (int t = 0; t + 1 < problem.criteria[i].Breaks; ++t) {
      v = concave ? v * share(random) : share(random);
      w[layout.IncrementColumn(i, t)] = v;
      total += v;
    }
  }
  for (double& v : w) v /= total;
  return w;
}

double ErrorSum(const RankingLayout& layout, const std::vector<double>& x) {
  double sum = 0;
  for (int k = 0; k < layout.alternatives; ++k) sum += x[layout.ErrorColumn(k, 1)] + x[layout.ErrorColumn(k, 0)];
  return sum;
}

// The start of a pass solve holds every row of its LP for any weights; for the
// weights of the LP's optimum its errors sum to that optimum, as small as the
// weights allow.
TEST_P(StartingPoint, HoldsEveryRowAndLeavesTheLeastErrorsOfItsWeights) {
  const StartCase& c = GetParam();
  FakePlatform fake;
  std::mt19937 random(23);
  for (int round = 0; round < 40; ++round) {
    Problem problem;
    RandomProblem(random, problem, 6 + round % 12, 3);
    if (c.intensities) {
      std::vector<float> values;
      for (int k = problem.ranking.ClassCount(); k > 0; --k) values.push_back(static_cast<float>(k) / (problem.ranking.ClassCount() + 2));
      ASSERT_EQ(problem.ranking.SetClassIntensities(values), 1);
      problem.ranking.intensitiesOn = 1;
    }
    const RankingFormulation formulation = FormulationOf(problem, c.concave);
    const FormedLp lp = formulation.PassLp({0.05f, c.intensities});
    ASSERT_TRUE(lp.Formed());
    const std::vector<double> weights = RandomWeights(random, lp.layout, problem, c.concave);
    const std::vector<double> start = formulation.StartingPoint(lp, weights);
    ASSERT_TRUE(CheckSolution(lp.lp, start, 1e-9)) << "round " << round;

    const LpResult optimum = OpenLp(lp.lp, EngineKind::Library)->Solve({});
    ASSERT_EQ(optimum.status, LpStatus::Optimal);
    const std::vector<double> best(optimum.x.begin(), optimum.x.begin() + lp.layout.increments);
    const std::vector<double> fromBest = formulation.StartingPoint(lp, best);
    EXPECT_TRUE(CheckSolution(lp.lp, fromBest, 1e-9)) << "round " << round;
    EXPECT_NEAR(ErrorSum(lp.layout, fromBest), optimum.objective, 1e-9 * std::max(1.0, optimum.objective))
        << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Formulation, StartingPoint,
                         ::testing::Values(StartCase{"Threshold", false, false}, StartCase{"Concave", true, false},
                                           StartCase{"Intensities", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pass LP whose ranking rows are all equalities reaches its optimum through
// the dual of its offset form: the weights of that dual's optimum, with the
// errors as small as they allow, are a solution of the pass LP at its optimum.
TEST(Formulation, TheOffsetDualOfAnEqualitiesOnlyLpGivesItsOptimum) {
  FakePlatform fake;
  std::mt19937 random(31);
  for (int round = 0; round < 40; ++round) {
    const bool concave = round % 2 == 1;
    Problem problem;
    RandomProblem(random, problem, 5 + round % 15, 3);
    // Intensities asked for every class, or at times summing above 1: the threshold rows then.
    const int classes = problem.ranking.ClassCount();
    std::vector<float> values;
    const float spread = round % 5 == 0 ? 3.0f : 0.9f;
    for (int c = 0; c < classes; ++c) values.push_back(1.0f - spread * static_cast<float>(c) / (classes + 1));
    problem.ranking.SetClassIntensities(values);
    problem.ranking.intensitiesOn = 1;
    const RankingFormulation formulation = FormulationOf(problem, concave);
    const FormedLp pass = formulation.PassLp({0.05f, true});
    ASSERT_TRUE(pass.Formed());
    const BoundedLp dual = formulation.OffsetDual(pass);
    ASSERT_EQ(dual.rows, pass.layout.increments + 1);
    const LpResult solved = SolveBoundedLp(dual, {});
    ASSERT_EQ(solved.status, LpStatus::Optimal) << "round " << round;
    const std::vector<double> x = formulation.StartingPoint(pass, formulation.WeightsOfOffsetDual(pass, solved));
    ASSERT_TRUE(CheckSolution(pass.lp, x)) << "round " << round;
    const LpResult direct = OpenLp(pass.lp, EngineKind::Library)->Solve({});
    ASSERT_EQ(direct.status, LpStatus::Optimal);
    EXPECT_NEAR(ObjectiveOf(pass.lp, x), direct.objective, 1e-9 * std::max(1.0, direct.objective)) << "round " << round;
  }
  // A pass LP with surpluses has no offset form.
  Problem problem;
  RandomProblem(random, problem, 8, 3);
  const RankingFormulation formulation = FormulationOf(problem);
  EXPECT_EQ(formulation.OffsetDual(formulation.PassLp({0.05f, false})).rows, 0);
}

TEST(Formulation, TheCoarserRankingKeepsEveryOtherEntryTheLastAndTheClassesBetweenThem) {
  FakePlatform fake;
  Problem problem;
  std::vector<std::vector<float>> values;
  for (int a = 0; a < 8; ++a) values.push_back({static_cast<float>(a), static_cast<float>(8 - a)});
  MakeProblem(problem, {{1, 2}, {0, 3}}, values);
  // Entries 0 … 7 in the classes {0, 1}, {2}, {3, 4, 5}, {6, 7}.
  SetRanking(problem, {{0, 1}, {2}, {3, 4, 5}, {6, 7}});
  const RankingFormulation coarser = FormulationOf(problem).Coarser();
  // Entries 0, 2, 4, 6 and the last, 7: a class change between each pair but 6 and 7.
  ASSERT_EQ(coarser.Entries(), 5);
  const FormedLp lp = coarser.PassLp({0.25f, false});
  EXPECT_EQ(std::vector<double>(lp.lp.rhs.begin(), lp.lp.rhs.begin() + 4), (std::vector<double>{0.25, 0.25, 0.25, 0}));
  EXPECT_EQ(lp.layout.firstErrorColumn - lp.layout.firstSurplusColumn, 3);
  EXPECT_EQ(coarser.Coarser().Entries(), 3);
}

TEST(WorkingProblem, IdealAndAntiIdealHoldTheEndsOfEveryScale) {
  Problem original;
  MakeProblem(original, {{1, 2}, {0, 2}}, {{1, 10}, {5, 20}, {3, 15}});
  original.ranking.Allocate(2);
  original.ranking.alternativeIndex[1] = 1;
  original.ranking.classFlag[1] = 1;
  SolveOptions options;
  options.ideal = true;
  WorkingProblem work(original, options);
  Problem& p = work.problem;
  p.criteriaInUse = p.BringCriteriaInUseForward();
  ASSERT_EQ(work.AddExtremeAlternatives(), 1);
  EXPECT_EQ(work.extremes[0].Value, (std::vector<float>{5, 10}));
  EXPECT_EQ(work.extremes[1].Value, (std::vector<float>{1, 20}));
  EXPECT_EQ(p.ranking.entryCount, 3);
  EXPECT_EQ(p.ranking.alternativeIndex[0], -1);
  // The ideal entry covers every increment; a0, worst on the gain and best on
  // the cost criterion, the cost one's alone: row 0 keeps the gain increment.
  p.PlaceAllBreakpoints();
  const FormedLp formed = work.Formulation()->PassLp({0.1f, false});
  ASSERT_TRUE(formed.Formed());
  const std::vector<float> row0 = RowOf(formed.lp, 0);
  EXPECT_EQ(std::vector<float>(row0.begin(), row0.begin() + 2), (std::vector<float>{1, 0}));
  EXPECT_EQ(p.alternativesInUse, 3);
  work.RemoveExtremeAlternatives();
  EXPECT_TRUE(work.extremes.empty());
  EXPECT_EQ(p.ranking.entryCount, 2);
  EXPECT_EQ(p.alternativesInUse, 2);
}

}  // namespace
