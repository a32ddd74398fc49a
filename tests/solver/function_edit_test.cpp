/*
 * Checks the editing of piecewise linear utility functions: moving breakpoints, shifting weight
 * between criteria, and finding how far a move can go while the ranking coefficient holds.
 * MakeModel and the small models built on it set utilities and ranking by hand, so expected
 * results can be worked out from a few sums. A test then calls one editing function with bounds
 * and a direction and compares the returned amounts with those sums. The searches work on the
 * problem they are given, so tests also read the utilities afterwards to see that a search put
 * them back. Exact comparisons mark values that must come through unrounded, and tolerances mark
 * the sums and bisected amounts.
 */
#include "solver/function_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "model/problem.h"
#include "solver/solver_fixtures.h"

namespace {

// A model of gain criteria on the scale [0, 10] with equally spaced breakpoints
// and the given utilities, alternatives (one row of evaluations each) and a
// ranking (classes from the most preferred).
void MakeModel(Problem& problem, const std::vector<std::vector<float>>& utilities,
               const std::vector<std::vector<float>>& alternatives, const std::vector<std::vector<int>>& classes) {
  // Every row of utilities needs at least two entries, because the spacing below divides by n - 1.
  // Three entries put the breakpoints at 0, 5 and 10.
  std::vector<CritSpec> specs;
  for (const auto& u : utilities) specs.push_back({1, static_cast<int>(u.size())});
  MakeProblem(problem, specs, alternatives);
  for (size_t j = 0; j < utilities.size(); ++j) {
    Criterion& c = problem.criteria[j];
    const int n = c.Breaks;
    c.breakpoints.Produce(n);
    c.utilities.Produce(n);
    for (int i = 0; i < n; ++i) {
      c.breakpoints[i] = 10.0f * static_cast<float>(i) / static_cast<float>(n - 1);
      c.utilities[i] = utilities[j][static_cast<size_t>(i)];
    }
  }
  // The ranking comes before ComputeUtilities because the global utilities are kept per ranking
  // entry. A caller that sets another ranking later has to compute them again.
  problem.criteriaInUse = static_cast<int>(utilities.size());
  SetRanking(problem, classes);
  problem.ComputeUtilities();
}

// Reads only the first Breaks entries, so the result compares directly with a vector written out
// in a test.
std::vector<float> UtilitiesOf(const Criterion& c) { return std::vector<float>(c.utilities.begin(), c.utilities.begin() + c.Breaks); }

// Reference utilities set directly, as the test of acceptability reads them.
void SetReferenceUtilities(Problem& problem, const std::vector<float>& uty) {
  // Only the ranking is filled: with no criteria or alternatives behind it, these utilities must
  // not be recomputed.
  problem.ranking.Allocate(static_cast<int>(uty.size()));
  for (size_t k = 0; k < uty.size(); ++k) problem.ranking.utility[static_cast<int>(k)] = uty[k];
}

struct AllowedCase {
  const char* name;
  // Filled in the order least gap between classes, lower bound, upper bound, reference coefficient
  // (ActKK).
  FunctionBounds bounds;
  std::vector<float> uty;
  int expected;
};
// Lets a failing case be reported under its name.
std::ostream& operator<<(std::ostream& os, const AllowedCase& c) { return os << c.name; }

class Allowed : public ::testing::TestWithParam<AllowedCase> {};

TEST_P(Allowed, TestsTheBoundsOnlyWhileTheReferenceIsExactlyOne) {
  Problem problem;
  SetReferenceUtilities(problem, GetParam().uty);
  EXPECT_EQ(AllowedFunction(problem, GetParam().bounds), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Function, Allowed,
    ::testing::Values(AllowedCase{"BelowOneAcceptsAnything", {0.001f, 0.9f, 0.1f, 0.8f}, {0.5004f, 0.5f}, 1},
                      AllowedCase{"GapBelowThreshold", {0.001f, 0, 1, 1}, {0.9f, 0.5004f, 0.5f}, 0},
                      AllowedCase{"AllGapsWide", {0.001f, 0, 1, 1}, {0.9f, 0.502f, 0.5f}, 1},
                      AllowedCase{"BestAboveUpperBound", {0.001f, 0, 0.8f, 1}, {0.81f, 0.5f}, 0},
                      AllowedCase{"LeastBelowLowerBound", {0.001f, 0.3f, 1, 1}, {0.81f, 0.25f}, 0},
                      AllowedCase{"TiesAreNoGap", {0.001f, 0, 1, 1}, {0.7f, 0.7f, 0.2f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Function, ThresholdFollowsTheModelStatus) {
  // The user's 0.07 goes in with every status, so the other results show that it is ignored there.
  EXPECT_EQ(ThresholdForStatus(ModelStatus::UserThreshold, 0.07f), 0.07f);
  EXPECT_EQ(ThresholdForStatus(ModelStatus::DefaultThreshold, 0.07f), 0.001f);
  EXPECT_EQ(ThresholdForStatus(ModelStatus::Intensities, 0.07f), 0.0f);
  EXPECT_EQ(ThresholdForStatus(ModelStatus::Loaded, 0.07f), 0.0f);
}

struct MoveMaxCase {
  const char* name;
  std::vector<float> before;
  int dir;
  float d;
  int expected;
  // Equal to before when the move is refused: a refusal may not leave a half-made change.
  std::vector<float> after;
};
std::ostream& operator<<(std::ostream& os, const MoveMaxCase& c) { return os << c.name; }

class MaxMove : public ::testing::TestWithParam<MoveMaxCase> {};

TEST_P(MaxMove, KeepsTheFunctionMonotonicAndTheMaximumInsideZeroOne) {
  Problem problem;
  // MoveMax receives only the criterion, so one alternative and an empty ranking are enough.
  MakeModel(problem, {GetParam().before}, {{10}}, {});
  std::vector<float> saved;
  EXPECT_EQ(MoveMax(problem.criteria[0], GetParam().dir, GetParam().d, &saved), GetParam().expected);
  EXPECT_EQ(UtilitiesOf(problem.criteria[0]), GetParam().after);
  // The saved copy is checked only after a successful move, when a caller can need it to undo the
  // move.
  if (GetParam().expected) {
    EXPECT_EQ(saved, GetParam().before);
  }
}

// Up from 0.995 by 0.01 would give 1.005, and down from 0.005 would give -0.005, so both are
// refused. Down from 0.3 the maximum becomes 0.29 and the inner point 0.295 is pulled down to it,
// or the function would fall at its end. The expected values repeat the float arithmetic, such as
// 0.3f - 0.01f, because the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Function, MaxMove,
    ::testing::Values(MoveMaxCase{"UpPastOneRefused", {0, 0.5f, 0.995f}, kUp, 0.01f, 0, {0, 0.5f, 0.995f}},
                      MoveMaxCase{"UpLeavesInnerPoints", {0, 0.2f, 0.3f}, kUp, 0.01f, 1, {0, 0.2f, 0.3f + 0.01f}},
                      MoveMaxCase{"DownClipsInnerPoints", {0, 0.295f, 0.3f}, kDown, 0.01f, 1,
                                  {0, 0.3f - 0.01f, 0.3f - 0.01f}},
                      MoveMaxCase{"DownBelowZeroRefused", {0, 0.004f, 0.005f}, kDown, 0.01f, 0, {0, 0.004f, 0.005f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A on the inner breakpoint of criterion 0, B best on criterion 1: A above B
// exactly while the inner utility u stays above 0.4. Ranking A > B.
void InnerPointModel(Problem& problem, float u) {
  // The evaluation 5 lies exactly on the inner breakpoint, so A is worth u + 0 and B is worth 0 +
  // 0.4 without interpolation. The two maxima sum to 1.
  MakeModel(problem, {{0, u, 0.6f}, {0, 0.4f}}, {{5, 0}, {0, 10}}, {{0}, {1}});
}

TEST(Function, StepsMoveOnePixelOfTheGapUntilTheNeighbourIsReached) {
  Problem problem;
  // The alternatives sit at the ends of the scale, so moving inner breakpoint 2 changes no global
  // utility and no step has cause to warn.
  MakeModel(problem, {{0, 0.1f, 0.2f, 0.4f}}, {{10}, {0}}, {{0}, {1}});
  FunctionBounds bounds{0, 0, 1, 1};
  const float pixelsPerUtility = 250;  // the gap 0.2 ... 0.4 is 50 pixels high
  // Asked again before each step, since the gap shrinks as the breakpoint rises. Both ends are cut
  // to whole pixels first, as screen positions would be.
  auto pixels = [&] {
    const Criterion& c = problem.criteria[0];
    return static_cast<int>(c.utilities[3] * pixelsPerUtility) - static_cast<int>(c.utilities[2] * pixelsPerUtility);
  };
  // The step is the gap divided by its pixels: 0.2 / 50 = 0.004, which takes 0.2 to 0.204.
  StepResult first = StepBreakpoint(problem, bounds, 0, 2, kUp, pixels());
  EXPECT_EQ(first.moved, 1);
  EXPECT_FLOAT_EQ(problem.criteria[0].utilities[2], 0.204f);
  int presses = 1, warnings = first.warned;
  // The step is made inside the condition, so the press that no longer moves is not counted. The
  // limit of 1000 ends the loop if the steps never stop.
  for (StepResult step; (step = StepBreakpoint(problem, bounds, 0, 2, kUp, pixels())).moved && presses < 1000; ++presses)
    warnings += step.warned;
  // About 50 presses for 50 pixels; the margin allows for the cutting to whole pixels, which
  // changes the step size a little along the way.
  EXPECT_GE(presses, 45);
  EXPECT_LE(presses, 55);
  EXPECT_LE(problem.criteria[0].utilities[2], 0.4f);
  // Stepping ends with less than one pixel, 0.004, left below the neighbour.
  EXPECT_LT(0.4f - problem.criteria[0].utilities[2], 1 / pixelsPerUtility);
  EXPECT_EQ(warnings, 0);
}

TEST(Function, StepsDoNothingAtTheNeighbourOrWithoutAPixel) {
  Problem problem;
  MakeModel(problem, {{0, 0.2f, 0.2f, 0.4f}}, {{10}, {0}}, {{0}, {1}});
  FunctionBounds bounds;
  EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 1, kUp, 10).moved, 0);  // neighbour has the same utility
  EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 2, kUp, 0).moved, 0);   // less than a pixel of room
  EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 0, kUp, 10).moved, 0);  // breakpoint 0 holds 0
  EXPECT_EQ(UtilitiesOf(problem.criteria[0]), (std::vector<float>{0, 0.2f, 0.2f, 0.4f}));
}

TEST(Function, AStepThatLowersTheCoefficientWarnsOnceAndLowersTheReference) {
  Problem problem;
  InnerPointModel(problem, 0.42f);
  // Kept in a variable that can change, because StepBreakpoint lowers ActKK in it when the
  // coefficient falls.
  FunctionBounds bounds{0, 0, 1, CurrentKendall(problem)};
  ASSERT_EQ(bounds.ActKK, 1.0f);
  // Gap 0.42 in 42 pixels: the step is 0.01.
  StepResult down = StepBreakpoint(problem, bounds, 0, 1, kDown, 42);
  EXPECT_EQ(down.warned, 0);  // 0.41 still above B
  // 0.41 / 20 = 0.0205 leaves 0.3895, below the 0.4 of B, so the pair is reversed.
  down = StepBreakpoint(problem, bounds, 0, 1, kDown, 20);  // 0.41 - 0.0205: B above A
  EXPECT_EQ(down.warned, 1);
  EXPECT_EQ(bounds.ActKK, down.kendall);
  EXPECT_LT(down.kendall, 1.0f);
  // Now at about 0.3795, A is still below B. The coefficient equals the lowered reference, so the
  // user is not warned twice for one loss.
  EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 1, kDown, 39).warned, 0);  // the same coefficient again
  // The first step up adds a tenth of the gap to 0.6, about 0.022, and reaches about 0.4016. That
  // already puts A above B again.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 1, kUp, 10).warned, 0) << k;
  EXPECT_EQ(CurrentKendall(problem), 1.0f);
  EXPECT_EQ(bounds.ActKK, down.kendall);  // an improvement does not raise the reference
}

