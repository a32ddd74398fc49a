// The analyses against a brute force of their own on random small problems:
// every subset of statements for the resolutions, one LP per pair for the
// necessary and possible preference, one LP per bound for the weight ranges,
// one LP per set of rivals for the extreme ranks; the sample's shares against
// the laws every sample must keep. The brute force builds its LPs itself,
// each a plain feasibility or optimum question, without the analyses' mixed-
// integer programs, warm starts, dominance or chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/acceptability.h"
#include "analysis/consistency.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/ranking_lp.h"
#include "analysis/representative.h"
#include "analysis_fixtures.h"
#include "fake_platform.h"

namespace {

constexpr double kTol = kPreferenceTolerance;

// A row over the increments: coef · w ≤ rhs, ≥ rhs or = rhs, rhs >= 0.
struct ExtraRow {
  std::vector<double> coef;
  int sense = 0;  // -1 at most, 1 at least, 0 equal
  double rhs = 0;
};

LpData WithRows(LpData lp, const std::vector<ExtraRow>& rows) {
  for (const ExtraRow& r : rows) {
    const int row = lp.rows++;
    for (size_t t = 0; t < r.coef.size(); ++t)
      if (r.coef[t] != 0.0) lp.Add(row, static_cast<int>(t), r.coef[t]);
    if (r.sense != 0) {
      const int slack = lp.cols++;
      lp.cost.push_back(0.0);
      lp.Add(row, slack, r.sense < 0 ? 1.0 : -1.0);
    }
    lp.rhs.push_back(r.rhs);
  }
  return lp;
}

std::vector<double> Difference(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> d(a.size());
  for (size_t t = 0; t < a.size(); ++t) d[t] = a[t] - b[t];
  return d;
}

// The compatible models, bounded here, each question a cold LP of its own.
class Oracle {
 public:
  Oracle(const AnalysisProblem& p, double margin) : p_(p) {
    const RankingLp least = BuildRankingLp(p);
    const LpResult best = OpenLp(least.lp, EngineKind::Library)->Solve({});
    EXPECT_EQ(best.status, LpStatus::Optimal);
    RankingLpOptions bounded;
    bounded.boundErrors = true;
    bounded.errorBound = best.objective + margin + 1e-7;
    compatible_ = BuildRankingLp(p, bounded).lp;
  }

  bool Feasible(const std::vector<ExtraRow>& rows) const {
    LpData lp = WithRows(compatible_, rows);
    std::fill(lp.cost.begin(), lp.cost.end(), 0.0);
    return OpenLp(lp, EngineKind::Library)->Solve({}).status == LpStatus::Optimal;
  }

  // min cost · increments over the compatible models.
  double Minimum(const std::vector<double>& cost) const {
    LpData lp = compatible_;
    std::fill(lp.cost.begin(), lp.cost.end(), 0.0);
    std::copy(cost.begin(), cost.end(), lp.cost.begin());
    const LpResult r = OpenLp(lp, EngineKind::Library)->Solve({});
    EXPECT_EQ(r.status, LpStatus::Optimal);
    return r.objective;
  }

  // Whether a model keeps every statement outside dropped: strict ones by at
  // least the discrimination, indifferences exactly (the compatible bound aside).
  bool Consistent(const std::vector<bool>& dropped, double discrimination) const {
    LpData lp;
    lp.cols = p_.increments;
    std::vector<ExtraRow> rows;
    for (size_t s = 0; s < p_.statements.size(); ++s) {
      if (dropped[s]) continue;
      const bool strict = p_.statements[s].relation == Relation::Preferred;
      rows.push_back({StatementRow(p_, static_cast<int>(s)), strict ? 1 : 0, strict ? discrimination : 0.0});
    }
    rows.push_back({std::vector<double>(p_.increments, 1.0), 0, 1.0});
    if (p_.concave)
      for (const auto& c : p_.criteria)
        for (int t = 0; t + 1 < c.increments; ++t) {
          std::vector<double> d(p_.increments, 0.0);
          d[c.firstIncrement + t] = 1.0;
          d[c.firstIncrement + t + 1] = -1.0;
          rows.push_back({d, 1, 0.0});
        }
    lp.cost.assign(lp.cols, 0.0);
    lp = WithRows(lp, rows);
    return OpenLp(lp, EngineKind::Library)->Solve({}).status == LpStatus::Optimal;
  }

