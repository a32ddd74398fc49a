#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "solver/dense_reference.h"
#include "solver/simplex.h"
#include "solver/solver_fixtures.h"

namespace {

struct LpCase {
  const char* name;
  std::vector<std::vector<float>> a;
  std::vector<float> b;
  std::vector<float> c;
  int result;
  std::vector<float> x;  // expected solution when result is 1
  float objective;
  int pivots;  // -1 when the count is not the point of the case
  int firstPivotRow = -1;  // the row of the first pivot, -1 when it is not the point
};

std::ostream& operator<<(std::ostream& os, const LpCase& c) { return os << c.name; }

const LpCase kCases[] = {
    {"x1BasicThenOnePivot", {{1, 1}}, {1}, {1, 0}, 1, {0, 1}, 0.0f, 1},
    {"FirstPhaseWithoutUnitColumn", {{1, 1}, {1, -1}}, {1, 0}, {-1, 0}, 1, {0.5f, 0.5f}, -0.5f, 2},
    {"ScaledRows", {{2, 2}, {1, -1}}, {2, 0}, {1, 1}, 1, {0.5f, 0.5f}, 1.0f, -1},
    {"OneRowWithCostedUnitColumn", {{1, 1, 0, 0}, {1, -1, 1, -1}}, {1, 0.5f}, {0, 0, 1, 1}, 1, {0.75f, 0.25f, 0, 0},
     0.0f, -1},
    {"ColumnThatLooksUnbounded", {{1, -1, 1}}, {1}, {-1, 0, 0}, 1, {1, 0, 0}, -1.0f, 0},
    {"RedundantRowLeavesArtificialBasic", {{1, 1}, {2, 2}}, {1, 2}, {1, 0}, 0, {}, 0.0f, -1},
    {"AllZeroObjective", {{1, 1}, {1, -1}}, {1, 0}, {0, 0}, 0, {}, 0.0f, 0},
    // Row 1's 1e-12 is rounding, not a coefficient: x1 enters on row 0, and
    // row 1 is left 1e-12 short of its 0, well within the check.
    {"NoPivotOnATinyCoefficient", {{1, 0, 1, 0}, {1e-12f, 0, 0, 1}}, {1, 0}, {-1, 0, 0, 0}, 1, {1, 0, 0, 0}, -1.0f, 1, 0},
    // x1 enters first by the rule, but only row 0's 1e-7 could leave for it:
    // x2, with a sound pivot, goes first. Row 0 keeps x1 at 0 all the same.
    {"ATinyPivotGivesWayToASoundColumn", {{1e-7f, 0, 1, 0}, {1, 2, 0, 1}}, {0, 1}, {-2, -1, 0, 0}, 1, {0, 0.5f, 0, 0},
     -0.5f, -1, 1},
    // Both rows allow x1 = 1; row 0 would divide by 1e-6, row 1 by 1.
    {"OfTwoTyingRowsTheSoundPivot", {{1e-6f, 0, 1, 0}, {1, 0, 0, 1}}, {1e-6f, 1}, {-1, 0, 0, 0}, 1, {1, 0, 0, 0}, -1.0f, 1,
     1},
};

class SmallLp : public ::testing::TestWithParam<LpCase> {};

TEST_P(SmallLp, ReachesItsKnownSolutionInItsPivots) {
  const LpCase& c = GetParam();
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, c.a, c.b, c.c);
  PivotLog log;
  log.Watch(pl, false);
  const int result = pl.Solve(PlatformProgress());
  ASSERT_EQ(result, c.result);
  if (c.pivots >= 0) {
    EXPECT_EQ(static_cast<int>(log.pivots.size()), c.pivots);
  }
  if (c.firstPivotRow >= 0) {
    ASSERT_FALSE(log.pivots.empty());
    EXPECT_EQ(log.pivots[0].row, c.firstPivotRow);
  }
  if (result == 1) {
    const std::vector<float> x = SolutionOf(pl, static_cast<int>(c.c.size()));
    for (size_t j = 0; j < c.x.size(); ++j) EXPECT_FLOAT_EQ(x[j], c.x[j]) << "x" << j + 1;
    EXPECT_FLOAT_EQ(pl.TakeGoalValue(), c.objective);
    EXPECT_EQ(pl.NeededSecondAttempt(), 0);
    // The first phase leaves the problem as it was given: no artificial column, no spare row in use.
    EXPECT_EQ(pl.columnCount, static_cast<int>(c.c.size()));
    EXPECT_EQ(pl.rowCount, static_cast<int>(c.a.size()));
  }
}