TEST(Function, AStepPastTheUpperBoundWarnsAlthoughTheCoefficientStays) {
  Problem problem;
  InnerPointModel(problem, 0.45f);
  // The upper bound 0.5 limits the global utility of the best entry, here A, whose utility is the
  // inner point itself.
  FunctionBounds bounds{0, 0, 0.5f, 1};
  EXPECT_EQ(StepBreakpoint(problem, bounds, 0, 1, kUp, 3).warned, 0);  // 0.5: at the bound
  // The earlier step added 0.15 / 3 and stopped at 0.5; this one adds 0.1 / 2 and reaches 0.55. A
  // only moves further above B, so the warning comes from the bound alone.
  const StepResult past = StepBreakpoint(problem, bounds, 0, 1, kUp, 2);
  EXPECT_EQ(past.warned, 1);
  EXPECT_EQ(past.kendall, 1.0f);
}

TEST(Function, RangeSearchReachesAFreeNeighbourExactly) {
  Problem problem;
  InnerPointModel(problem, 0.45f);
  FunctionBounds bounds;
  // Lies outside the scale of utilities, so it shows whether the search wrote a result.
  float value = -1;
  // Raising A keeps it above B at every position, so the way is free up to the neighbour. The
  // result must be 0.6f itself, not a sum of 37 rounded steps.
  ASSERT_EQ(FindRange(problem, bounds, 0, 1, kUp, 37, value), 1);
  EXPECT_EQ(value, 0.6f);
  EXPECT_EQ(problem.criteria[0].utilities[1], 0.45f);
}