  // The best and worst position of a: the fewest rivals that must lie above
  // it, the most that can reach it, each over every set of rivals.
  std::pair<int, int> Ranks(int a) const {
    const int n = static_cast<int>(p_.alternatives.size());
    std::vector<int> rivals;
    for (int b = 0; b < n; ++b)
      if (b != a) rivals.push_back(b);
    int best = n, worst = 1;
    for (unsigned mask = 0; mask < (1u << rivals.size()); ++mask) {
      const int size = __builtin_popcount(mask);
      if (1 + size >= best && 1 + size <= worst) continue;
      std::vector<ExtraRow> below, reach;
      for (size_t i = 0; i < rivals.size(); ++i) {
        const auto& ca = p_.alternatives[a].coef;
        const auto& cb = p_.alternatives[rivals[i]].coef;
        if (!(mask >> i & 1u))
          below.push_back({Difference(cb, ca), -1, kTol});  // U(b) <= U(a)
        else
          reach.push_back({Difference(ca, cb), -1, kTol});  // U(b) >= U(a)
      }
      if (1 + size < best && Feasible(below)) best = 1 + size;
      if (1 + size > worst && Feasible(reach)) worst = 1 + size;
    }
    return {best, worst};
  }

 private:
  const AnalysisProblem& p_;
  LpData compatible_;
};

std::vector<std::vector<int>> DroppableSubsets(const AnalysisProblem& p, int size) {
  std::vector<int> droppable;
  for (size_t s = 0; s < p.statements.size(); ++s)
    if (p.statements[s].droppable) droppable.push_back(static_cast<int>(s));
  std::vector<std::vector<int>> out;
  for (unsigned mask = 0; mask < (1u << droppable.size()); ++mask) {
    if (__builtin_popcount(mask) != size) continue;
    std::vector<int> set;
    for (size_t i = 0; i < droppable.size(); ++i)
      if (mask >> i & 1u) set.push_back(droppable[i]);
    out.push_back(set);
  }
  return out;
}

std::vector<bool> Dropping(const AnalysisProblem& p, const std::vector<int>& set) {
  std::vector<bool> dropped(p.statements.size(), false);
  for (int s : set) dropped[s] = true;
  return dropped;
}

void CheckResolutions(const AnalysisProblem& p, const Oracle& oracle, const AnalysisControl& control) {
  const ConsistencyReport consistency = CheckConsistency(p, control);
  ASSERT_EQ(consistency.status, AnalysisStatus::Done);
  const std::vector<bool> none(p.statements.size(), false);
  // No ε* only when no model keeps the indifferences, whatever the strict statements ask.
  ASSERT_EQ(consistency.epsilon.has_value(), oracle.Consistent(none, -1.0));
  EXPECT_EQ(consistency.reason, consistency.epsilon ? NoEpsilonReason::None : NoEpsilonReason::IndifferencesCannotHold);
  const double epsilon = consistency.epsilon.value_or(-1.0);
  // ε* is a maximum: every statement holds a little below it, none a little above.
  if (epsilon > -1.0 + 1e-6) {
    EXPECT_TRUE(oracle.Consistent(none, epsilon - 1e-6));
  }
  // At 1, where it stops, a ranking of indifferences alone holds at any discrimination.
  if (consistency.epsilon && epsilon < 1.0) {
    EXPECT_FALSE(oracle.Consistent(none, epsilon + 1e-6));
  }
  if (consistency.consistent) return;
  const ResolutionReport report = ResolveInconsistency(p, control);
  ASSERT_EQ(report.status, AnalysisStatus::Done);
  ASSERT_TRUE(report.proven);
  int smallest = -1;
  std::vector<std::vector<int>> smallestSets;
  for (int size = 1; size <= static_cast<int>(p.statements.size()) && smallest < 0; ++size)
    for (const auto& set : DroppableSubsets(p, size))
      if (oracle.Consistent(Dropping(p, set), control.discrimination)) {
        smallest = size;
        smallestSets.push_back(set);
      }
  if (smallest < 0) {
    EXPECT_TRUE(report.sets.empty());
    return;
  }
  ASSERT_FALSE(report.sets.empty());
  EXPECT_EQ(static_cast<int>(report.sets[0].size()), smallest);
  EXPECT_EQ(report.lowerBound, smallest);
  size_t ofSmallest = 0;
  for (size_t k = 0; k < report.sets.size(); ++k) {
    EXPECT_TRUE(oracle.Consistent(Dropping(p, report.sets[k]), control.discrimination)) << k;
    if (k) EXPECT_GE(report.sets[k].size(), report.sets[k - 1].size());
    ofSmallest += static_cast<int>(report.sets[k].size()) == smallest;
  }
  EXPECT_EQ(ofSmallest, std::min<size_t>(kMaxResolutions, smallestSets.size()));
}

void CheckRangesAndPreferences(const AnalysisProblem& p, const Oracle& oracle, const AnalysisControl& control,
                               PreferenceReport& prefs) {
  const WeightReport weights = FindWeightRanges(p, control);
  ASSERT_EQ(weights.status, AnalysisStatus::Done);
  for (const WeightRange& r : weights.ranges) {
    const AnalysisCriterion& c = p.criteria[r.criterion];
    std::vector<double> cost(p.increments, 0.0);
    for (int t = 0; t < c.increments; ++t) cost[c.firstIncrement + t] = 1.0;
    EXPECT_NEAR(r.min, oracle.Minimum(cost), 1e-6) << r.name;
    for (double& v : cost) v = -v;
    EXPECT_NEAR(r.max, -oracle.Minimum(cost), 1e-6) << r.name;
  }
  prefs = FindPreferences(p, control);
  ASSERT_EQ(prefs.status, AnalysisStatus::Done);
  const int n = prefs.alternatives;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      const double least = oracle.Minimum(Difference(p.alternatives[a].coef, p.alternatives[b].coef));
      // A minimum on the tolerance itself may fall either side of it.
      if (std::abs(std::abs(least) - kTol) > 1e-7) {
        EXPECT_EQ(prefs.Necessary(a, b), least >= -kTol) << a << " " << b << " " << least;
        EXPECT_EQ(prefs.Possible(b, a), least <= kTol) << a << " " << b << " " << least;
      }
    }
}

