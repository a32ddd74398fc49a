#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solver/lp_runner.h"
#include "solve_support.h"
#include "solver/solver_fixtures.h"
#include "support/fake_platform.h"

namespace {

constexpr const char* kFits = "The function found fits your ranking ";
constexpr const char* kUnreliable = "The problem could not be solved reliably";

// a2 before a4 is easy to reproduce; a0 before a1 before a2 is not, they are evaluated alike.
void FiveAlternatives(SolvableProblem& problem) {
  MakeProblem(problem, {{1, 3}, {1, 3}}, {{5, 5}, {5, 5}, {1, 9}, {9, 1}, {2, 2}});
}
const std::vector<std::vector<int>> kReproducible = {{2}, {4}};
const std::vector<std::vector<int>> kImpossible = {{0}, {1}, {2}};

enum class Fault { None, WrongSolution, NoSolution };

// An engine's session whose answers are spoilt as asked.
class FaultySession : public LpSession {
 public:
  FaultySession(std::unique_ptr<LpSession> inner, Fault fault) : inner_(std::move(inner)), fault_(fault) {}
  LpResult Solve(const LpProgress& progress) override {
    LpResult r = inner_->Solve(progress);
    if (r.status != LpStatus::Optimal) return r;
    if (fault_ == Fault::WrongSolution) r.x[0] += 0.5;
    if (fault_ == Fault::NoSolution) {
      r.status = LpStatus::NoSolution;
      r.x.clear();
    }
    return r;
  }
  void SetRhs(int row, double value) override { inner_->SetRhs(row, value); }
  void SetCost(const std::vector<double>& cost) override { inner_->SetCost(cost); }
  EngineKind Kind() const override { return inner_->Kind(); }

 private:
  std::unique_ptr<LpSession> inner_;
  Fault fault_;
};

struct FallbackCase {
  const char* name;
  EngineKind option;
  Fault tableau;
  Fault library;
  SolveOutcome outcome;
  EngineKind used;  // Auto: no solution taken
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const FallbackCase& c) { return os << c.name; }

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, TakesTheOtherEngineWhenASolutionFailsItsCheck) {
  const FallbackCase& c = GetParam();
  FakePlatform fake;
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, kReproducible);
  problem.engineKind = c.option;
  RunMode mode;
  mode.opener = [&c](EngineKind engine, const LpData& lp, Tableau* tableau) {
    return std::make_unique<FaultySession>(LpRunner::OpenEngine(engine, lp, tableau),
                                           engine == EngineKind::Tableau ? c.tableau : c.library);
  };
  const SolveReport report = SolveAndStore(problem, nullptr, nullptr, mode);
  EXPECT_EQ(report.outcome, c.outcome);
  EXPECT_EQ(problem.modelAccepted, c.outcome == SolveOutcome::Accepted ? 1 : 0);
  EXPECT_EQ(fake.Texts(), c.texts);
  ASSERT_EQ(report.passes.size(), 1u);
  EXPECT_EQ(report.passes[0].solved, c.used != EngineKind::Auto);
  EXPECT_EQ(report.passes[0].engine, c.used);
  // No model: no function was taken from an LP, none chosen.
  EXPECT_EQ(report.hasFunction, c.used != EngineKind::Auto);
  EXPECT_EQ(report.chosen, c.used != EngineKind::Auto);
  if (c.used != EngineKind::Auto) {
    EXPECT_EQ(report.engines, std::vector<EngineKind>{c.used});
  }
}