TEST(Function, RangeSearchStopsWhereTheCoefficientWouldChange) {
  Problem problem;
  InnerPointModel(problem, 0.45f);
  FunctionBounds bounds;
  float value = -1;
  const int pix = 100;
  ASSERT_EQ(FindRange(problem, bounds, 0, 1, kDown, pix, value), 1);
  // One pixel is worth 0.45 / 100 = 0.0045, so the end of the range must lie above 0.4 and no
  // higher than about 0.409.
  const float deltaMIN = 0.45f / pix;
  EXPECT_GT(value, 0.4f);                    // the tie with B changes the coefficient
  EXPECT_LE(value - 0.4f, 2 * deltaMIN);     // found to about a pixel
  EXPECT_EQ(problem.criteria[0].utilities[1], 0.45f);
  // Set by hand, because the search has put the old utility back.
  problem.criteria[0].utilities[1] = value;        // the end of the range keeps the coefficient
  EXPECT_EQ(CurrentKendall(problem), 1.0f);
}

TEST(Function, RangeSearchWithLessThanAPixelOfRoomFindsNothing) {
  Problem problem;
  InnerPointModel(problem, 0.45f);
  FunctionBounds bounds;
  float value = -1;
  // A single pixel spans the whole gap, and that one move would take A to 0, below B.
  EXPECT_EQ(FindRange(problem, bounds, 0, 1, kDown, 1, value), 0);  // one pixel: 0.45 at once or nothing
  EXPECT_EQ(FindRange(problem, bounds, 0, 1, kDown, 0, value), 0);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(problem.criteria[0].utilities[1], 0.45f);
}