void CheckRanks(const AnalysisProblem& p, const Oracle& oracle, const AnalysisControl& control,
                const PreferenceReport& prefs) {
  const ExtremeRankReport ranks = FindExtremeRanks(p, control, &prefs);
  ASSERT_EQ(ranks.status, AnalysisStatus::Done);
  ASSERT_TRUE(ranks.proven);
  const ExtremeRankReport unaided = FindExtremeRanks(p, control);
  ASSERT_EQ(unaided.status, AnalysisStatus::Done);
  const AcceptabilityReport sample = SampleAcceptability(p, control);
  ASSERT_EQ(sample.status, AnalysisStatus::Done);
  const int n = static_cast<int>(p.alternatives.size());
  for (int a = 0; a < n; ++a) {
    const auto [best, worst] = oracle.Ranks(a);
    EXPECT_EQ(ranks.ranks[a].best, best) << a;
    EXPECT_EQ(ranks.ranks[a].worst, worst) << a;
    EXPECT_EQ(unaided.ranks[a].best, best) << a;
    EXPECT_EQ(unaided.ranks[a].worst, worst) << a;
    // Every sampled model places a within its extreme ranks.
    for (int r = 0; r < n; ++r)
      if (r + 1 < best || r + 1 > worst) EXPECT_EQ(sample.RankShare(a, r), 0.0) << a << " at " << r + 1;
  }
  for (int a = 0; a < n; ++a) {
    double row = 0, column = 0;
    for (int r = 0; r < n; ++r) {
      row += sample.RankShare(a, r);
      column += sample.RankShare(r, a);
    }
    EXPECT_NEAR(row, 1.0, 1e-9);
    EXPECT_NEAR(column, 1.0, 1e-9);
    for (int b = 0; b < n; ++b)
      if (a != b) {
        EXPECT_NEAR(sample.Winning(a, b) + sample.Winning(b, a), 1.0, 1e-9);
        // Always strictly above: before it in every sampled model.
        if (!prefs.Possible(b, a)) EXPECT_EQ(sample.Winning(a, b), 1.0) << a << " " << b;
      }
  }
}

