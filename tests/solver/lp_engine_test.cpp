/*
 * Runs the two LP engines through one session interface and holds their answers to independent
 * evidence: optima known by hand, the other engine's objective, or a cold solve of the same data.
 * Dense turns small written-out matrices into an LpData, and RankingLikeLp draws larger feasible
 * ones from a seed. Rows are equalities, variables are non-negative and the cost is minimised. A
 * FakePlatform is set up before solving: it scripts the stop request and its answer, and records
 * the polls, messages and progress that PlatformProgress causes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "solver/lp_engine.h"
#include "solver/solver_fixtures.h"
#include "support/fake_platform.h"

namespace {

// The column count comes from c, so each row of a needs at least that many entries and b one per
// row. Zeros are left out, so the LP lists only real entries.
LpData Dense(const std::vector<std::vector<double>>& a, const std::vector<double>& b, const std::vector<double>& c) {
  LpData lp;
  lp.Resize(static_cast<int>(a.size()), static_cast<int>(c.size()));
  for (int i = 0; i < lp.rows; ++i) {
    for (int j = 0; j < lp.cols; ++j)
      if (a[i][j] != 0.0) lp.Add(i, j, a[i][j]);
    lp.rhs[i] = b[i];
  }
  lp.cost = c;
  return lp;
}

const EngineKind kEngines[] = {EngineKind::Tableau, EngineKind::Library};

std::string NameOf(EngineKind kind) { return EngineName(kind); }

struct KnownLp {
  const char* name;
  LpData lp;
  LpStatus status;
  double objective;
  std::vector<double> x;  // empty when the optimum is not unique
};

// The optima can be checked by hand. NoUnitColumn: x0 + x1 = 1 and x0 = x1 give 0.5 each, so cost
// -1 on x0 makes -0.5. ThreeRowsOfErrors: the targets 0.7 and 0.6 add up to 1.3 while x0 + x1 must
// be 1, so the errors total at least 0.3.
std::vector<KnownLp> KnownLps() {
  return {
      {"OneRowTwoUnitColumns", Dense({{1, 1}}, {1}, {1, 0}), LpStatus::Optimal, 0.0, {0, 1}},
      {"NoUnitColumn", Dense({{1, 1}, {1, -1}}, {1, 0}, {-1, 0}), LpStatus::Optimal, -0.5, {0.5, 0.5}},
      {"ScaledRow", Dense({{2, 2}, {1, -1}}, {2, 0}, {1, 1}), LpStatus::Optimal, 1.0, {0.5, 0.5}},
      {"CostedSurplus", Dense({{1, 1, 0, 0}, {1, -1, 1, -1}}, {1, 0.5}, {0, 0, 1, 1}), LpStatus::Optimal, 0.0, {}},
      {"ThreeRowsOfErrors",
       Dense({{1, 0, 1, -1, 0, 0}, {0, 1, 0, 0, 1, -1}, {1, 1, 0, 0, 0, 0}}, {0.7, 0.6, 1}, {0, 0, 1, 1, 1, 1}),
       LpStatus::Optimal, 0.3, {}},
      {"Infeasible", Dense({{1, 1}, {1, 1}}, {1, 2}, {1, 1}), LpStatus::NoSolution, 0.0, {}},
  };
}

TEST(engineKind, SolvesSmallLpsOfKnownOptimum) {
  for (EngineKind kind : kEngines)
    for (const KnownLp& c : KnownLps()) {
      SCOPED_TRACE(NameOf(kind) + " " + c.name);
      FakePlatform fake;
      auto session = OpenLp(c.lp, kind);
      ASSERT_TRUE(session);
      EXPECT_EQ(session->Kind(), kind);
      const LpResult r = session->Solve(PlatformProgress());
      ASSERT_EQ(r.status, c.status);
      // An infeasible case ends here: its objective and x are fillers, and progress is not checked
      // for it either.
      if (r.status != LpStatus::Optimal) continue;
      EXPECT_NEAR(r.objective, c.objective, 1e-7);
      EXPECT_TRUE(CheckSolution(c.lp, r.x));
      // The bound is the expected vector's size, so a case with an empty x compares no entries and
      // relies on CheckSolution and the objective.
      for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(r.x[j], c.x[j], 1e-7) << "x" << j;
      // Progress shows at least the first iteration, and the stop request is polled.
      ASSERT_FALSE(fake.progress.empty());
      EXPECT_EQ(fake.progress.front(), "DispIter 1");
      EXPECT_GE(fake.polls, 1);
    }
}

// A feasible LP that takes both engines a good many iterations: ranking-like
// rows with error columns, right-hand sides drawn at random.
LpData RankingLikeLp(unsigned seed, int rows) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(0.0, 1.0);
  const int weights = 6;
  LpData lp;
  // Columns are the 6 weights, then a plus and a minus error for each row: row 3 owns columns 12
  // and 13. With 40 rows this makes 41 rows and 86 columns.
  lp.Resize(rows + 1, weights + 2 * rows);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < weights; ++j) lp.Add(i, j, coefficient(random) - 0.5);
    lp.Add(i, weights + 2 * i, 1.0);
    lp.Add(i, weights + 2 * i + 1, -1.0);
    lp.rhs[i] = 0.1 * coefficient(random);
    lp.cost[weights + 2 * i] = lp.cost[weights + 2 * i + 1] = 1.0;
  }
  // The last row makes the weights sum to 1. It has no error columns, but the LP stays feasible:
  // take weights with that sum, and each other row's error pair absorbs its gap, whichever its
  // sign.
  for (int j = 0; j < weights; ++j) lp.Add(rows, j, 1.0);
  lp.rhs[rows] = 1.0;
  return lp;
}

TEST(engineKind, AStopRequestConfirmedEndsTheSolve) {
  for (EngineKind kind : kEngines)
    for (int clickAt : {1, 2}) {
      SCOPED_TRACE(NameOf(kind) + " click at poll " + std::to_string(clickAt));
      FakePlatform fake;
      fake.clickAtPoll = clickAt;
      fake.answers = {1};
      const LpData lp = RankingLikeLp(3, 40);
      auto session = OpenLp(lp, kind);
      EXPECT_EQ(session->Solve(PlatformProgress()).status, LpStatus::Stopped);
      EXPECT_EQ(fake.Texts(), std::vector<std::string>{"Stop calculation?"});
    }
}

TEST(engineKind, AStopRequestAnsweredNoLetsTheSolveGoOn) {
  for (EngineKind kind : kEngines) {
    FakePlatform fake;
    // No answer is queued, so the fake's default reply has to count as No. The single expected
    // text also shows that the question is not repeated after it.
    fake.clickAtPoll = 2;
    const LpData lp = RankingLikeLp(3, 40);
    EXPECT_EQ(OpenLp(lp, kind)->Solve(PlatformProgress()).status, LpStatus::Optimal) << NameOf(kind);
    EXPECT_EQ(fake.Texts(), std::vector<std::string>{"Stop calculation?"});
  }
}

// The engines report through their progress callbacks alone: with none they
// poll nobody and show nothing, whatever the installed platform would say.
TEST(engineKind, EnginesReportByCallbackOnly) {
  for (EngineKind kind : kEngines) {
    SCOPED_TRACE(NameOf(kind));
    FakePlatform fake;
    // The fake is primed to click and confirm at once, so an engine that consulted the platform
    // would end as Stopped instead of Optimal.
    fake.clickAtPoll = 1;
    fake.answers = {1};
    const LpData lp = RankingLikeLp(3, 40);
    EXPECT_EQ(OpenLp(lp, kind)->Solve({}).status, LpStatus::Optimal);
    EXPECT_EQ(fake.polls, 0);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.progress.empty());

    std::vector<int> shown;
    std::vector<bool> polls;
    LpProgress progress;
    progress.iterated = [&shown](int iteration) { shown.push_back(iteration); };
    progress.stop = [&polls](bool first) {
      polls.push_back(first);
      return polls.size() == 2;  // the second poll, after the first iterations, asks to stop
    };
    EXPECT_EQ(OpenLp(lp, kind)->Solve(progress).status, LpStatus::Stopped);
    // Exactly two polls also means that the engine does not ask again once the callback has
    // returned true.
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_TRUE(polls[0]);
    EXPECT_FALSE(polls[1]);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1);
    EXPECT_EQ(fake.polls, 0);
    EXPECT_TRUE(fake.messages.empty());
  }
}

// Each step changes the LP and solves it again in the same session; a fresh
// session on the changed LP must find the same optimum.
TEST(engineKind, ReSolvesAfterNewRightHandSidesAndCostsMatchColdSolves) {
  for (EngineKind kind : kEngines)
    for (unsigned seed : {1u, 2u, 5u}) {
      SCOPED_TRACE(NameOf(kind) + " seed " + std::to_string(seed));
      FakePlatform fake;
      // This copy must receive the same changes as the warm session, since the cold solve and
      // CheckSolution both read it.
      LpData lp = RankingLikeLp(seed, 30);
      auto warm = OpenLp(lp, kind);
      ASSERT_EQ(warm->Solve(PlatformProgress()).status, LpStatus::Optimal);
      for (int step = 0; step < 4; ++step) {
        if (step == 2) {
          for (int j = 0; j < 6; ++j) lp.cost[j] = 0.01 * (j + 1);
          warm->SetCost(lp.cost);
        } else {
          // Steps 0, 1 and 3 scale the right-hand sides by 0.5, 0.75 and 1.25, cumulatively; step
          // 2 changes costs instead. The last row is left out so that the weights still sum to 1.
          for (int i = 0; i < lp.rows - 1; ++i) lp.rhs[i] *= 0.5 + 0.25 * step;
          for (int i = 0; i < lp.rows - 1; ++i) warm->SetRhs(i, lp.rhs[i]);
        }
        const LpResult again = warm->Solve(PlatformProgress());
        const LpResult cold = OpenLp(lp, kind)->Solve(PlatformProgress());
        ASSERT_EQ(again.status, LpStatus::Optimal) << "step " << step;
        ASSERT_EQ(cold.status, LpStatus::Optimal) << "step " << step;
        // The tolerance is relative with a floor: 1e-6 at objective 0, 1e-5 at 9. Costs and
        // variables are non-negative, so the factor stays positive.
        EXPECT_NEAR(again.objective, cold.objective, 1e-6 * (1 + cold.objective)) << "step " << step;
        EXPECT_TRUE(CheckSolution(lp, again.x)) << "step " << step;
      }
    }
}

TEST(engineKind, BothEnginesAgreeOnRandomRankingLps) {
  for (unsigned seed = 10; seed < 30; ++seed) {
    FakePlatform fake;
    // Seeds 10 to 29 give each size from 5 to 24 once: seed 10 makes 15 rows, seed 20 makes 5.
    const LpData lp = RankingLikeLp(seed, 5 + static_cast<int>(seed % 20));
    const LpResult tableau = OpenLp(lp, EngineKind::Tableau)->Solve(PlatformProgress());
    const LpResult library = OpenLp(lp, EngineKind::Library)->Solve(PlatformProgress());
    ASSERT_EQ(tableau.status, LpStatus::Optimal) << seed;
    ASSERT_EQ(library.status, LpStatus::Optimal) << seed;
    EXPECT_NEAR(tableau.objective, library.objective, 1e-5 * (1 + library.objective)) << seed;
  }
}

TEST(engineKind, AutoTakesTheTableauForSmallLpsAndTheLibraryForLargeOnes) {
  EXPECT_EQ(ChooseEngine(RankingLikeLp(1, 5)), EngineKind::Tableau);
  EXPECT_EQ(OpenLp(RankingLikeLp(1, 5), EngineKind::Auto)->Kind(), EngineKind::Tableau);
  EXPECT_EQ(OpenLp(RankingLikeLp(1, 400), EngineKind::Auto)->Kind(), EngineKind::Library);
}

TEST(CheckSolution, JudgesEveryRowAndEverySign) {
  // The rows read x0 + x1 = 1 and 2 x1 - x2 = 0. The point (1.001, -0.001, -0.002) meets both
  // exactly, so only the sign check can reject it.
  const LpData lp = Dense({{1, 1, 0}, {0, 2, -1}}, {1, 0}, {0, 0, 1});
  struct Row {
    std::vector<double> x;
    bool ok;
  };
  const Row rows[] = {
      {{0.5, 0.5, 1.0}, true},
      {{0.5, 0.5, 1.0 + 5e-7}, true},   // within the tolerance
      {{0.5, 0.5, 1.01}, false},        // row 1 off
      {{0.9, 0.5, 1.0}, false},         // row 0 off
      {{1.0, 0.0, 0.0}, true},
      {{1.0 + 1e-3, -1e-3, -2e-3}, false},  // negative beyond the tolerance
      {{0.5, 0.5}, false},              // too short
  };
  for (const Row& r : rows) EXPECT_EQ(CheckSolution(lp, r.x), r.ok) << ::testing::PrintToString(r.x);
}

}  // namespace
