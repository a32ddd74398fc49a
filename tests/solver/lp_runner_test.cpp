/*
 * Exercises the LP runner, the warm start of the post-optimality LP and the memory estimate that
 * guards a solve. The runner is tested by handing it an opener that wraps library sessions so that
 * their answers break a constraint, then comparing which engines were opened and which way of
 * solving was used. The warm-start tests carry the final basis of one LP into the next and compare
 * the result with a cold solve, or check a tiny basis entry by entry. The memory tests run a whole
 * session under a small limit and hold its refusal against the estimator's own figures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/generated_problem.h"
#include "solver/lp_runner.h"
#include "solver/simplex.h"
#include "solver/solver_fixtures.h"
#include "solver/postoptimality.h"
#include "solver/solve_memory.h"
#include "solver/solve_session.h"
#include "support/fake_platform.h"

namespace {

// A ranking-like LP of rows + 1 rows: weights that sum to 1 and two errors per row.
LpData RankingLp(int rows) {
  // The fixed seed gives every call with the same row count the same LP, so a case can be
  // repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coefficient(0.0, 1.0);
  const int weights = 6;
  LpData lp;
  // With 200 rows this gives 201 rows and 6 + 400 = 406 columns; the extra row holds the sum of
  // the weights.
  lp.Resize(rows + 1, weights + 2 * rows);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < weights; ++j) lp.Add(i, j, coefficient(random) - 0.5);
    // Row i owns columns 6 + 2i and 7 + 2i. They enter with opposite signs and equal cost, so a
    // miss in either direction costs the same.
    lp.Add(i, weights + 2 * i, 1.0);
    lp.Add(i, weights + 2 * i + 1, -1.0);
    lp.rhs[i] = 0.1 * coefficient(random);
    lp.cost[weights + 2 * i] = lp.cost[weights + 2 * i + 1] = 1.0;
  }
  for (int j = 0; j < weights; ++j) lp.Add(rows, j, 1.0);
  lp.rhs[rows] = 1.0;
  return lp;
}

// A session whose first ways answer wrongly (and its second ways, when asked),
// counting what it was asked.
struct Spoilt {
  int firstWays = 0;
  int secondWays = 0;
  bool secondWrongToo = false;
};

class SpoiltSession : public LpSession {
 public:
  // The inner session is owned, but the counters are only referenced, so the Spoilt object must
  // outlive the session.
  SpoiltSession(std::unique_ptr<LpSession> inner, Spoilt& spoilt) : inner_(std::move(inner)), spoilt_(spoilt) {}
  LpResult Solve(const LpProgress& progress) override {
    ++spoilt_.firstWays;
    return Spoil(inner_->Solve(progress));
  }
  LpResult SolveAnotherWay(const LpProgress& progress) override {
    ++spoilt_.secondWays;
    LpResult r = inner_->SolveAnotherWay(progress);
    // The call is counted whether or not its answer is spoilt, so the test can tell that the
    // second way was tried even when it also fails.
    return spoilt_.secondWrongToo ? Spoil(r) : r;
  }
  void SetRhs(int row, double value) override { inner_->SetRhs(row, value); }
  void SetCost(const std::vector<double>& cost) override { inner_->SetCost(cost); }
  // Reports the wrapped engine, so the wrapper passes for a library session.
  EngineKind Kind() const override { return inner_->Kind(); }

 private:
  static LpResult Spoil(LpResult r) {
    // Column 0 is a weight with coefficient 1 in the last row of RankingLp, so adding 0.5 makes a
    // sum of 1 come out as 1.5. The status stays Optimal, which leaves a check of the solution
    // itself as the means to notice. Results with another status pass through unchanged.
    if (r.status == LpStatus::Optimal) r.x[0] += 0.5;
    return r;
  }
  std::unique_ptr<LpSession> inner_;
  Spoilt& spoilt_;
};

struct RetryCase {
  const char* name;
  int rows;
  EngineKind option;
  bool secondWrongToo;
  LpStatus status;
  // The engine whose answer was kept; Auto is expected when neither way gave one that held.
  EngineKind used;
  std::vector<EngineKind> opened;
};

std::ostream& operator<<(std::ostream& os, const RetryCase& c) { return os << c.name; }

class Retry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retry, AFailedCheckAboveTheTableausSizeGoesToTheLibrarysSecondWayNeverToTheTableau) {
  const RetryCase& c = GetParam();
  FakePlatform fake;
  const LpData lp = RankingLp(c.rows);
  // Ties each case to the size rule: 200 * 406 = 81,200 cells for the large LP, 5 * 16 = 80 for
  // the small one. The 1LL makes the product 64 bits wide.
  ASSERT_EQ(ChooseEngine(lp) == EngineKind::Library, c.rows * 1LL * lp.cols > kTableauCellLimit);
  Spoilt spoilt;
  spoilt.secondWrongToo = c.secondWrongToo;
  std::vector<EngineKind> opened;
  LpRunner runner;
  runner.OpenWith([&](EngineKind engine, const LpData& data, Tableau* tableau) -> std::unique_ptr<LpSession> {
    opened.push_back(engine);
    auto inner = LpRunner::OpenEngine(engine, data, tableau);
    // Only library sessions are spoilt. A fallback to the tableau would therefore show up as an
    // extra entry in opened.
    if (engine == EngineKind::Library) return std::make_unique<SpoiltSession>(std::move(inner), spoilt);
    return inner;
  });
  Tableau tableau;
  const LpRun run = runner.Solve(lp, c.option, {}, &tableau);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.unreliable, c.status != LpStatus::Optimal);
  EXPECT_EQ(run.engine, c.used);
  EXPECT_EQ(opened, c.opened);
  EXPECT_EQ(spoilt.firstWays, 1);
  // One second-way call beside a single opened engine means the retry ran on the session already
  // open.
  EXPECT_EQ(spoilt.secondWays, 1);
  if (run.status == LpStatus::Optimal) {
    EXPECT_TRUE(CheckSolution(lp, runner.Solution()));
    // The reference optimum comes from a fresh session opened outside the runner's opener, so
    // nothing spoils it.
    EXPECT_NEAR(runner.Objective(), OpenLp(lp, EngineKind::Library)->Solve({}).objective, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LpRunner, Retry,
    ::testing::Values(
        RetryCase{"LargeAutoSecondWayHolds", 200, EngineKind::Auto, false, LpStatus::Optimal, EngineKind::Library,
                  {EngineKind::Library}},
        RetryCase{"LargeAutoBothWaysWrong", 200, EngineKind::Auto, true, LpStatus::NoSolution, EngineKind::Auto,
                  {EngineKind::Library}},
        RetryCase{"LibraryAskedForSecondWayHolds", 200, EngineKind::Library, false, LpStatus::Optimal,
                  EngineKind::Library, {EngineKind::Library}},
        // A small LP goes to the tableau first: the library comes second only when it fails.
        RetryCase{"SmallLibraryAskedForSecondWayHolds", 5, EngineKind::Library, false, LpStatus::Optimal,
                  EngineKind::Library, {EngineKind::Library}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first post-optimality LP from the pass's final basis reaches the cold
// solve's optimum, in a fraction of its iterations.
TEST(PostOptimalityStart, WarmFromThePassReachesTheColdOptimumSooner) {
  FakePlatform fake;
  for (bool concave : {false, true}) {
    SCOPED_TRACE(concave ? "concave" : "free");
    Problem problem;
    GenerateProblem(problem, 120, 120, 5);
    const RankingFormulation formulation = FormulationOf(problem, concave);
    const FormedLp passLp = formulation.PassLp({0.01f, false});
    ASSERT_TRUE(passLp.Formed());
    auto pass = OpenLp(passLp.lp, EngineKind::Library);
    const LpResult solved = pass->Solve({});
    ASSERT_EQ(solved.status, LpStatus::Optimal);
    const LpBasis passBasis = pass->FinalBasis();
    // The start is built from one flag per column of the pass, and a basis of another size would
    // be refused.
    ASSERT_EQ(passBasis.basicColumns.size(), static_cast<size_t>(passLp.lp.cols));
    double errors = 0.0;
    // Sums both error columns of each alternative; this total is what the post-optimality LP is
    // formed with.
    for (int k = 0; k < passLp.layout.alternatives; ++k)
      errors += solved.x[passLp.layout.ErrorColumn(k, 1)] + solved.x[passLp.layout.ErrorColumn(k, 0)];
    const FormedLp post = formulation.PostOptimalityLp({0.01f, false}, static_cast<float>(errors), 0.001f);
    ASSERT_TRUE(post.Formed());
    // Recovers the sizes from the LP, which has C + 3n + 1 rows and V + 2n + 2 + C columns. With n
    // = 2, 7 rows and 11 columns give C = 0 and V = 5. C has to be declared before V, which uses
    // it.
    const int n = post.layout.alternatives, C = post.lp.rows - 3 * n - 1, V = post.lp.cols - 2 * n - 2 - C;

    LpRunner runner;
    // The start must be handed over before Solve, which is the call that uses it.
    runner.StartFrom(PostOptimalityStart(passBasis, solved.x, n, V, C, post.layout.firstErrorColumn));
    Tableau tableau;
    const LpRun warm = runner.Solve(post.lp, EngineKind::Library, {}, &tableau);
    const LpResult cold = OpenLp(post.lp, EngineKind::Library)->Solve({});
    ASSERT_EQ(warm.status, LpStatus::Optimal);
    ASSERT_EQ(cold.status, LpStatus::Optimal);
    // The tolerance is relative for objectives above 1 in size and absolute below, so an optimum
    // near zero does not demand an impossible match.
    EXPECT_NEAR(runner.Objective(), cold.objective, 1e-9 * std::max(1.0, std::fabs(cold.objective)));
    // The warm solve must take fewer than a quarter of the cold solve's iterations.
    EXPECT_LT(warm.iterations * 4, cold.iterations);
  }
}

TEST(PostOptimalityStart, PutsTheLargestErrorInTheBasisAndRefusesAPassOfAnotherSize) {
  // Two alternatives, one increment column, errors in columns 1 to 4 (V = 5), no concavity rows.
  LpBasis pass;
  pass.basicColumns = {true, false, false, true, false};
  pass.basicRows = {false, false};
  // The only nonzero error is 0.3 in column 3. Counted from the first error column, 1, that is k =
  // 3 - 1 = 2, so the slack left out of the basis is 7 + 2 = 9.
  const std::vector<double> x = {1.0, 0.0, 0.0, 0.3, 0.0};
  const LpBasis start = PostOptimalityStart(pass, x, 2, 5, 0, 1);
  ASSERT_EQ(start.basicColumns.size(), 5u + 2 * 2 + 2);
  ASSERT_EQ(start.basicRows.size(), 3u * 2 + 1);
  // The pass's statuses; z (5) basic, the error-sum slack (6) and the slacks of
  // the error rows (7 + k) but that of the largest error (k = 2: column 9).
  EXPECT_EQ(start.basicColumns,
            (std::vector<bool>{true, false, false, true, false, true, true, true, true, false, true}));
  // No row is basic in its own right: the seven basic columns 0, 3, 5, 6, 7, 8 and 10 already
  // match the seven rows, as a basis needs.
  EXPECT_EQ(start.basicRows, std::vector<bool>(7, false));
  EXPECT_TRUE(start.primalFeasible);
  // Each call breaks one size: six columns against a basis of five, three alternatives against two
  // rows, then a solution of two values. Each must give an empty start.
  EXPECT_TRUE(PostOptimalityStart(pass, x, 2, 6, 0, 1).Empty());
  EXPECT_TRUE(PostOptimalityStart(pass, x, 3, 5, 0, 1).Empty());
  EXPECT_TRUE(PostOptimalityStart(pass, {1.0, 0.0}, 2, 5, 0, 1).Empty());
}

// A problem beyond the memory it may take is refused before any LP, with the
// number of ranked alternatives that memory would take.
TEST(SolveMemory, AProblemTooLargeIsRefusedAtOnceWithTheSizeThatFits) {
  FakePlatform fake;
  Problem problem;
  GenerateProblem(problem, 3000, 3000, 11);
  const SolveOptions options;
  SolveControl control = PlatformSolveControl();
  // 40 MiB, or 41,943,040 bytes.
  control.memoryAvailable = 40LL << 20;
  // The problem has to pass the ordinary checks first, so that the refusal below comes from memory
  // alone.
  ASSERT_TRUE(CheckSolvable(problem, control));
  const SolveReport report = SolveSession(problem, options, control).Run();
  EXPECT_EQ(report.outcome, SolveOutcome::Failed);
  EXPECT_TRUE(report.passes.empty());
  EXPECT_FALSE(report.model);
  ASSERT_EQ(fake.messages.size(), 1u);
  // Taken from the same problem, options and limit as the run, and before the ranking is resized
  // below, so its text can be compared exactly with the message.
  const SolveMemory memory = EstimateSolveMemory(problem, options, control.memoryAvailable);
  EXPECT_GT(memory.rankedLimit, 0);
  EXPECT_LT(memory.rankedLimit, 3000);
  EXPECT_EQ(fake.messages[0].text, NotEnoughMemoryText(memory));
  EXPECT_NE(fake.messages[0].text.find(std::to_string(memory.rankedLimit) + " ranked alternatives"), std::string::npos);
  // The size it names fits by the same estimate; one more alternative does not.
  problem.ranking.Allocate(memory.rankedLimit);
  EXPECT_TRUE(EstimateSolveMemory(problem, options, control.memoryAvailable).Fits());
  problem.ranking.Allocate(memory.rankedLimit + 1);
  EXPECT_FALSE(EstimateSolveMemory(problem, options, control.memoryAvailable).Fits());
}

TEST(SolveMemory, TheEstimateGrowsWithTheTableausCellsAndTheLibrarysEntries) {
  // The dense tableau: rows times columns; the library: linear in the size.
  EXPECT_GT(EstimateLpMemory(1000, 3000, 40000, EngineKind::Tableau), 2LL * 1000 * 3000 * 8);
  const long long small = EstimateLpMemory(1000, 3000, 40000, EngineKind::Library);
  const long long large = EstimateLpMemory(10000, 30000, 400000, EngineKind::Library);
  // Rows, columns and entries all grow tenfold, so a ratio this close to 10 leaves no room for a
  // fixed overhead in the estimate.
  EXPECT_NEAR(static_cast<double>(large) / small, 10.0, 1e-9);
  EXPECT_LT(large, EstimateLpMemory(10000, 30000, 400000, EngineKind::Tableau) / 100);
}

}  // namespace