INSTANTIATE_TEST_SUITE_P(
    LpRunner, Fallback,
    ::testing::Values(
        FallbackCase{"SoundTableau", EngineKind::Auto, Fault::None, Fault::None, SolveOutcome::Accepted,
                     EngineKind::Tableau, {kFits}},
        FallbackCase{"WrongTableauSolution", EngineKind::Auto, Fault::WrongSolution, Fault::None,
                     SolveOutcome::Accepted, EngineKind::Library, {kFits}},
        FallbackCase{"TableauFindsNone", EngineKind::Auto, Fault::NoSolution, Fault::None, SolveOutcome::Accepted,
                     EngineKind::Library, {kFits}},
        FallbackCase{"BothWrong", EngineKind::Auto, Fault::WrongSolution, Fault::WrongSolution, SolveOutcome::Failed,
                     EngineKind::Auto, {kUnreliable}},
        FallbackCase{"OneWrongOneNone", EngineKind::Auto, Fault::WrongSolution, Fault::NoSolution,
                     SolveOutcome::Failed, EngineKind::Auto, {kUnreliable}},
        // Both agree there is none: the pass fails as an LP without solution does, silently.
        FallbackCase{"BothFindNone", EngineKind::Auto, Fault::NoSolution, Fault::NoSolution, SolveOutcome::Failed,
                     EngineKind::Auto, {}},
        // An engine asked for by name has no other to fall back on.
        FallbackCase{"TableauAskedForIsWrong", EngineKind::Tableau, Fault::WrongSolution, Fault::None,
                     SolveOutcome::Failed, EngineKind::Auto, {kUnreliable}},
        FallbackCase{"LibraryAskedFor", EngineKind::Library, Fault::WrongSolution, Fault::None,
                     SolveOutcome::Accepted, EngineKind::Library, {kFits}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LpRunner, AnUnreliablePostOptimalityLpEndsTheRunWithoutAModel) {
  FakePlatform fake;
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, kImpossible);
  // Only the post-optimality LPs (their objective is the largest error alone) go wrong.
  RunMode mode;
  mode.opener = [](EngineKind engine, const LpData& lp, Tableau* tableau) {
    const bool postopt = std::count(lp.cost.begin(), lp.cost.end(), 1.0) == 1;
    return std::make_unique<FaultySession>(LpRunner::OpenEngine(engine, lp, tableau),
                                           postopt ? Fault::WrongSolution : Fault::None);
  };
  const SolveReport report = SolveAndStore(problem, nullptr, nullptr, mode);
  EXPECT_EQ(report.outcome, SolveOutcome::Failed);
  EXPECT_EQ(problem.modelAccepted, 0);
  EXPECT_EQ(fake.Texts(), std::vector<std::string>{kUnreliable});
  EXPECT_EQ(report.passes.size(), 4u);
  ASSERT_EQ(report.postopt.size(), 1u);
  EXPECT_FALSE(report.postopt[0].solved);
}

// Every row of the automatic mode, as the progress display shows it.
TEST(SolveReport, HasARowPerPassAndPerPostOptimalityLp) {
  FakePlatform fake;
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, kImpossible);
  const SolveReport report = SolveAndStore(problem, nullptr, nullptr, {});
  EXPECT_EQ(report.outcome, fake.Texts() == std::vector<std::string>{"No function found!"} ? SolveOutcome::Rejected
                                                                                             : SolveOutcome::Accepted);
  const float thresholds[] = {0.25f, 0.125f, static_cast<float>(1.0 / 12), 0.01f, 0.001f, 0.041f, 0.081f};
  ASSERT_EQ(report.passes.size(), 4u);
  ASSERT_EQ(report.postopt.size(), 3u);
  std::vector<std::string> shown;
  for (const auto& p : fake.progress)
    if (p.rfind("DispKendall", 0) == 0) shown.push_back(p);
  int row = 0;
  for (const auto* rows : {&report.passes, &report.postopt})
    for (size_t k = 0; k < rows->size(); ++k, ++row) {
      const SolveStepReport& r = (*rows)[k];
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(r.number, static_cast<int>(k) + 1);
      EXPECT_EQ(r.threshold, thresholds[row]);
      EXPECT_TRUE(r.solved);
      EXPECT_EQ(r.engine, EngineKind::Tableau);
      EXPECT_GE(r.iterations, 1);
      // The last post-optimality row shows no coefficient.
      EXPECT_EQ(r.hasKendall, row < 6);
      EXPECT_EQ(r.hasObjective, row < 6);
      if (r.hasKendall) {
        char text[32];
        std::snprintf(text, sizeof text, "DispKendall %.3f", r.kendall);
        EXPECT_EQ(shown.at(static_cast<size_t>(row)), text);
      }
    }
  // The passes minimise the sum of errors, which shrinks with the threshold.
  for (size_t k = 1; k < report.passes.size(); ++k) EXPECT_LE(report.passes[k].objective, report.passes[k - 1].objective);
  ASSERT_TRUE(report.chosen);
  float best = -2;
  for (const auto* rows : {&report.passes, &report.postopt})
    for (const auto& r : *rows)
      if (r.hasKendall) best = std::max(best, r.kendall);
  EXPECT_EQ(report.kendall, best);
  EXPECT_TRUE(report.hasThreshold);
  EXPECT_EQ(report.threshold, problem.threshold);
}