TEST_P(SmallLp, PollsAfterEverySecondPivotAndCountsIterationsInTheFirstPhaseOnly) {
  const LpCase& c = GetParam();
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, c.a, c.b, c.c);
  PivotLog log;
  log.Watch(pl, false);
  pl.Solve(PlatformProgress());
  const int total = static_cast<int>(log.pivots.size());
  ASSERT_GE(fake.polls, 1);
  EXPECT_TRUE(fake.pollOneMessage[0]);
  for (size_t k = 1; k < fake.pollOneMessage.size(); ++k) EXPECT_FALSE(fake.pollOneMessage[k]);
  EXPECT_EQ(fake.polls, 1 + total / 2);
  int firstPhase = 0;
  for (const auto& p : log.pivots) firstPhase += p.firstPhase;
  std::vector<std::string> expected;
  for (int i = 1; i <= 1 + firstPhase; ++i) expected.push_back("DispIter " + std::to_string(i));
  EXPECT_EQ(fake.progress, expected);
}

INSTANTIATE_TEST_SUITE_P(Simplex, SmallLp, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simplex, AStopRequestIsCountedOverBothPhases) {
  // One pivot in each phase: the poll after the second pivot comes from the second phase.
  FakePlatform fake;
  Tableau pl;
  // Row 0 has no unit column; x3 is a cost-free unit column of row 1.
  LoadLp(pl, {{1, 2, 0}, {1, 0, 1}}, {1, 1}, {-1, 0, 0});
  PivotLog log;
  log.Watch(pl, false);
  ASSERT_EQ(pl.Solve(PlatformProgress()), 1);
  int firstPhase = 0;
  for (const auto& p : log.pivots) firstPhase += p.firstPhase;
  ASSERT_EQ(firstPhase, 1);
  ASSERT_EQ(log.pivots.size(), 2u);
  EXPECT_EQ(fake.polls, 2);
}

struct StopCase {
  const char* name;
  int clickAtPoll;
  int clicks;
  std::vector<int> answers;
  int result;
  int questions;
};

class StopRequest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRequest, AsksForEveryClickAndStopsOnYes) {
  const StopCase& s = GetParam();
  FakePlatform fake;
  fake.clickAtPoll = s.clickAtPoll;
  fake.clicksAtPoll = s.clicks;
  fake.answers.assign(s.answers.begin(), s.answers.end());
  int owner = 0;
  Tableau pl;
  // At least two pivots: a stop request can arrive at the first poll or after the second pivot.
  LoadLp(pl, {{1, 1, 0}, {1, -1, 0}, {0, 1, 1}}, {1, 0, 2}, {-1, 0, 0});
  EXPECT_EQ(pl.Solve(PlatformProgress(&owner)), s.result);
  ASSERT_EQ(static_cast<int>(fake.messages.size()), s.questions);
  for (const auto& m : fake.messages) {
    EXPECT_EQ(m.text, "Stop calculation?");
    EXPECT_EQ(m.kind, kor::MessageKind::Question);
    EXPECT_EQ(m.owner, &owner);
  }
}