struct EndlessGapCase {
  const char* what;
  std::vector<float> utilities;  // of criterion 0; the inner breakpoint 1 searches upwards
  int pix;
};

// The search steps by the gap divided by its pixels. An endless gap gives an endless step, the
// tiny one gives a step that rounds to 0, and a gap that is not a number fails every ordered
// comparison. None of them can bring a search closer to an end, so each must return 0 with the
// output untouched.
TEST(Function, RangeSearchEndsOnGapsWithoutMeasure) {
  const float inf = std::numeric_limits<float>::infinity();
  const EndlessGapCase cases[] = {
      {"an endless gap", {0, 0.45f, inf}, 37},
      {"a gap too small for a pixel", {0, 1e-45f, 3e-45f}, 100},
      {"a gap that is not a number", {0, 0.45f, std::numeric_limits<float>::quiet_NaN()}, 37},
  };
  for (const EndlessGapCase& c : cases) {
    Problem problem;
    MakeModel(problem, {c.utilities, {0, 0.4f}}, {{5, 0}, {0, 10}}, {{0}, {1}});
    float value = -1;
    EXPECT_EQ(FindRange(problem, FunctionBounds{}, 0, 1, kUp, c.pix, value), 0) << c.what;
    EXPECT_EQ(value, -1) << c.what;
    // Only the inner point is compared, since it is a finite number in every case; a NaN neighbour
    // would not even equal itself.
    EXPECT_EQ(problem.criteria[0].utilities[1], c.utilities[1]) << c.what;
  }
}

