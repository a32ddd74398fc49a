// Which reference statements the model breaks, and which the smallest sets
// to give up are.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "analysis/disagreements.h"
#include "analysis/consistency.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis_fixtures.h"
#include "fake_platform.h"

namespace {

AnalysisProblem ChainOfFiveRanked(SolvableProblem& problem, const std::vector<std::vector<int>>& classes) {
  DominanceChain(problem, 5);
  SetRanking(problem, classes);
  return WithModel(problem, {0.5, 0.5});
}

struct Expected {
  int first, second;  // alternative numbers
  Relation relation;
  double gap;
  DisagreementKind kind() const {
    return relation == Relation::Preferred ? DisagreementKind::Inverted : DisagreementKind::TieBroken;
  }
};

struct DisagreementCase {
  const char* name;
  std::vector<std::vector<int>> classes;
  std::vector<Expected> expected;
};

// Alternative i has utility 1 - 0.25 i.
const DisagreementCase kDisagreementCases[] = {
    {"consistent", {{0}, {1}, {2}, {3}, {4}}, {}},
    {"one_inversion", {{0}, {1}, {3}, {2}, {4}}, {{3, 2, Relation::Preferred, 0.25}}},
    // The largest gap first; pairs that are not neighbours count too.
    {"far_inversion", {{4}, {1}, {0}}, {{4, 0, Relation::Preferred, 1.0}, {4, 1, Relation::Preferred, 0.75},
                                         {1, 0, Relation::Preferred, 0.25}}},
    // 0.25 apart is more than the threshold 0.1; within one class every pair counts.
    {"indifference_too_far", {{0}, {1, 2}, {3}}, {{1, 2, Relation::Indifferent, 0.25}}},
    {"indifference_of_three", {{1, 2, 3}}, {{1, 3, Relation::Indifferent, 0.5}, {1, 2, Relation::Indifferent, 0.25},
                                            {2, 3, Relation::Indifferent, 0.25}}},
};

class DisagreementTest : public ::testing::TestWithParam<DisagreementCase> {};

TEST_P(DisagreementTest, ListsEveryBrokenPairLargestGapFirst) {
  FakePlatform platform;
  SolvableProblem problem;
  const AnalysisProblem snapshot = ChainOfFiveRanked(problem, GetParam().classes);
  const auto found = FindDisagreements(snapshot);
  ASSERT_EQ(found.size(), GetParam().expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    const Expected& e = GetParam().expected[i];
    EXPECT_EQ(snapshot.entries[found[i].first].alternative, e.first) << i;
    EXPECT_EQ(snapshot.entries[found[i].second].alternative, e.second) << i;
    EXPECT_EQ(found[i].relation, e.relation) << i;
    EXPECT_EQ(found[i].kind, e.kind()) << i;
    EXPECT_NEAR(found[i].gap, e.gap, 1e-6) << i;
    EXPECT_NEAR(found[i].utilityFirst, 1.0 - 0.25 * e.first, 1e-6) << i;
    EXPECT_NEAR(found[i].utilitySecond, 1.0 - 0.25 * e.second, 1e-6) << i;
  }
  EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DisagreementTest, ::testing::ValuesIn(kDisagreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Disagreements, EqualUtilitiesBreakAPreference) {
  SolvableProblem problem;
  DominanceChain(problem, 3);
  SetRanking(problem, {{0}, {1}, {2}});
  AnalysisProblem snapshot = WithModel(problem, {1.0, 0.0});
  EXPECT_TRUE(FindDisagreements(snapshot).empty());
  // A model under which all three tie breaks every preference, by a gap of
  // (nearly) 0: utilities a float unit apart tie, whichever lies higher.
  snapshot.entries[0].utility = 0.11754828f;
  snapshot.entries[1].utility = 0.11754829f;
  snapshot.entries[2].utility = 0.11754828f;
  const auto found = FindDisagreements(snapshot);
  ASSERT_EQ(found.size(), 3u);
  for (const auto& d : found) {
    EXPECT_EQ(d.kind, DisagreementKind::Tied);
    EXPECT_NEAR(d.gap, 0.0, 1e-7);
  }
}

TEST(Disagreements, AnIndifferenceCountsWheneverItsUtilitiesDoNotTie) {
  SolvableProblem problem;
  DominanceChain(problem, 3, 2, 0.2f);
  SetRanking(problem, {{0, 1}, {2}});
  AnalysisProblem snapshot = WithModel(problem, {0.5, 0.5});
  // 0.05 apart, a quarter of the threshold: still a tie broken.
  snapshot.entries[0].utility = 0.6f;
  snapshot.entries[1].utility = 0.55f;
  auto found = FindDisagreements(snapshot);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, DisagreementKind::TieBroken);
  EXPECT_NEAR(found[0].gap, 0.05, 1e-6);
  snapshot.entries[1].utility = std::nextafter(0.6f, 1.0f);
  EXPECT_TRUE(FindDisagreements(snapshot).empty());
}

struct ResolutionCase {
  const char* name;
  std::vector<std::vector<int>> classes;
  std::vector<std::vector<int>> sets;  // each as the numbers of its statements
};

const ResolutionCase kResolutionCases[] = {
    {"consistent", {{0}, {1}, {2}, {3}, {4}}, {}},
    {"consistent_with_ties_of_equals", {{0}, {1}, {2}}, {}},
    // a3 is ranked just above a2, which is better on every criterion: that statement alone goes.
    {"planted_inversion", {{0}, {1}, {3}, {2}, {4}}, {{2}}},
    // Two inversions need two statements dropped; no smaller or other set exists.
    {"two_inversions", {{1}, {0}, {3}, {2}}, {{0, 2}}},
    // a0 = a1 cannot hold (they differ on both criteria): that indifference goes.
    {"impossible_indifference", {{0, 1}, {2}}, {{0}}},
    // Of a1 > a2 > a0 only the second statement is impossible.
    {"only_the_impossible_statement", {{1}, {2}, {0}}, {{1}}},
    {"reversed", {{4}, {3}, {2}, {1}, {0}}, {{0, 1, 2, 3}}},
};

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, FindsTheSmallestSetsInOrder) {
  FakePlatform platform;
  SolvableProblem problem;
  const AnalysisProblem snapshot = ChainOfFiveRanked(problem, GetParam().classes);
  const ResolutionReport report = ResolveInconsistency(snapshot);
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  EXPECT_EQ(report.sets, GetParam().sets);
  EXPECT_TRUE(report.proven);
  EXPECT_EQ(report.lowerBound, GetParam().sets.empty() ? 0 : static_cast<int>(GetParam().sets[0].size()));
  EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolutionTest, ::testing::ValuesIn(kResolutionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three breakpoints: a0 - a1 = a1 - a2 = W/2 and a2 - a3 = a3 - a4 = (1 - W)/2, W the
// weight of the upper halves of the scales. A threshold of 0.3 is more than the
// chain's gaps can all reach, yet every statement holds by 0.25 at W = 1/2: the
// ranking is consistent and there is nothing to give up.
TEST(Resolution, AThresholdTooLargeForTheChainIsNoInconsistency) {
  SolvableProblem problem;
  DominanceChain(problem, 5, 3, 0.3f);
  SetRanking(problem, {{0}, {1}, {2}, {3}, {4}});
  const AnalysisProblem snapshot = WithModel(problem, {0.25, 0.25, 0.25, 0.25});
  const ConsistencyReport consistency = CheckConsistency(snapshot);
  ASSERT_EQ(consistency.status, AnalysisStatus::Done);
  EXPECT_TRUE(consistency.consistent);
  ASSERT_TRUE(consistency.epsilon);
  EXPECT_NEAR(*consistency.epsilon, 0.25, 1e-7);
  const ResolutionReport report = ResolveInconsistency(snapshot);
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  EXPECT_TRUE(report.sets.empty());
}

// Out of time, the search shows the set its first guess found, said to be
// unproven, and that set does leave a consistent ranking.
TEST(Resolution, ASearchOutOfTimeSaysItProvedNothing) {
  SolvableProblem problem;
  const AnalysisProblem snapshot = ChainOfFiveRanked(problem, {{0}, {1}, {3}, {2}, {4}});
  const ResolutionReport unhurried = ResolveInconsistency(snapshot);
  EXPECT_TRUE(unhurried.proven);
  AnalysisControl hurried;
  hurried.timeLimit = 0.0;
  const ResolutionReport report = ResolveInconsistency(snapshot, hurried);
  EXPECT_EQ(report.status, AnalysisStatus::Done);
  EXPECT_FALSE(report.proven);
  ASSERT_EQ(report.sets.size(), 1u);
  EXPECT_LE(report.lowerBound, static_cast<int>(report.sets[0].size()));
  std::vector<bool> dropped(snapshot.statements.size(), false);
  for (int s : report.sets[0]) dropped[s] = true;
  const std::vector<double> model = SolveWithout(snapshot, dropped);
  ASSERT_FALSE(model.empty());
  EXPECT_TRUE(KeepsStatements(snapshot, model, dropped, kDefaultDiscrimination));
}

TEST(Resolution, ACancelledSearchSaysSo) {
  SolvableProblem problem;
  DominanceChain(problem, 5);
  SetRanking(problem, {{0}, {1}, {3}, {2}, {4}});
  const AnalysisProblem snapshot = WithModel(problem, {0.5, 0.5});
  std::atomic<bool> cancel{true};
  AnalysisControl control;
  control.cancel = &cancel;
  EXPECT_EQ(ResolveInconsistency(snapshot, control).status, AnalysisStatus::Cancelled);
}

}  // namespace
