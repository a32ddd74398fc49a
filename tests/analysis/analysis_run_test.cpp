// One run of the analyses: the steps it takes for a choice, an analysis that
// would not fit refused before it starts while the others go on, and the
// alternatives to rank next read from the sample as their entropy says.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis_fixtures.h"
#include "fake_platform.h"

namespace {

std::vector<AnalysisStep> StepsOf(const AnalysisReport& r) {
  std::vector<AnalysisStep> steps;
  for (const auto& o : r.steps) steps.push_back(o.step);
  return steps;
}

struct ChoiceCase {
  const char* name;
  AnalysisChoice choice;
  std::vector<AnalysisStep> steps;
};

std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) { return os << c.name; }

// The consistency always runs first; the extreme ranks take the preferences
// with them, the suggestions the sample.
const ChoiceCase kChoiceCases[] = {
    {"weights_alone", {{AnalysisStep::Weights}, 0}, {AnalysisStep::Consistency, AnalysisStep::Weights}},
    {"ranks_bring_the_preferences",
     {{AnalysisStep::Ranks}, 0},
     {AnalysisStep::Consistency, AnalysisStep::Preferences, AnalysisStep::Ranks}},
    {"suggestions_bring_the_sample",
     {{AnalysisStep::Representative}, 3},
     {AnalysisStep::Consistency, AnalysisStep::Acceptability, AnalysisStep::Representative}},
};

class RunChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RunChoiceTest, RunsTheStepsTheChoiceNeedsInOrder) {
  FakePlatform platform;
  SolvableProblem problem;
  DominanceChain(problem, 5, 3);
  SetRanking(problem, {{0}, {2}});
  AnalysisControl control;
  control.samples = 200;
  std::vector<AnalysisStep> reported;
  const AnalysisReport r = AnalysisRun(WithBestModel(problem), GetParam().choice, control)
                               .Run([&](const AnalysisProgress& p) {
                                 if (reported.empty() || reported.back() != p.step) reported.push_back(p.step);
                                 EXPECT_GE(p.fraction, 0.0);
                                 EXPECT_LE(p.fraction, 1.0);
                               });
  EXPECT_EQ(StepsOf(r), GetParam().steps);
  EXPECT_EQ(reported, GetParam().steps);
  EXPECT_TRUE(r.AllDone());
  EXPECT_TRUE(r.compatibleKnown);
  for (const auto& o : r.steps) EXPECT_GT(o.memory.needed, 0) << AnalysisStepName(o.step);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MemoryCase {
  const char* name;
  int alternatives;
  long long limit;             // bytes an analysis may take
  AnalysisKind refused;        // what does not fit
  AnalysisStatus sample;       // how the sample ends
};

std::ostream& operator<<(std::ostream& os, const MemoryCase& c) { return os << c.name; }

// Alternatives on two criteria, three of them ranked. The sample keeps its
// models and counts each alternative's ranks over those it reaches: with 1 MB
// to take, 400 alternatives' counts do not fit. The pairwise winning is a
// table of every pair: 600 alternatives' is refused within 2 MB while their
// rank acceptability is done.
const MemoryCase kMemoryCases[] = {
    {"the_sample", 400, 1 << 20, AnalysisKind::Acceptability, AnalysisStatus::Refused},
    {"the_pairwise_winning", 600, 2 << 20, AnalysisKind::Winning, AnalysisStatus::Done},
};

class MemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryTest, WhatWouldNotFitIsRefusedWithTheCountThatFitsAndTheRestRuns) {
  FakePlatform platform;
  SolvableProblem problem;
  const MemoryCase& c = GetParam();
  std::mt19937 random(5);
  std::vector<std::vector<float>> values(c.alternatives);
  for (auto& row : values) row = {std::uniform_real_distribution<float>(0, 10)(random),
                                  std::uniform_real_distribution<float>(0, 10)(random)};
  MakeProblem(problem, {{1, 3}, {1, 3}}, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.05f;
  SetRanking(problem, {{0}, {1}, {2}});
  AnalysisControl control;
  control.memoryLimit = c.limit;
  const AnalysisChoice choice{{AnalysisStep::Weights, AnalysisStep::Acceptability}, 0};
  const AnalysisReport r = AnalysisRun(WithBestModel(problem), choice, control).Run();
  const AnalysisStepOutcome* sample = r.Outcome(AnalysisStep::Acceptability);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->status, c.sample);
  EXPECT_TRUE(r.StepDone(AnalysisStep::Consistency));
  EXPECT_TRUE(r.StepDone(AnalysisStep::Weights));
  const AcceptabilityReport& a = r.acceptability;
  const AnalysisMemory& memory = c.refused == AnalysisKind::Winning ? a.winningMemory : sample->memory;
  if (c.refused == AnalysisKind::Winning) {
    EXPECT_EQ(a.winningStatus, AnalysisStatus::Refused);
    EXPECT_TRUE(a.winning.empty());
    ASSERT_EQ(a.ranks.size(), static_cast<size_t>(c.alternatives));
    for (int rank = 0; rank < c.alternatives; ++rank) {
      double column = 0;
      for (int alt = 0; alt < c.alternatives; ++alt) column += a.RankShare(alt, rank);
      EXPECT_NEAR(column, 1.0, 1e-9) << rank;
    }
  } else {
    EXPECT_TRUE(a.ranks.empty());
    EXPECT_FALSE(r.AllDone());
  }
  EXPECT_GT(memory.needed, control.memoryLimit);
  EXPECT_EQ(memory.available, control.memoryLimit);
  EXPECT_FALSE(memory.rankedFits);
  EXPECT_GT(memory.fits, 0);
  EXPECT_LT(memory.fits, c.alternatives);
  // What fits is what the estimate takes at that size.
  AnalysisProblem fewer = r.snapshot;
  fewer.alternatives.resize(memory.fits);
  EXPECT_LE(EstimateAnalysisMemory(c.refused, fewer, control).needed, control.memoryLimit);
  fewer.alternatives.resize(memory.fits + 1);
  fewer.alternatives.back() = r.snapshot.alternatives.back();
  EXPECT_GT(EstimateAnalysisMemory(c.refused, fewer, control).needed, control.memoryLimit);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryTest, ::testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 3000 alternatives that three ranked ones leave free to move: their ranks
// spread over hundreds of places each, wider than the estimate's nominal
// bands. Within 8 MB, which the estimate fits into, the bands are found too
// wide once the sample knows them, and the sample is refused, not run out of.
TEST(AnalysisRun, BandsWiderThanTheMemoryAreRefusedOnceTheSampleKnowsThem) {
  FakePlatform platform;
  SolvableProblem problem;
  std::mt19937 random(5);
  std::vector<std::vector<float>> values(3000);
  for (auto& row : values) row = {std::uniform_real_distribution<float>(0, 10)(random),
                                  std::uniform_real_distribution<float>(0, 10)(random)};
  MakeProblem(problem, {{1, 3}, {1, 3}}, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.05f;
  SetRanking(problem, {{0}, {1}, {2}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  AnalysisControl control;
  control.memoryLimit = 8 << 20;
  ASSERT_TRUE(EstimateAnalysisMemory(AnalysisKind::Acceptability, snapshot, control).Fits());
  const AcceptabilityReport sample = SampleAcceptability(snapshot, control, false);
  EXPECT_EQ(sample.status, AnalysisStatus::Refused);
  EXPECT_GT(sample.memory.needed, control.memoryLimit);
  EXPECT_GT(sample.memory.fits, 0);
  EXPECT_LT(sample.memory.fits, 3000);
  EXPECT_TRUE(sample.ranks.empty());
}

// Two of six alternatives ranked: the others are suggested, each with the
// entropy of its row of rank acceptability, the largest first, within the
// ranks its extreme ranks allow.
TEST(AnalysisRun, SuggestsTheUnrankedAlternativesByTheEntropyOfTheirRanks) {
  FakePlatform platform;
  SolvableProblem problem;
  MakeProblem(problem, {{1, 3}, {1, 3}}, {{10, 0}, {0, 10}, {5, 5}, {8, 3}, {3, 8}, {1, 1}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.05f;
  SetRanking(problem, {{2}, {5}});
  AnalysisControl control;
  control.samples = 4000;
  AnalysisChoice choice{{AnalysisStep::Ranks}, 10};
  const AnalysisReport r = AnalysisRun(WithBestModel(problem), choice, control).Run();
  ASSERT_TRUE(r.AllDone());
  ASSERT_EQ(r.suggestions.size(), 4u);
  std::set<int> ranked;
  for (const auto& e : r.snapshot.entries) ranked.insert(e.alternative);
  for (size_t k = 0; k < r.suggestions.size(); ++k) {
    const Suggestion& s = r.suggestions[k];
    EXPECT_EQ(ranked.count(r.snapshot.alternatives[s.alternative].alternative), 0u);
    double entropy = 0;
    for (int rank = 0; rank < r.acceptability.alternatives; ++rank) {
      const double share = r.acceptability.RankShare(s.alternative, rank);
      if (share > 0) entropy -= share * std::log2(share);
      if (share > 0) {
        EXPECT_GE(rank + 1, s.best);
        EXPECT_LE(rank + 1, s.worst);
      }
    }
    EXPECT_NEAR(s.entropy, entropy, 1e-9);
    EXPECT_EQ(s.best, r.ranks.ranks[s.alternative].best);
    EXPECT_EQ(s.worst, r.ranks.ranks[s.alternative].worst);
    if (k > 0) EXPECT_LE(s.entropy, r.suggestions[k - 1].entropy);
  }
  EXPECT_GT(r.suggestions[0].entropy, 1.0);
}

}  // namespace