// A best and B worst on every criterion: no transfer changes the ranking.
void FreeModel(Problem& problem, const std::vector<float>& maxima) {
  // Two breakpoints per criterion, so the maximum is its whole weight. A is worth the sum of the
  // maxima and B is worth 0, and a transfer leaves that sum as it is.
  std::vector<std::vector<float>> utilities;
  for (float m : maxima) utilities.push_back({0, m});
  MakeModel(problem, utilities, {std::vector<float>(maxima.size(), 10), std::vector<float>(maxima.size(), 0)},
            {{0}, {1}});
}

// A best on criterion 0, B on criterion 1, ranking A > B.
void OpposedModel(Problem& problem, float m0, float m1) {
  // A is worth m0 and B is worth m1, so moving an amount d from criterion 0 to criterion 1 narrows
  // their gap by 2d.
  MakeModel(problem, {{0, m0}, {0, m1}}, {{10, 0}, {0, 10}}, {{0}, {1}});
}

TEST(Function, TransferSearchTakesTheWholeRoomWhenItKeepsTheCoefficient) {
  Problem problem;
  FreeModel(problem, {0.5f, 0.3f, 0.2f});
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  const MaximumTransfer up = SearchTransfers(problem, bounds, 0, kUp, 3);
  // Here alternativeIndex holds the indices of the other criteria, in step with DeltaUT.
  EXPECT_EQ(up.alternativeIndex, (std::vector<int>{1, 2}));
  // Each amount stands for a transfer with that criterion alone. The room above 0.5 is larger than
  // either, so what the partner has to give, 0.3 or 0.2, sets the limit.
  EXPECT_EQ(up.DeltaUT, (std::vector<float>{0.3f, 0.2f}));
  EXPECT_EQ(UtilitiesOf(problem.criteria[0]), (std::vector<float>{0, 0.5f}));
  EXPECT_EQ(UtilitiesOf(problem.criteria[1]), (std::vector<float>{0, 0.3f}));
}

TEST(Function, TransferSearchBisectsToTheLastPassingAmount) {
  Problem problem;
  OpposedModel(problem, 0.6f, 0.4f);
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  // A falls to 0.6 - d while B rises to 0.4 + d. They meet at d = 0.1, and the least gap of 0.001
  // ends the passing amounts slightly earlier, near 0.0995.
  const MaximumTransfer down = SearchTransfers(problem, bounds, 0, kDown, 2);
  ASSERT_EQ(down.Count(), 1);
  EXPECT_EQ(down.alternativeIndex[0], 1);
  EXPECT_GE(down.DeltaUT[0], 0.09f);  // A must stay above B: less than 0.1 can move
  EXPECT_LT(down.DeltaUT[0], 0.1f);
  const MaximumTransfer up = SearchTransfers(problem, bounds, 0, kUp, 2);
  ASSERT_EQ(up.Count(), 1);
  // Written as a difference because 1.0f - 0.6f is slightly below 0.4f: the room above criterion 0
  // is the smaller limit, not what criterion 1 can give.
  EXPECT_EQ(up.DeltaUT[0], 1.0f - 0.6f);  // the whole room of criterion 0
}

TEST(Function, TransferSearchOffersNothingBelowOneHundredth) {
  Problem problem;
  // Both the room above 0.995 and the weight of the other criterion are 0.005, under the smallest
  // amount offered.
  FreeModel(problem, {0.995f, 0.005f});
  const FunctionBounds bounds{0, 0, 1, 1};
  EXPECT_EQ(SearchTransfers(problem, bounds, 0, kUp, 2).Count(), 0);  // the other has 0.005 to give
  EXPECT_EQ(SearchTransfers(problem, bounds, 1, kDown, 2).Count(), 0);
}