TEST(RobustAnalyses, AgreeWithABruteForceOnRandomSmallProblems) {
  FakePlatform platform;
  std::mt19937 random(20261221);
  int inconsistent = 0, rounds = 0;
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE(round);
    SolvableProblem problem;
    RandomProblem(random, problem);
    // Few enough alternatives and statements for the subsets to stay small.
    if (problem.alternativeCount > 6) continue;
    if (round % 2)
      RandomRanking(random, problem);
    else
      HiddenModelRanking(random, problem);
    const AnalysisProblem snapshot = WithBestModel(problem);
    AnalysisControl control;
    control.margin = round % 3 == 0 ? 0.0 : 0.05;
    control.discrimination = round % 4 == 0 ? 0.05 : 0.001;
    control.samples = 300;
    control.seed = round;
    const Oracle oracle(snapshot, control.margin);
    ++rounds;
    inconsistent += !CheckConsistency(snapshot, control).consistent;
    CheckResolutions(snapshot, oracle, control);
    PreferenceReport prefs;
    CheckRangesAndPreferences(snapshot, oracle, control, prefs);
    if (prefs.status == AnalysisStatus::Done) CheckRanks(snapshot, oracle, control, prefs);
    if (HasFailure()) break;
  }
  EXPECT_GE(rounds, 200);
  EXPECT_GE(inconsistent, 10);
  EXPECT_TRUE(platform.messages.empty());
}

