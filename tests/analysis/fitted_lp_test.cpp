// The LP the analyses range over is the one the model was fitted with: the
// threshold and the extreme entries of the solve that found it, or for a
// loaded model those of the options the user gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_problem.h"
#include "fake_platform.h"
#include "solver/fitted_model.h"
#include "solver/solve_session.h"
#include "solver/solver_fixtures.h"

namespace {

// Three classes the model cannot all keep apart: every solve mode ends with a function.
void ThreeClasses(Problem& problem) {
  MakeProblem(problem, {{1, 3}, {1, 3}}, {{5, 5}, {5, 5}, {1, 9}, {9, 1}, {2, 2}});
  SetRanking(problem, {{0}, {1}, {2}});
}

std::vector<std::string> EntryNames(const AnalysisProblem& snapshot) {
  std::vector<std::string> names;
  for (const auto& e : snapshot.entries) names.push_back(e.name);
  return names;
}

struct FittedCase {
  const char* name;
  ThresholdMode mode;
  float threshold;
  bool ideal, antiIdeal;
  bool idealInLp, antiIdealInLp;
};

std::ostream& operator<<(std::ostream& os, const FittedCase& c) { return os << c.name; }

class FittedLp : public ::testing::TestWithParam<FittedCase> {};

TEST_P(FittedLp, TheAnalysesRangeOverTheSolvesOwnLp) {
  const FittedCase& c = GetParam();
  FakePlatform fake;
  Problem problem;
  ThreeClasses(problem);
  ASSERT_TRUE(CheckSolvable(problem));
  SolveOptions options;
  options.mode = c.mode;
  options.threshold = c.threshold;
  options.ideal = c.ideal;
  options.antiIdeal = c.antiIdeal;
  const SolveReport report = SolveSession(problem, options).Run();
  ASSERT_TRUE(report.model);
  const FittedModel& model = *report.model;
  EXPECT_EQ(model.ideal, c.idealInLp);
  EXPECT_EQ(model.antiIdeal, c.antiIdealInLp);
  EXPECT_EQ(model.threshold, report.threshold);
  StoreModel(problem, model);

  AnalysisProblem snapshot;
  ASSERT_EQ(TakeAnalysisProblem(problem, model, snapshot), 1);
  EXPECT_EQ(snapshot.threshold, static_cast<double>(report.threshold));
  std::vector<std::string> expected;
  if (c.idealInLp) expected.push_back("ideal");
  for (int alt : {0, 1, 2}) expected.push_back(problem.alternatives[alt].Name);
  if (c.antiIdealInLp) expected.push_back("anti-ideal");
  EXPECT_EQ(EntryNames(snapshot), expected);
  // Every preference asks for the model's threshold.
  for (const auto& s : snapshot.statements) EXPECT_EQ(s.rhs, static_cast<double>(report.threshold));
}

INSTANTIATE_TEST_SUITE_P(
    FittedModel, FittedLp,
    ::testing::Values(
        FittedCase{"AutomaticWithBothExtremes", ThresholdMode::Automatic, 0.0f, true, true, true, true},
        FittedCase{"AutomaticWithTheAntiIdeal", ThresholdMode::Automatic, 0.0f, false, true, false, true},
        // The user's threshold solves without the extreme entries, whatever the options say.
        FittedCase{"UserThresholdWithTheAntiIdeal", ThresholdMode::UserThreshold, 0.2f, false, true, false, false},
        FittedCase{"UserThresholdWithBoth", ThresholdMode::UserThreshold, 0.05f, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadedCase {
  const char* name;
  float threshold;  // given with the function file; 0 for none
  bool ideal, antiIdeal;
  float expected;
};

std::ostream& operator<<(std::ostream& os, const LoadedCase& c) { return os << c.name; }

class LoadedLp : public ::testing::TestWithParam<LoadedCase> {};

TEST_P(LoadedLp, ALoadedModelIsExplainedAtTheThresholdGivenOrTheSearchsFirst) {
  const LoadedCase& c = GetParam();
  FakePlatform fake;
  Problem problem;
  ThreeClasses(problem);
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.PlaceAllBreakpoints();
  SolveOptions options;
  options.threshold = c.threshold;
  options.ideal = c.ideal;
  options.antiIdeal = c.antiIdeal;
  const FittedModel model = ModelOfProblem(problem, options, ModelStatus::Loaded);
  EXPECT_FLOAT_EQ(model.threshold, c.expected);
  AnalysisProblem snapshot;
  ASSERT_EQ(TakeAnalysisProblem(problem, model, snapshot), 1);
  EXPECT_EQ(snapshot.entries.size(), 3u + c.ideal + c.antiIdeal);
  EXPECT_FLOAT_EQ(static_cast<float>(snapshot.threshold), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FittedModel, LoadedLp,
    ::testing::Values(
        // Three classes and two open ends: 1/4; each extreme entry is a class of its own.
        LoadedCase{"NoThresholdGiven", 0.0f, false, false, 0.25f},
        LoadedCase{"NoThresholdGivenWithTheIdeal", 0.0f, true, false, 0.25f},
        LoadedCase{"NoThresholdGivenWithBothExtremes", 0.0f, true, true, 0.2f},
        LoadedCase{"TheThresholdItWasFittedAt", 0.01f, true, true, 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