struct FixedCase {
  const char* name;
  float m0, m1;
  int crit, dir;
  // Indices of the criteria that can take the other side of the transfer; empty when none can.
  std::vector<int> expected;
};
std::ostream& operator<<(std::ostream& os, const FixedCase& c) { return os << c.name; }

class FixedTransfer : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTransfer, OffersOnlyCriteriaThatKeepTheCoefficient) {
  Problem problem;
  OpposedModel(problem, GetParam().m0, GetParam().m1);
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  EXPECT_EQ(FixedTransferCandidates(problem, bounds, GetParam().crit, GetParam().dir), GetParam().expected);
  EXPECT_EQ(UtilitiesOf(problem.criteria[0]), (std::vector<float>{0, GetParam().m0}));
  EXPECT_EQ(UtilitiesOf(problem.criteria[1]), (std::vector<float>{0, GetParam().m1}));
}

// Moving 0.01 turns 0.6 and 0.4 into 0.59 and 0.41, and A stays ahead. From 0.405 and 0.395 it
// would give 0.395 and 0.405, with B ahead. In the last case the receiver at 0.995 has less than
// 0.01 left below 1.
INSTANTIATE_TEST_SUITE_P(Function, FixedTransfer,
                         ::testing::Values(FixedCase{"Keeps", 0.6f, 0.4f, 1, kUp, {0}},
                                           FixedCase{"WouldReverse", 0.405f, 0.395f, 1, kUp, {}},
                                           FixedCase{"OwnMaximumFull", 0.005f, 0.995f, 1, kUp, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Function, AveragingHalvesATransferThatWouldEmptyTheGiver) {
  Problem problem;
  FreeModel(problem, {0.005f, 0.6f, 0.395f});
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  // Criterion 1 has the most to give, and its whole 0.6 would fit above 0.005. Giving it all would
  // leave the giver at 0, so half moves: 0.005 + 0.3 and 0.6 - 0.3. Criterion 2 takes no part.
  EXPECT_EQ(AverageCriterion(problem, bounds, 0, 3), 1);
  EXPECT_FLOAT_EQ(MaxUT(problem.criteria[0]), 0.305f);
  EXPECT_FLOAT_EQ(MaxUT(problem.criteria[1]), 0.3f);
  EXPECT_EQ(MaxUT(problem.criteria[2]), 0.395f);
}

TEST(Function, AveragingGivesWeightOnlyAsFarAsTheRankingAllows) {
  Problem problem;
  OpposedModel(problem, 0.995f, 0.005f);
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  EXPECT_EQ(AverageCriterion(problem, bounds, 1, 2), 1);
  // A and B would meet at 0.5 after a transfer of 0.495, so the new maximum must end just below
  // that. A then keeps slightly more than it gave, and the transfer is not halved.
  const float m1 = MaxUT(problem.criteria[1]);
  EXPECT_GT(m1, 0.45f);  // B may rise nearly to A, and A keeps more than it gives
  EXPECT_LT(m1, 0.5f);
  EXPECT_FLOAT_EQ(MaxUT(problem.criteria[0]) + m1, 1.0f);
  EXPECT_EQ(CurrentKendall(problem), 1.0f);
}

TEST(Function, AveragingWithoutRoomChangesNothing) {
  Problem problem;
  FreeModel(problem, {0.005f, 0.995f});
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  // The return value 0 goes with maxima that are exactly as before, not merely close to them.
  EXPECT_EQ(AverageCriterion(problem, bounds, 1, 2), 0);  // no room above 0.995
  EXPECT_EQ(MaxUT(problem.criteria[1]), 0.995f);
  EXPECT_EQ(MaxUT(problem.criteria[0]), 0.005f);
}

TEST(Function, ZonesEndOnAnEndlessRoom) {
  Problem problem;
  // Criterion 0 has endless room to rise and criterion 1 endless room to fall.
  const float inf = std::numeric_limits<float>::infinity();
  // Infinite maxima make both limits of a transfer infinite, and half of an infinite amount is
  // still infinite, so bisection could never narrow it. The zones must come back as 0 instead.
  FreeModel(problem, {-inf, inf});
  std::vector<float> maxZone, minZone;
  CalcZones(problem, FunctionBounds{0.001f, 0, 1, 1}, 2, maxZone, minZone);
  EXPECT_EQ(maxZone, (std::vector<float>{0, 0}));
  EXPECT_EQ(minZone, (std::vector<float>{0, 0}));
}

TEST(Function, ZonesOfTwoFreeCriteriaSpanTheWholeScale) {
  Problem problem;
  FreeModel(problem, {0.3f, 0.7f});
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  std::vector<float> maxZone, minZone;
  CalcZones(problem, bounds, 2, maxZone, minZone);
  // Zones are amounts counted from the current maximum, not positions: criterion 0 can rise by
  // 0.7, from 0.3 to 1, by taking all of criterion 1.
  EXPECT_EQ(maxZone, (std::vector<float>{0.7f, 0.3f}));
  EXPECT_EQ(minZone, (std::vector<float>{0.3f, 0.7f}));
  EXPECT_EQ(MaxUT(problem.criteria[0]), 0.3f);
}

TEST(Function, ZonesStayZeroWhereNoTransferPasses) {
  Problem problem;
  OpposedModel(problem, 0.505f, 0.495f);
  const FunctionBounds bounds{0.001f, 0, 1, 1};
  std::vector<float> maxZone, minZone;
  CalcZones(problem, bounds, 2, maxZone, minZone);
  // The maxima are 0.01 apart, so B catches up with A after only 0.005, less than the smallest
  // transfer.
  EXPECT_EQ(maxZone[1], 0.0f);  // B may not gain on A by 0.01
  EXPECT_EQ(minZone[0], 0.0f);
  EXPECT_GT(maxZone[0], 0.4f);  // A may gain nearly all of B's weight
  // The same transfer seen from its receiver and from its giver.
  EXPECT_EQ(maxZone[0], minZone[1]);
}

// Random models of three to five criteria, the ranking in classes of three in
// the order of the model's own utilities (so that transfers can pass): the zones found side by
// side are, bit for bit, the zones found in turn, and the functions are left as they were.
TEST(Function, ZonesSideBySideAreTheZonesInTurn) {
  std::mt19937 random(41);
  std::uniform_real_distribution<float> share(0.0f, 1.0f);
  // Counts zones above 0, so that the test cannot pass merely because both runs found nothing.
  int nonZero = 0;
  for (int round = 0; round < 12; ++round) {
    const int criteria = 3 + round % 3, alternatives = 12 + 6 * round;
    std::vector<std::vector<float>> utilities(static_cast<size_t>(criteria));
    for (auto& u : utilities) {
      // Starting at 0 and adding non-negative shares keeps each function from falling. The maxima
      // are not scaled to sum to 1.
      u = {0.0f};
      for (int t = 1; t < 3; ++t) u.push_back(u.back() + share(random) / criteria);
    }
    std::vector<std::vector<float>> values(static_cast<size_t>(alternatives));
    for (auto& row : values)
      for (int j = 0; j < criteria; ++j) row.push_back(10.0f * share(random));
    Problem problem;
    // The ranking stays empty at first, because it is built from the utilities of this very model.
    MakeModel(problem, utilities, values, {});
    std::vector<std::pair<float, int>> byUtility;
    for (int a = 0; a < alternatives; ++a) byUtility.push_back({problem.UtilityOf(a), a});
    // Sorting through reverse iterators puts the highest utility first.
    std::sort(byUtility.rbegin(), byUtility.rend());
    // Classes of three: ties the model breaks leave room to move.
    std::vector<std::vector<int>> classes;
    for (size_t k = 0; k < byUtility.size(); ++k) {
      // The number of alternatives is a multiple of 3 in every round, so the last class is full
      // too.
      if (k % 3 == 0) classes.emplace_back();
      classes.back().push_back(byUtility[k].second);
    }
    SetRanking(problem, classes);
    // The utilities computed in MakeModel belong to the empty ranking; the coefficient below needs
    // those of the new entries.
    problem.ComputeUtilities();
    // The reference is what the model reaches now, since it separates alternatives that the
    // ranking ties.
    const FunctionBounds bounds{0.0f, 0, 1, CurrentKendall(problem)};
    // Taken before both runs. They share one problem, so the second starts from whatever the first
    // left behind.
    const std::vector<uint32_t> before = FunctionBits(problem);
    std::vector<float> maxInTurn, minInTurn, maxSide, minSide;
    CalcZones(problem, bounds, criteria, maxInTurn, minInTurn, 1);
    CalcZones(problem, bounds, criteria, maxSide, minSide, 4);
    EXPECT_EQ(maxSide, maxInTurn) << "round " << round;
    EXPECT_EQ(minSide, minInTurn) << "round " << round;
    EXPECT_EQ(FunctionBits(problem), before) << "round " << round;
    for (float z : maxInTurn) nonZero += z > 0.0f;
  }
  // The twelve rounds give 48 upward zones in all, of which more than 6 must be open.
  EXPECT_GT(nonZero, 6);
}

struct JumpCase {
  const char* name;
  float fOld, fNew;
  int nPix, lDir;
  std::vector<float> expected;
};
std::ostream& operator<<(std::ostream& os, const JumpCase& c) { return os << c.name; }

class Jump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jump, OffersTheStepsWithTheFarEndLast) {
  const auto values = JumpValues(GetParam().fOld, GetParam().fNew, GetParam().nPix, GetParam().lDir);
  ASSERT_EQ(values.size(), GetParam().expected.size());
  // The tolerance covers the rounding of repeated additions; the last value is checked exactly
  // below.
  for (size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], GetParam().expected[k], 5e-7) << k;
  // An empty list has no last element to read.
  if (!values.empty()) {
    // The list rises in both directions, so the larger of the two ends comes last even for a
    // decrease.
    EXPECT_EQ(values.back(), std::max(GetParam().fOld, GetParam().fNew));
  }
}