INSTANTIATE_TEST_SUITE_P(Simplex, StopRequest,
                         ::testing::Values(StopCase{"YesAtTheFirstPoll", 1, 1, {1}, -1, 1},
                                           StopCase{"NoGoesOn", 1, 1, {0}, 1, 1},
                                           StopCase{"FirstPollSeesOneClickOnly", 1, 3, {0, 0, 0}, 1, 1},
                                           StopCase{"YesAfterTheSecondPivot", 2, 1, {1}, -1, 1},
                                           StopCase{"EveryClickAsksAndOneYesStops", 2, 2, {0, 1}, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Simplex, UnitColumnNeedsExactlyOneAndZeros) {
  struct Row {
    float almostOne;
    int column;
  };
  for (Row r : {Row{1.0f, 0}, Row{0.99999994f, -1}, Row{1.0000001f, -1}}) {
    Tableau pl;
    LoadLp(pl, {{r.almostOne, 2}, {0, 1}}, {1, 1}, {1, 0});
    EXPECT_EQ(pl.CheckVector(0), r.column) << r.almostOne;
    // Column 1 carries a 2 in row 0: no unit column of row 1.
    EXPECT_EQ(pl.CheckVector(1), -1);
  }
}

// Beale's example: the greatest index-row entry with the lowest row among equal
// ratios comes back to its starting basis after six degenerate pivots.
const std::vector<std::vector<float>> kBealeA = {
    {1, 0, 0, 0.25f, -8, -1, 9}, {0, 1, 0, 0.5f, -12, -0.5f, 3}, {0, 0, 1, 0, 0, 1, 0}};
const std::vector<float> kBealeB = {0, 0, 1};
const std::vector<float> kBealeC = {0, 0, 0, -0.75f, 20, -0.5f, 6};

TEST(Simplex, ACycleOfDegeneratePivotsIsBrokenOnceItsBasisComesBack) {
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, kBealeA, kBealeB, kBealeC);
  std::vector<int> breaking;
  pl.PivotHook = [&breaking](Tableau& p) {
    breaking.push_back(p.BreakingCycle());
    p.TRTransformAll();
  };
  ASSERT_EQ(pl.Solve(PlatformProgress()), 1);
  EXPECT_FLOAT_EQ(pl.TakeGoalValue(), -1.25f);
  const std::vector<float> x = SolutionOf(pl, 7);
  EXPECT_FLOAT_EQ(x[0], 0.75f);
  EXPECT_FLOAT_EQ(x[3], 1.0f);
  EXPECT_FLOAT_EQ(x[5], 1.0f);
  // The first six pivots are the cycle itself, made as the rule makes them.
  ASSERT_GT(breaking.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(breaking[k], 0) << k;
  EXPECT_EQ(breaking[6], 1);
}

TEST(Simplex, AllZeroObjectiveMakesNoPivot) {
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, {{1, 1}, {1, -1}}, {1, 0}, {0, 0});
  const std::vector<float> before(pl.X.Ar[0].elements, pl.X.Ar[0].elements + 2);
  EXPECT_EQ(pl.Solve(PlatformProgress()), 0);
  EXPECT_EQ(pl.PivotCount(), 0);
  EXPECT_EQ(std::vector<float>(pl.X.Ar[0].elements, pl.X.Ar[0].elements + 2), before);
}

// Both pivots on one LP: everything they store must be the same bits.
void ExpectSameSolve(const std::vector<std::vector<float>>& a, const std::vector<float>& b,
                     const std::vector<float>& c, const std::string& label) {
  FakePlatform fake;
  // A cycling LP is stopped the same way under both pivots.
  fake.clickAtPoll = 5000;
  fake.defaultAnswer = 1;
  Tableau skipping, dense;
  LoadLp(skipping, a, b, c);
  LoadLp(dense, a, b, c);
  PivotLog skipLog, denseLog;
  skipLog.Watch(skipping, false);
  denseLog.Watch(dense, true);
  const int r1 = skipping.Solve(PlatformProgress());
  const int r2 = dense.Solve(PlatformProgress());
  ASSERT_EQ(r1, r2) << label;
  ASSERT_EQ(skipLog.pivots.size(), denseLog.pivots.size()) << label;
  for (size_t k = 0; k < skipLog.pivots.size(); ++k) {
    ASSERT_EQ(skipLog.pivots[k].row, denseLog.pivots[k].row) << label << " pivot " << k;
    ASSERT_EQ(skipLog.pivots[k].column, denseLog.pivots[k].column) << label << " pivot " << k;
    ASSERT_EQ(skipLog.pivots[k].tableau, denseLog.pivots[k].tableau) << label << " tableau after pivot " << k;
  }
  EXPECT_EQ(Snapshot(skipping), Snapshot(dense)) << label;
  EXPECT_EQ(skipping.TakeGoalValue(), dense.TakeGoalValue()) << label;
}

TEST(SkippingPivot, MatchesTheDenseReferenceOnTheSmallLps) {
  for (const LpCase& c : kCases) ExpectSameSolve(c.a, c.b, c.c, c.name);
  ExpectSameSolve(kBealeA, kBealeB, kBealeC, "Beale");
}

TEST(SkippingPivot, MatchesTheDenseReferenceOnRandomLps) {
  std::mt19937 random(20261220);
  int solved = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<std::vector<float>> a;
    std::vector<float> b, c;
    RandomLp(random, a, b, c);
    ExpectSameSolve(a, b, c, "random LP " + std::to_string(round));
    if (HasFailure()) return;
    FakePlatform fake;
    Tableau pl;
    LoadLp(pl, a, b, c);
    // A random LP need not have a solution; what matters here is that both pivots do the same.
    if (pl.Solve(PlatformProgress()) == 1) ++solved;
  }
  // The generator must give the comparison real work, not only failed first phases.
  EXPECT_GT(solved, 100);
}

}  // namespace