TEST(SolveReport, RowsOfTheUserThresholdAndIntensityModesAndOfAStop) {
  struct Row {
    const char* name;
    bool user;
    bool intensities;
    int clickAt;
    SolveOutcome outcome;
    std::vector<float> passes, postopt;  // the thresholds of the rows; for a stop, those it may reach
  };
  const Row rows[] = {
      {"UserThreshold", true, false, 0, SolveOutcome::Rejected, {0.05f}, {0.0f, 0.01f}},
      {"Intensities", false, true, 0, SolveOutcome::Rejected, {-1.0f}, {}},
      {"StopAfterTheFirstPass", false, false, 2, SolveOutcome::Stopped, {0.25f, 0.125f, 1.0f / 12, 0.01f}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FakePlatform fake;
    fake.clickAtPoll = r.clickAt;
    fake.answers = {1};
    SolvableProblem problem;
    FiveAlternatives(problem);
    SetRanking(problem, kImpossible);
    problem.useIntensities = r.intensities;
    CheckSolvable(problem);
    RunMode options;
    options.userThreshold = r.user;
    options.threshold = 0.05f;
    const SolveReport report = SolveAndStore(problem, nullptr, nullptr, options);
    EXPECT_EQ(report.outcome, r.outcome);
    std::vector<float> passes, postopt;
    for (const auto& row : report.passes) passes.push_back(row.threshold);
    for (const auto& row : report.postopt) postopt.push_back(row.threshold);
    if (r.outcome == SolveOutcome::Stopped) {
      // The rows up to the stopped one, which has no solution.
      ASSERT_FALSE(passes.empty());
      EXPECT_TRUE(std::equal(passes.begin(), passes.end(), r.passes.begin()));
      EXPECT_FALSE(report.passes.back().solved);
      EXPECT_TRUE(postopt.empty());
    } else {
      EXPECT_EQ(passes, r.passes);
      EXPECT_EQ(postopt, r.postopt);
    }
    EXPECT_EQ(report.hasThreshold, report.chosen && !r.intensities);
  }
}

// A random problem of 6 to 10 alternatives on 3 criteria.
void SmallRandomProblem(unsigned seed, SolvableProblem& problem) {
  std::mt19937 random(seed);
  RandomProblem(random, problem, 6 + static_cast<int>(seed % 5), 3);
}

// When post-optimality finds the function kept, the error reported is that
// function's sum of errors, within the bound its LP gave the sum.
TEST(SolveReport, TheErrorIsThatOfTheFunctionChosen) {
  int postoptChosen = 0, errorMoved = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    FakePlatform fake;
    SolvableProblem problem;
    SmallRandomProblem(seed, problem);
    const SolveReport report = SolveAndStore(problem, nullptr, nullptr, {});
    if (!report.chosen) continue;
    const SolveStepReport* pass = nullptr;
    float passBest = -2;  // below every coefficient
    for (const auto& p : report.passes) {
      if (p.hasKendall) passBest = std::max(passBest, p.kendall);
      // The passes' thresholds differ: the chosen function's names its pass.
      if (p.hasKendall && p.threshold == report.threshold) pass = &p;
    }
    ASSERT_NE(pass, nullptr) << seed;
    if (report.kendall <= passBest) {
      EXPECT_EQ(report.error, pass->objective) << seed;
      continue;
    }
    ++postoptChosen;
    const float F = pass->objective;
    EXPECT_GE(report.error, F - 1e-5f) << seed;
    EXPECT_LE(report.error, F + 0.081f + 1e-5f) << seed;
    if (report.error > F + 1e-6f) ++errorMoved;
  }
  // The seeds hold runs that show the point.
  EXPECT_GT(postoptChosen, 0);
  EXPECT_GT(errorMoved, 0);
}

}  // namespace

namespace {

// The library keeps one session for the four passes and one for the
// post-optimality LPs, each re-solved from the last basis: every row's
// objective must be the cold optimum of the LP the run showed its watcher.
TEST(SolveReport, WarmReSolvesFindTheColdOptima) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    FakePlatform fake;
    SolvableProblem problem;
    SmallRandomProblem(seed, problem);
    problem.engineKind = EngineKind::Library;
    std::vector<std::pair<std::string, LpData>> lps;
    RunMode options;
    options.lpWatcher = [&lps](const std::string& name, const LpData& lp) { lps.emplace_back(name, lp); };
    const SolveReport report = SolveAndStore(problem, nullptr, nullptr, options);
    auto coldObjective = [&lps](const std::string& name) {
      for (const auto& [n, lp] : lps)
        if (n == name) return OpenLp(lp, EngineKind::Library)->Solve({}).objective;
      return -1.0;
    };
    for (const auto* rows : {&report.passes, &report.postopt})
      for (const auto& r : *rows) {
        if (!r.hasObjective) continue;
        const std::string name = (rows == &report.passes ? "pass" : "postopt") + std::to_string(r.number);
        const double cold = coldObjective(name);
        EXPECT_NEAR(r.objective, cold, 1e-6 * (1 + cold)) << seed << " " << name;
        ++compared;
      }
  }
  EXPECT_GT(compared, 40);
}

}  // namespace