// From 0.2 to 0.25 in 5 pixels the step is 0.01; the fifth value would be 0.24 but is replaced by
// the end, 0.25. From 0.1 to 0.2 in 10 pixels, float rounding yields eleven values instead of ten.
// Equal ends yield an empty list.
INSTANTIATE_TEST_SUITE_P(
    Function, Jump,
    ::testing::Values(JumpCase{"ReachesTheEndExactly", 0.2f, 0.25f, 5, 1, {0.2f, 0.21f, 0.22f, 0.23f, 0.25f}},
                      JumpCase{"RoundingAddsAStep", 0.1f, 0.2f, 10, 1,
                               {0.1f, 0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.2f}},
                      JumpCase{"Decrease", 0.3f, 0.2f, 2, 2, {0.2f, 0.3f}},
                      JumpCase{"NothingToOffer", 0.3f, 0.3f, 4, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a first argument of 1 the position counts down from the full amount: position 3 of 23
// leaves 20 hundredths. At the full end the exact 0.237 is returned, so the 0.007 beyond whole
// hundredths is not lost.
TEST(Function, TransferAmountFromTheScrollPosition) {
  // 0.237 in hundredths: the range 0 ... 23.
  EXPECT_EQ(ChosenTransferAmount(1, 0, 0.237f), 0.237f);
  EXPECT_EQ(ChosenTransferAmount(1, 23, 0.237f), 0.0f);
  EXPECT_FLOAT_EQ(ChosenTransferAmount(1, 3, 0.237f), 0.20f);
  // With 0 the position counts up from nothing, so the full amount is at 23.
  EXPECT_EQ(ChosenTransferAmount(0, 23, 0.237f), 0.237f);
  EXPECT_EQ(ChosenTransferAmount(0, 0, 0.237f), 0.0f);
  EXPECT_FLOAT_EQ(ChosenTransferAmount(0, 5, 0.237f), 0.05f);
}

TEST(Function, HundredthsCountAsTheDialogsShowThem) {
  // 0.29f is stored slightly below 0.29, so cutting off its exact product with 100 would give 28.
  // The allowance for this must stay small: 0.218 still counts as 21, although 22 is nearer.
  EXPECT_EQ(FloorHundredths(0.29f), 29);
  EXPECT_EQ(FloorHundredths(0.734f), 73);
  EXPECT_EQ(FloorHundredths(0.218f), 21);
  EXPECT_EQ(FloorHundredths(1.0f), 100);
  EXPECT_EQ(NearestHundredths(0.1f), 10);
  EXPECT_EQ(NearestHundredths(0.29f), 29);
}

}  // namespace
