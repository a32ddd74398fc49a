// The fitting models: weight ranges and the necessary and possible preference,
// on small problems whose answers are known and on random ones solved by both engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "analysis/compatible_models.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/ranking_lp.h"
#include "analysis_fixtures.h"
#include "fake_platform.h"

namespace {

// Puts the least-error model of problem's LP in as its model and returns the snapshot.
AnalysisControl WithMargin(double margin, EngineKind engine = EngineKind::Library) {
  AnalysisControl control;
  control.margin = margin;
  control.engine = engine;
  return control;
}

struct RangeCase {
  const char* name;
  std::vector<std::vector<float>> alternatives;  // two gain criteria with two breakpoints
  std::vector<std::vector<int>> classes;
  float threshold;
  double margin;
  std::vector<std::pair<double, double>> ranges;
};

// a = (10, 0) has the utility w1, b = (0, 10) the utility w2 = 1 - w1.
const RangeCase kRangeCases[] = {
    // a = b holds for w1 = 0.5 alone: the ranges collapse to the one optimum.
    {"unique_optimum", {{10, 0}, {0, 10}}, {{0, 1}}, 0.1f, 0.0, {{0.5, 0.5}, {0.5, 0.5}}},
    // Within a sum of errors of 0.1, |w1 - w2| <= 0.1.
    {"margin_widens", {{10, 0}, {0, 10}}, {{0, 1}}, 0.1f, 0.1, {{0.45, 0.55}, {0.45, 0.55}}},
    // a > b by at least 0.1: w1 - w2 >= 0.1.
    {"preference", {{10, 0}, {0, 10}}, {{0}, {1}}, 0.1f, 0.0, {{0.55, 1.0}, {0.0, 0.45}}},
    // c = (5, 5) has utility 0.5 whatever the weights: a > c > b asks w1 >= 0.6.
    {"through_a_middle", {{10, 0}, {0, 10}, {5, 5}}, {{0}, {2}, {1}}, 0.1f, 0.0, {{0.6, 1.0}, {0.0, 0.4}}},
};

class WeightRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(WeightRangeTest, RangesAreThoseOfTheFittingModels) {
  FakePlatform platform;
  SolvableProblem problem;
  const RangeCase& c = GetParam();
  MakeProblem(problem, {{1, 2}, {1, 2}}, c.alternatives);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = c.threshold;
  SetRanking(problem, c.classes);
  const AnalysisProblem snapshot = WithBestModel(problem);
  const WeightReport report = FindWeightRanges(snapshot, WithMargin(c.margin));
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  ASSERT_EQ(report.ranges.size(), c.ranges.size());
  for (size_t i = 0; i < c.ranges.size(); ++i) {
    EXPECT_NEAR(report.ranges[i].min, c.ranges[i].first, 1e-6) << i;
    EXPECT_NEAR(report.ranges[i].max, c.ranges[i].second, 1e-6) << i;
    EXPECT_LE(report.ranges[i].min, report.ranges[i].current + 1e-9) << i;
    EXPECT_GE(report.ranges[i].max, report.ranges[i].current - 1e-9) << i;
  }
  // The average of the models at the ends fits too: its weights lie in the ranges and add up to 1.
  double total = 0;
  for (size_t i = 0; i < c.ranges.size(); ++i) {
    const double w = report.average[i];
    total += w;
    EXPECT_GE(w, report.ranges[i].min - 1e-9);
    EXPECT_LE(w, report.ranges[i].max + 1e-9);
  }
  EXPECT_NEAR(total, 1.0, 1e-9);
  EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WeightRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeightRanges, ACurrentModelBeyondTheMarginIsNotAmongTheCompatibleOnes) {
  SolvableProblem problem;
  MakeProblem(problem, {{1, 2}, {1, 2}}, {{10, 0}, {0, 10}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  SetRanking(problem, {{0, 1}});
  // w1 = 0.8 breaks a = b by 0.6; only w1 = 0.5 keeps it, and the ranges say
  // so, with the current model's own sum of errors beside them.
  const AnalysisProblem snapshot = WithModel(problem, {0.8, 0.2});
  const WeightReport report = FindWeightRanges(snapshot, WithMargin(0.0));
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  EXPECT_NEAR(report.optimum, 0.0, 1e-9);
  EXPECT_NEAR(report.bound, 0.0, 1e-6);
  EXPECT_NEAR(report.compatible.currentError, 0.6, 1e-6);
  EXPECT_FALSE(report.compatible.currentInside);
  EXPECT_NEAR(report.ranges[0].min, 0.5, 1e-6);
  EXPECT_NEAR(report.ranges[0].max, 0.5, 1e-6);
  EXPECT_NEAR(report.ranges[0].current, 0.8, 1e-6);
}

struct InsideCase {
  const char* name;
  std::vector<double> model;  // increments of a (10, 0) and b (0, 10) ranked a = b; with concavity, one criterion of three breakpoints
  bool concave;
  double margin;
  bool inside;
};

std::ostream& operator<<(std::ostream& os, const InsideCase& c) { return os << c.name; }

// Whether the model at hand is one of the compatible models: within the
// bound, its weights adding up to 1, concave when the options ask for it.
const InsideCase kInsideCases[] = {
    {"the_least_error_model", {0.5, 0.5}, false, 0.0, true},
    {"within_the_margin", {0.8, 0.2}, false, 0.7, true},
    {"beyond_the_margin", {0.8, 0.2}, false, 0.5, false},
    // Both utilities 0.4 tie a = b with no error, yet the weights add up to 0.8.
    {"weights_short_of_one", {0.4, 0.4}, false, 0.0, false},
    // The first criterion's increments 0.1 then 0.4 rise: no concave model.
    {"not_concave", {0.1, 0.4, 0.5}, true, 1.0, false},
    {"concave", {0.4, 0.1, 0.5}, true, 1.0, true},
};

class CurrentInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(CurrentInsideTest, SaysWhetherTheModelIsOneOfTheCompatibleModels) {
  const InsideCase& c = GetParam();
  FakePlatform platform;
  SolvableProblem problem;
  if (c.concave)
    MakeProblem(problem, {{1, 3}, {1, 2}}, {{10, 0}, {0, 10}});
  else
    MakeProblem(problem, {{1, 2}, {1, 2}}, {{10, 0}, {0, 10}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.concaveFunctions = c.concave;
  SetRanking(problem, {{0, 1}});
  const AnalysisProblem snapshot = WithModel(problem, c.model);
  const AnalysisControl control = WithMargin(c.margin);
  CompatibleModels set(snapshot, control);
  ASSERT_TRUE(set.Open());
  EXPECT_EQ(set.Summary().currentInside, c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrentInsideTest, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The laws of the answers, on the library engine's answers.
void ExpectPreferenceLaws(const AnalysisProblem& snapshot, const PreferenceReport& prefs, bool exactFit) {
  const int n = prefs.alternatives;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (prefs.Necessary(a, b)) {
        EXPECT_TRUE(prefs.Possible(a, b)) << a << " " << b;
      }
      // Of two alternatives one is always possibly as good as the other.
      EXPECT_TRUE(prefs.Possible(a, b) || prefs.Possible(b, a)) << a << " " << b;
    }
  if (!exactFit) return;
  // Reproduced exactly with no room: every reference pair holds in every fitting model.
  std::vector<int> position(snapshot.alternatives.size());
  for (int k = 0; k < n; ++k)
    for (size_t e = 0; e < snapshot.entries.size(); ++e)
      if (snapshot.entries[e].alternative == snapshot.alternatives[k].alternative) position[e] = k;
  for (size_t i = 0; i < snapshot.entries.size(); ++i)
    for (size_t j = i + 1; j < snapshot.entries.size(); ++j) {
      const int a = position[i], b = position[j];
      EXPECT_TRUE(prefs.Necessary(a, b)) << i << " " << j;
      if (snapshot.entryClass[i] == snapshot.entryClass[j]) {
        EXPECT_TRUE(prefs.Necessary(b, a)) << i << " " << j;
      } else {
        EXPECT_FALSE(prefs.Possible(b, a)) << i << " " << j;
      }
    }
}

TEST(FittingModels, RandomProblemsAgreeBetweenTheEnginesAndKeepTheirLaws) {
  FakePlatform platform;
  std::mt19937 random(20261220);
  int exactFits = 0;
  const int rounds = 40;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    SolvableProblem problem;
    RandomProblem(random, problem);
    if (round % 2)
      RandomRanking(random, problem);
    else
      HiddenModelRanking(random, problem);
    const AnalysisProblem snapshot = WithBestModel(problem);
    const double margin = round % 3 == 0 ? 0.0 : 0.05;
    const WeightReport library = FindWeightRanges(snapshot, WithMargin(margin));
    ASSERT_EQ(library.status, AnalysisStatus::Done);
    for (const WeightRange& r : library.ranges) {
      EXPECT_LE(r.min, r.current + 1e-7);
      EXPECT_GE(r.max, r.current - 1e-7);
    }
    const PreferenceReport prefs = FindPreferences(snapshot, WithMargin(margin));
    ASSERT_EQ(prefs.status, AnalysisStatus::Done);
    const bool exactFit = library.optimum < 1e-9 && margin == 0.0;
    exactFits += exactFit;
    ExpectPreferenceLaws(snapshot, prefs, exactFit);

    const WeightReport tableau = FindWeightRanges(snapshot, WithMargin(margin, EngineKind::Tableau));
    const PreferenceReport prefsTableau = FindPreferences(snapshot, WithMargin(margin, EngineKind::Tableau));
    ASSERT_EQ(tableau.status, AnalysisStatus::Done);
    ASSERT_EQ(prefsTableau.status, AnalysisStatus::Done);
    EXPECT_NEAR(library.optimum, tableau.optimum, 1e-6);
    for (size_t i = 0; i < library.ranges.size(); ++i) {
      EXPECT_NEAR(library.ranges[i].min, tableau.ranges[i].min, 1e-6) << i;
      EXPECT_NEAR(library.ranges[i].max, tableau.ranges[i].max, 1e-6) << i;
    }
    EXPECT_EQ(prefs.necessary, prefsTableau.necessary);
    EXPECT_EQ(prefs.possible, prefsTableau.possible);
  }
  EXPECT_GE(exactFits, 3);
  EXPECT_TRUE(platform.messages.empty());
}

TEST(FittingModels, OffTheWindowThreadTheyReportToTheirOwnPlatform) {
  FakePlatform platform;
  SolvableProblem problem;
  DominanceChain(problem, 6, 3);
  SetRanking(problem, {{0}, {2}, {1}, {3}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  const size_t before = platform.progress.size();
  const int polls = platform.polls;
  PreferenceReport report;
  kor::CollectingPlatform collector;
  std::thread worker([&] {
    kor::ThreadPlatform scope(collector);
    report = FindPreferences(snapshot);
  });
  worker.join();
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  EXPECT_GT(report.lpsSolved, 0);
  EXPECT_EQ(platform.progress.size(), before);
  EXPECT_EQ(platform.polls, polls);
  // a0 dominates every other alternative: necessarily at least as good as each.
  for (int b = 0; b < report.alternatives; ++b) EXPECT_TRUE(report.Necessary(0, b)) << b;
}

TEST(FittingModels, ACancelledSearchSaysSo) {
  SolvableProblem problem;
  DominanceChain(problem, 5, 3);
  SetRanking(problem, {{0}, {1}, {2}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  std::atomic<bool> cancel{true};
  AnalysisControl control;
  control.cancel = &cancel;
  EXPECT_EQ(FindWeightRanges(snapshot, control).status, AnalysisStatus::Cancelled);
  EXPECT_EQ(FindPreferences(snapshot, control).status, AnalysisStatus::Cancelled);
}

TEST(FittingModels, SolvingWithoutTheStatementsOfAResolutionReproducesTheRest) {
  SolvableProblem problem;
  DominanceChain(problem, 5);
  SetRanking(problem, {{0}, {1}, {3}, {2}, {4}});
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  std::vector<bool> dropped(snapshot.statements.size(), false);
  dropped[2] = true;
  const std::vector<double> x = SolveWithout(snapshot, dropped);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_TRUE(ReproducesStatements(snapshot, x, dropped));
  EXPECT_FALSE(ReproducesStatements(snapshot, x, {}));
}

}  // namespace