namespace {

TEST(Simplex, ASolutionIsCheckedAgainstTheLpAsGiven) {
  FakePlatform fake;
  Tableau pl;
  // x1 + x2 = 1, x1 - x2 + x3 = 0.5.
  LoadLp(pl, {{1, 1, 0}, {1, -1, 1}}, {1, 0.5f}, {0, 0, 1});
  ASSERT_EQ(pl.Solve(PlatformProgress()), 1);
  struct Row {
    std::vector<double> x;
    bool holds;
  };
  const Row rows[] = {
      {{0.75, 0.25, 0}, true},
      {{0.75 + 1e-12, 0.25, 0}, true},
      {{0.75 + 1e-6, 0.25, 0}, false},
      {{1.25, -0.25, 0}, false},  // both rows hold, but x2 < 0
      {{0.5, 0.5, 0.5}, true},
      {{0.5, 0.5}, false},  // a value missing
  };
  for (const Row& r : rows) EXPECT_EQ(pl.SatisfiesGivenLp(r.x), r.holds) << r.x[0] << " " << r.x[1];
  // The solution found is one that holds.
  EXPECT_TRUE(pl.SatisfiesGivenLp(pl.Solution(3)));
}

}  // namespace

namespace {

TEST(Simplex, ASolutionThatFailsItsCheckIsSolvedAgainCarefully) {
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, {{1, 1}, {1, -1}}, {1, 0}, {-1, 0});
  // The first attempt's pivots are spoilt: its solution no longer solves the LP.
  pl.PivotHook = [](Tableau& p) {
    p.TRTransformAll();
    if (!p.NeededSecondAttempt()) p.RightV[p.CenR] += 1.0;
  };
  ASSERT_EQ(pl.Solve(PlatformProgress()), 1);
  EXPECT_EQ(pl.NeededSecondAttempt(), 1);
  const std::vector<float> x = SolutionOf(pl, 2);
  EXPECT_FLOAT_EQ(x[0], 0.5f);
  EXPECT_FLOAT_EQ(x[1], 0.5f);
  EXPECT_FLOAT_EQ(pl.TakeGoalValue(), -0.5f);
}

TEST(Simplex, APivotSequenceThatNeverEndsIsCutOffByTheCap) {
  FakePlatform fake;
  Tableau pl;
  LoadLp(pl, {{1, 1, 0}, {1, -1, 0}, {0, 1, 1}}, {1, 0, 2}, {-1, 0, 0});
  // Pivots that change nothing: the same pivot is chosen again and again.
  pl.PivotHook = [](Tableau&) {};
  EXPECT_EQ(pl.Solve(PlatformProgress()), 0);
  EXPECT_EQ(pl.NeededSecondAttempt(), 1);
  // Each of the two attempts stops at its cap, far below any endless count.
  EXPECT_GT(pl.PivotCount(), 2);
  EXPECT_LT(pl.PivotCount(), 2 * (1000 + 20 * (4 + 6)) + 1);
}

}  // namespace