// b dominates a, yet a > b is stated: that statement is the one to give up,
// and over the compatible models b is necessarily at least as good as a,
// reaches a rank at least as good and comes first in every sampled model.
TEST(RobustAnalyses, APlantedInversionOfADominanceIsTheStatementToGiveUp) {
  FakePlatform platform;
  SolvableProblem problem;
  // Three gain criteria; alternative 2 dominates alternative 1 (better on the first, equal elsewhere).
  MakeProblem(problem, {{1, 3}, {1, 3}, {1, 3}},
              {{10, 2, 6}, {4, 6, 4}, {8, 6, 4}, {2, 10, 8}, {0, 0, 2}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.05f;
  SetRanking(problem, {{0}, {1}, {2}, {3}, {4}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  const ConsistencyReport consistency = CheckConsistency(snapshot);
  ASSERT_EQ(consistency.status, AnalysisStatus::Done);
  EXPECT_FALSE(consistency.consistent);
  const ResolutionReport resolutions = ResolveInconsistency(snapshot);
  ASSERT_EQ(resolutions.status, AnalysisStatus::Done);
  EXPECT_EQ(resolutions.sets, (std::vector<std::vector<int>>{{1}}));  // statement 1: alternative 1 > alternative 2

  const PreferenceReport prefs = FindPreferences(snapshot);
  ASSERT_EQ(prefs.status, AnalysisStatus::Done);
  EXPECT_TRUE(prefs.Necessary(2, 1));
  const ExtremeRankReport ranks = FindExtremeRanks(snapshot, {}, &prefs);
  ASSERT_EQ(ranks.status, AnalysisStatus::Done);
  EXPECT_LE(ranks.ranks[2].best, ranks.ranks[1].best);
  EXPECT_LE(ranks.ranks[2].worst, ranks.ranks[1].worst);
  const AcceptabilityReport sample = SampleAcceptability(snapshot);
  ASSERT_EQ(sample.status, AnalysisStatus::Done);
  EXPECT_EQ(sample.samples, kDefaultSamples);
  EXPECT_EQ(sample.Winning(2, 1), 1.0);
  EXPECT_TRUE(platform.messages.empty());
}

TEST(RobustAnalyses, TheSampleIsTheSameForTheSameSeed) {
  SolvableProblem problem;
  // Neither of the first two dominates: the sample decides how often each leads.
  MakeProblem(problem, {{1, 3}, {1, 3}}, {{10, 0}, {0, 10}, {5, 5}, {0, 0}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.1f;
  SetRanking(problem, {{2}, {3}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  AnalysisControl control;
  control.samples = 2000;
  const AcceptabilityReport first = SampleAcceptability(snapshot, control);
  const AcceptabilityReport again = SampleAcceptability(snapshot, control);
  ASSERT_EQ(first.status, AnalysisStatus::Done);
  EXPECT_EQ(first.RankShareTable(), again.RankShareTable());
  EXPECT_EQ(first.winning, again.winning);
  control.seed = 2;
  EXPECT_NE(SampleAcceptability(snapshot, control).winning, first.winning);
}

// The representative model keeps the strict statements apart by the largest
// least gap first, and only among models of that gap seeks even weights.
TEST(RobustAnalyses, TheRepresentativeModelWidensTheLeastGapThenEvensTheWeights) {
  SolvableProblem problem;
  // a beats b on the first criterion only; a beats d on both.
  MakeProblem(problem, {{1, 2}, {1, 2}}, {{10, 10}, {0, 10}, {10, 0}, {0, 0}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.1f;
  AnalysisControl exact;
  exact.margin = 0.0;
  struct Case {
    std::vector<std::vector<int>> classes;
    double gap, firstWeight;
  };
  // a > b: the gap is the first weight, at most 1, however uneven that is.
  // a > d: every model keeps the gap 1, and the evenest of them weighs 1/2 each.
  for (const Case& c : {Case{{{0}, {1}}, 1.0, 1.0}, Case{{{0}, {3}}, 1.0, 0.5}}) {
    SetRanking(problem, c.classes);
    const RepresentativeReport r = FindRepresentative(WithBestModel(problem), exact);
    ASSERT_EQ(r.status, AnalysisStatus::Done);
    EXPECT_NEAR(r.leastGap, c.gap, 1e-7);
    ASSERT_EQ(r.model.size(), 2u);
    EXPECT_NEAR(r.model[0], c.firstWeight, 1e-7);
    EXPECT_NEAR(r.model[0] + r.model[1], 1.0, 1e-7);
  }
}

TEST(RobustAnalyses, CancelledAnalysesSaySo) {
  SolvableProblem problem;
  DominanceChain(problem, 5, 3);
  SetRanking(problem, {{0}, {1}, {2}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  std::atomic<bool> cancel{true};
  AnalysisControl control;
  control.cancel = &cancel;
  EXPECT_EQ(CheckConsistency(snapshot, control).status, AnalysisStatus::Cancelled);
  EXPECT_EQ(FindExtremeRanks(snapshot, control).status, AnalysisStatus::Cancelled);
  EXPECT_EQ(SampleAcceptability(snapshot, control).status, AnalysisStatus::Cancelled);
  EXPECT_EQ(FindRepresentative(snapshot, control).status, AnalysisStatus::Cancelled);
}

}  // namespace
