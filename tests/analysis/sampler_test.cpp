// The sample of the compatible models against exact answers: the shares of
// rank acceptability and pairwise winning against exact uniform rejection
// sampling of the same polytope on small random problems (models that
// reproduce the ranking, and models with errors within the bound), a
// two-criterion case against its exact areas, dominance, and the chain
// diagnostics against series whose effective size is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/acceptability.h"
#include "analysis/chain_diagnostics.h"
#include "analysis/compatible_models.h"
#include "analysis/model_sampler.h"
#include "analysis_fixtures.h"
#include "bench/generated_problem.h"
#include "fake_platform.h"

namespace {

// The compatible polytope written out on its own, over x = (w, e) as the
// space asks: the equalities solved for pivot coordinates by Gauss-Jordan
// elimination, the other (free) coordinates drawn uniformly from the simplex
// corners that hold them (free increments add up to at most 1, free errors to
// at most the bound), and a draw kept when every row holds. The map from the
// free coordinates to the polytope is affine, so the kept draws are uniform.
class RejectionSampler {
 public:
  RejectionSampler(const AnalysisProblem& p, bool errors, double bound) : p_(p), bound_(bound) {
    const int n = static_cast<int>(p.entries.size());
    dims_ = p.increments + (errors ? 2 * n : 0);
    std::vector<std::vector<double>> eq;
    auto statement = [&](const AnalysisStatement& st) {
      std::vector<double> r(dims_ + 1, 0.0);
      for (int t = 0; t < p.increments; ++t) r[t] = p.entries[st.upper].coef[t] - p.entries[st.upper + 1].coef[t];
      if (errors) {
        const int e = p.increments;
        r[e + 2 * st.upper] += 1;
        r[e + 2 * st.upper + 1] -= 1;
        r[e + 2 * st.upper + 2] -= 1;
        r[e + 2 * st.upper + 3] += 1;
      }
      return r;
    };
    for (const auto& st : p.statements) {
      std::vector<double> r = statement(st);
      if (st.relation == Relation::Indifferent || st.exact) {
        r[dims_] = st.relation == Relation::Indifferent ? 0.0 : st.rhs;
        eq.push_back(r);
      } else {
        r[dims_] = st.rhs;
        at_least_.push_back(r);  // r · x >= rhs
      }
    }
    std::vector<double> normal(dims_ + 1, 0.0);
    for (int t = 0; t < p.increments; ++t) normal[t] = 1.0;
    normal[dims_] = 1.0;
    eq.push_back(normal);
    if (p.concave)
      for (const auto& c : p.criteria)
        for (int t = 0; t + 1 < c.increments; ++t) {
          std::vector<double> r(dims_ + 1, 0.0);
          r[c.firstIncrement + t] = 1.0;
          r[c.firstIncrement + t + 1] = -1.0;
          at_least_.push_back(r);
        }
    Eliminate(eq);
  }

  // Draws until `wanted` draws were kept (or `budget` were tried); the shares as the sampler counts them.
  int Draw(std::mt19937_64& random, int wanted, long long budget, std::vector<double>& ranks,
           std::vector<double>& winning) {
    const int n = static_cast<int>(p_.alternatives.size());
    ranks.assign(n * n, 0.0);
    winning.assign(n * n, 0.0);
    std::exponential_distribution<double> exp(1.0);
    std::vector<double> x(dims_), u(n);
    int kept = 0;
    for (long long tries = 0; tries < budget && kept < wanted; ++tries) {
      // Too few kept for the budget to reach the count: give up at once.
      if (tries == budget / 20 && kept * 20 < wanted) return kept;
      auto corner = [&](const std::vector<int>& coords, double size) {
        double total = exp(random);
        for (int k : coords) total += x[k] = exp(random);
        for (int k : coords) x[k] *= size / total;
      };
      corner(freeIncrements_, 1.0);
      corner(freeErrors_, bound_);
      if (!Complete(x)) continue;
      ++kept;
      for (int a = 0; a < n; ++a) u[a] = AnalysisProblem::Utility(p_.alternatives[a].coef, x);
      Tally(u, ranks, winning);
    }
    for (double& v : ranks) v /= std::max(1, kept);
    for (double& v : winning) v /= std::max(1, kept);
    return kept;
  }

 private:
  // Reduced row echelon form of the equalities: pivot_[r] = rhs - Σ coef · free.
  void Eliminate(std::vector<std::vector<double>> eq) {
    std::vector<bool> isPivot(dims_, false);
    std::vector<int> pivotColumns;
    size_t row = 0;
    for (int col = 0; col < dims_ && row < eq.size(); ++col) {
      size_t best = row;
      for (size_t r = row; r < eq.size(); ++r)
        if (std::fabs(eq[r][col]) > std::fabs(eq[best][col])) best = r;
      if (std::fabs(eq[best][col]) < 1e-12) continue;
      std::swap(eq[row], eq[best]);
      const double f = eq[row][col];
      for (double& v : eq[row]) v /= f;
      for (size_t r = 0; r < eq.size(); ++r)
        if (r != row && eq[r][col] != 0.0) {
          const double g = eq[r][col];
          for (int k = 0; k <= dims_; ++k) eq[r][k] -= g * eq[row][k];
        }
      pivotColumns.push_back(col);
      isPivot[col] = true;
      ++row;
    }
    for (size_t r = 0; r < pivotColumns.size(); ++r) pivots_.push_back({pivotColumns[r], eq[r]});
    for (int k = 0; k < dims_; ++k)
      if (!isPivot[k]) (k < p_.increments ? freeIncrements_ : freeErrors_).push_back(k);
  }

  bool Complete(std::vector<double>& x) const {
    for (const auto& [col, r] : pivots_) {
      double v = r[dims_];
      for (int k = 0; k < dims_; ++k)
        if (k != col) v -= r[k] * x[k];
      if (v < 0) return false;
      x[col] = v;
    }
    double errors = 0;
    for (int k = p_.increments; k < dims_; ++k) errors += x[k];
    if (errors > bound_) return false;
    for (const auto& r : at_least_) {
      double v = 0;
      for (int k = 0; k < dims_; ++k) v += r[k] * x[k];
      if (v < r[dims_]) return false;
    }
    return true;
  }

  void Tally(const std::vector<double>& u, std::vector<double>& ranks, std::vector<double>& winning) const {
    const int n = static_cast<int>(u.size());
    for (int a = 0; a < n; ++a) {
      int above = 0, tied = 0;
      for (int b = 0; b < n; ++b) {
        if (b == a) continue;
        if (u[b] > u[a] + kSampleTie) ++above;
        else if (u[b] >= u[a] - kSampleTie) ++tied;
        winning[a * n + b] += u[a] > u[b] + kSampleTie ? 1.0 : u[a] >= u[b] - kSampleTie ? 0.5 : 0.0;
      }
      for (int r = above; r <= above + tied; ++r) ranks[a * n + r] += 1.0 / (tied + 1);
    }
  }

  const AnalysisProblem& p_;
  double bound_;
  int dims_ = 0;
  std::vector<std::vector<double>> at_least_;
  std::vector<std::pair<int, std::vector<double>>> pivots_;
  std::vector<int> freeIncrements_, freeErrors_;
};

// A ranking that a hidden model reproduces with some pair tied: the model is
// moved along the simplex until the pair's utilities meet.
void TiedHiddenRanking(std::mt19937& random, SolvableProblem& problem) {
  AnalysisProblem snapshot;
  SetRanking(problem, {{0}, {1}});
  TakeAnalysisProblem(problem, ModelFor(problem), snapshot);
  std::vector<double> x(snapshot.increments);
  double total = 0;
  for (double& v : x) total += v = std::exponential_distribution<double>(1.0)(random);
  for (double& v : x) v /= total;
  const int n = static_cast<int>(snapshot.alternatives.size());
  const int a = std::uniform_int_distribution<int>(0, n - 1)(random);
  const int b = (a + 1 + std::uniform_int_distribution<int>(0, n - 2)(random)) % n;
  std::vector<double> d(snapshot.increments);
  double dx = 0;
  for (int t = 0; t < snapshot.increments; ++t) {
    d[t] = snapshot.alternatives[a].coef[t] - snapshot.alternatives[b].coef[t];
    dx += d[t] * x[t];
  }
  // Towards the vertex where d is most against dx's sign.
  int vertex = 0;
  for (int t = 1; t < snapshot.increments; ++t)
    if ((dx > 0 ? d[t] < d[vertex] : d[t] > d[vertex])) vertex = t;
  if (dx != 0.0 && (dx > 0) != (d[vertex] > 0) && d[vertex] != 0.0) {
    const double lambda = dx / (dx - d[vertex]);
    for (double& v : x) v *= 1.0 - lambda;
    x[vertex] += lambda;
  }
  RankByModel(problem, snapshot, x, 0.3, 0.8);
}

// Few alternatives and increments: the rejection sampler keeps enough of its draws.
void SmallProblem(std::mt19937& random, SolvableProblem& problem) {
  std::uniform_int_distribution<int> crits(2, 3), breaks(2, 3), alts(3, 5), value(0, 5), coin(0, 1);
  std::vector<CritSpec> criteria;
  for (int j = crits(random); j > 0; --j) criteria.push_back({coin(random), breaks(random)});
  std::vector<std::vector<float>> values(alts(random));
  for (auto& row : values)
    for (size_t j = 0; j < criteria.size(); ++j) row.push_back(2.0f * value(random));
  MakeProblem(problem, criteria, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.concaveFunctions = coin(random) && coin(random);
  problem.threshold = std::uniform_real_distribution<float>(0.02f, 0.15f)(random);
}

// Two to four alternatives in random classes: the errors of few entries.
void SmallRandomRanking(std::mt19937& random, SolvableProblem& problem) {
  std::vector<int> order(problem.alternativeCount);
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), random);
  order.resize(std::uniform_int_distribution<size_t>(2, std::min<size_t>(4, order.size()))(random));
  std::vector<std::vector<int>> classes;
  for (int alt : order) {
    if (classes.empty() || std::uniform_int_distribution<int>(0, 2)(random) > 0) classes.emplace_back();
    classes.back().push_back(alt);
  }
  SetRanking(problem, classes);
}

struct Comparison {
  double worst = 0;  // the largest |difference| / standard error
  int compared = 0;
};

// Every share of the sample against the rejection sampler's, in standard errors of both.
Comparison Compare(const AcceptabilityReport& sample, const std::vector<double>& ranks,
                   const std::vector<double>& winning, int exactDraws) {
  Comparison c;
  const double ess = std::min<double>(sample.sampling.effectiveSamples, sample.samples);
  auto check = [&](double mine, double exact) {
    const double variance = exact * (1 - exact) / exactDraws + mine * (1 - mine) / ess;
    const double difference = std::fabs(mine - exact);
    if (difference == 0.0) return;
    c.worst = std::max(c.worst, variance > 0 ? difference / std::sqrt(variance) : HUGE_VAL);
    ++c.compared;
  };
  const int n = sample.alternatives;
  for (size_t i = 0; i < ranks.size(); ++i) check(sample.RankShare(static_cast<int>(i) / n, static_cast<int>(i) % n), ranks[i]);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b) check(sample.Winning(a, b), winning[a * n + b]);
  return c;
}

TEST(Sampler, SharesMatchExactRejectionSamplingOnSmallProblems) {
  FakePlatform platform;
  std::mt19937 random(20270107);
  int problems = 0, withErrors = 0, withTies = 0, round = 0;
  double worst = 0;
  while (problems < 32 && round < 600) {
    SCOPED_TRACE(round);
    SolvableProblem problem;
    SmallProblem(random, problem);
    const bool consistent = round++ % 3 == 0;
    if (consistent)
      TiedHiddenRanking(random, problem);
    else
      SmallRandomRanking(random, problem);
    const AnalysisProblem snapshot = WithBestModel(problem);
    AnalysisControl control;
    // Models with errors: a margin wide next to the least sum of errors, for
    // the rejection sampler to keep enough of its draws.
    control.margin = 0.001;
    if (!consistent) {
      CompatibleModels least(snapshot, control);
      ASSERT_TRUE(least.Open());
      control.margin = std::max(0.1, 2.0 * least.Summary().bestError);
    }
    CompatibleModels set(snapshot, control);
    ASSERT_TRUE(set.Open());
    const bool errors = ModelSampler::SpaceFor(set.Summary()) == SampleSpace::WeightsAndErrors;
    if (!errors && problems - withErrors >= 22) continue;
    // Exact draws first: a polytope too thin for rejection sampling is passed over.
    RejectionSampler exact(snapshot, errors, set.Summary().bound);
    std::mt19937_64 exactRandom(round);
    std::vector<double> ranks, winning;
    constexpr int kExactDraws = 60000;
    if (exact.Draw(exactRandom, kExactDraws, 2000000, ranks, winning) < kExactDraws) continue;
    ++problems;
    withErrors += errors;
    bool ties = false;
    for (const auto& s : snapshot.statements) ties = ties || s.relation == Relation::Indifferent;
    withTies += ties;
    for (unsigned seed : {1u, 2u, 3u}) {
      control.seed = seed;
      control.samples = 20000;
      const AcceptabilityReport sample = SampleAcceptability(snapshot, control);
      ASSERT_EQ(sample.status, AnalysisStatus::Done);
      EXPECT_EQ(sample.sampling.space, errors ? SampleSpace::WeightsAndErrors : SampleSpace::Weights);
      EXPECT_LT(sample.sampling.maxRhat, 1.05);
      const Comparison c = Compare(sample, ranks, winning, kExactDraws);
      worst = std::max(worst, c.worst);
      EXPECT_LE(c.worst, 4.0) << "seed " << seed << ", " << c.compared << " shares compared";
    }
    if (HasFailure()) break;
  }
  RecordProperty("worst_standard_errors", std::to_string(worst));
  EXPECT_GE(problems, 30);
  EXPECT_GE(withErrors, 8);
  EXPECT_GE(withTies, 8);
}

// A generated ranking of 150 alternatives on 8 criteria that no model comes
// near (the least sum of errors is about 12) with the default margin of
// 0.001: the compatible models crowd within a sliver around the least-error
// model, where some twenty increments and most errors sit close to 0. The
// chains must forget their start there and agree.
TEST(Sampler, ChainsAgreeWhereTheModelsCrowdAroundTheLeastError) {
  FakePlatform platform;
  SolvableProblem problem;
  GenerateProblem(problem, 150, 150, BenchSeed(150));
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.01f;
  const AnalysisProblem snapshot = WithBestModel(problem);
  AnalysisControl control;
  const AcceptabilityReport sample = SampleAcceptability(snapshot, control);
  ASSERT_EQ(sample.status, AnalysisStatus::Done);
  ASSERT_EQ(sample.sampling.space, SampleSpace::WeightsAndErrors);
  EXPECT_GT(sample.compatible.bestError, 1.0);
  EXPECT_EQ(sample.samples, control.samples);
  EXPECT_LE(sample.sampling.maxRhat, kRhatWarning);
  EXPECT_GE(sample.sampling.effectiveSamples, 0.05 * control.samples);
}

// The area of the convex polygon (vertices in order) and its part where a·p + b > 0.
double Area(const std::vector<std::array<double, 2>>& polygon) {
  double twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto& p = polygon[i];
    const auto& q = polygon[(i + 1) % polygon.size()];
    twice += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(twice) / 2;
}

std::vector<std::array<double, 2>> Clip(const std::vector<std::array<double, 2>>& polygon, double a0, double a1,
                                        double b) {
  std::vector<std::array<double, 2>> out;
  auto side = [&](const std::array<double, 2>& p) { return a0 * p[0] + a1 * p[1] + b; };
  for (size_t i = 0; i < polygon.size(); ++i) {
    const auto& p = polygon[i];
    const auto& q = polygon[(i + 1) % polygon.size()];
    const double sp = side(p), sq = side(q);
    if (sp > 0) out.push_back(p);
    if ((sp > 0) != (sq > 0)) {
      const double t = sp / (sp - sq);
      out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
    }
  }
  return out;
}

// Two gain criteria, the first with three breakpoints (0, 5, 10), the second
// with two: the models are the increments (u, v, w) >= 0 adding up to 1, a
// triangle over (u, w). "C > D" at the threshold 0.2 asks u + w/2 >= 0.2
// (C = (5, 5), D = (0, 0)): the compatible models are a quadrilateral, and
// every pairwise share is the area of its part on one side of a line.
TEST(Sampler, TwoCriteriaSharesAreTheExactAreas) {
  FakePlatform platform;
  SolvableProblem problem;
  MakeProblem(problem, {{1, 3}, {1, 2}}, {{10, 0}, {0, 10}, {5, 5}, {0, 0}, {8, 3}});
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = 0.2f;
  SetRanking(problem, {{2}, {3}});
  const AnalysisProblem snapshot = WithBestModel(problem);
  ASSERT_EQ(snapshot.increments, 3);
  AnalysisControl control;
  control.samples = 40000;
  const AcceptabilityReport sample = SampleAcceptability(snapshot, control);
  ASSERT_EQ(sample.status, AnalysisStatus::Done);
  EXPECT_EQ(sample.sampling.space, SampleSpace::Weights);
  EXPECT_EQ(sample.sampling.dimensions, 2);
  // (u, w) with v = 1 - u - w, cut by u + w/2 >= 0.2.
  const std::vector<std::array<double, 2>> models =
      Clip({{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}, 1.0, 0.5, -0.2);
  const double whole = Area(models);
  const int n = sample.alternatives;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      // U = cu·u + cv·v + cw·w = (cu - cv)·u + (cw - cv)·w + cv.
      const auto& ca = snapshot.alternatives[a].coef;
      const auto& cb = snapshot.alternatives[b].coef;
      const double du = (ca[0] - cb[0]) - (ca[1] - cb[1]), dw = (ca[2] - cb[2]) - (ca[1] - cb[1]), dv = ca[1] - cb[1];
      const double exact = Area(Clip(models, du, dw, dv)) / whole;
      const double se = std::sqrt(std::max(exact * (1 - exact), 1e-12) / sample.sampling.effectiveSamples);
      EXPECT_NEAR(sample.Winning(a, b), exact, 4 * se + 1e-12) << snapshot.alternatives[a].name << " before "
                                                               << snapshot.alternatives[b].name;
    }
}

struct DominanceCase {
  const char* name;
  std::vector<std::vector<float>> alternatives;  // three gain criteria of two breakpoints
  std::vector<std::vector<int>> classes;
  float threshold;
  double dominatedFirst;  // the share of the models placing alternative 1 before alternative 0
};

std::ostream& operator<<(std::ostream& os, const DominanceCase& c) { return os << c.name; }

// Alternative 0 weakly dominates alternative 1: better on the third
// criterion only, or on the first. Where every compatible model gives the
// third criterion no weight, they always tie, and each side takes half.
const DominanceCase kDominanceCases[] = {
    // "x = y" says the third criterion weighs nothing.
    {"tied_by_an_indifference", {{5, 5, 10}, {5, 5, 0}, {0, 0, 10}, {0, 0, 0}}, {{2, 3}}, 0.1f, 0.5},
    // "x > y" by 1 leaves the third criterion no weight: a face every model lies on.
    {"tied_on_a_face", {{5, 5, 10}, {5, 5, 0}, {10, 10, 0}, {0, 0, 0}}, {{2}, {3}}, 1.0f, 0.5},
    // Better on the first criterion, which always weighs something.
    {"strictly_better", {{10, 5, 0}, {5, 5, 0}, {10, 0, 0}, {0, 0, 0}}, {{2}, {3}}, 0.3f, 0.0},
};

class DominanceTest : public ::testing::TestWithParam<DominanceCase> {};

TEST_P(DominanceTest, AWeaklyDominatedAlternativeNeverWins) {
  FakePlatform platform;
  SolvableProblem problem;
  const DominanceCase& c = GetParam();
  MakeProblem(problem, {{1, 2}, {1, 2}, {1, 2}}, c.alternatives);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = c.threshold;
  SetRanking(problem, c.classes);
  const AnalysisProblem snapshot = WithBestModel(problem);
  AnalysisControl control;
  control.samples = 4000;
  const AcceptabilityReport sample = SampleAcceptability(snapshot, control);
  ASSERT_EQ(sample.status, AnalysisStatus::Done);
  EXPECT_EQ(sample.sampling.space, SampleSpace::Weights);
  EXPECT_EQ(sample.Winning(1, 0), c.dominatedFirst);
  EXPECT_EQ(sample.Winning(0, 1), 1.0 - c.dominatedFirst);
  // Tied, the two share their ranks evenly.
  if (c.dominatedFirst == 0.5)
    for (int r = 0; r < sample.alternatives; ++r) EXPECT_NEAR(sample.RankShare(0, r), sample.RankShare(1, r), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, DominanceTest, ::testing::ValuesIn(kDominanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Chains of an autoregressive series x' = φ·x + noise, whose effective size
// is n·(1 - φ)/(1 + φ), and of chains that disagree.
std::vector<std::vector<double>> Autoregressive(double phi, int chains, int length, double shift, unsigned seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> noise;
  std::vector<std::vector<double>> out(chains);
  for (int c = 0; c < chains; ++c) {
    double x = noise(random) / std::sqrt(1 - phi * phi);
    for (int i = 0; i < length; ++i) {
      x = phi * x + noise(random);
      out[c].push_back(x + (c == 0 ? shift : 0.0));
    }
  }
  return out;
}

struct DiagnosticsCase {
  const char* name;
  double phi;
  double shift;  // of the first chain, in units of the others' spread
  double ess;    // the true effective share of the values (0: not checked)
  double rhatAtLeast, rhatAtMost;
};

std::ostream& operator<<(std::ostream& os, const DiagnosticsCase& c) { return os << c.name; }

const DiagnosticsCase kDiagnosticsCases[] = {
    {"independent", 0.0, 0.0, 1.0, 0.99, 1.01},
    {"correlated", 0.9, 0.0, 0.1 / 1.9, 0.99, 1.02},
    {"antithetic", -0.5, 0.0, 0.0, 0.99, 1.01},
    {"one_chain_elsewhere", 0.0, 2.0, 0.0, 1.2, 10.0},
};

class DiagnosticsTest : public ::testing::TestWithParam<DiagnosticsCase> {};

TEST_P(DiagnosticsTest, RhatAndEffectiveSizeMatchTheSeries) {
  const DiagnosticsCase& c = GetParam();
  const int chains = 4, length = 5000;
  const auto series = Autoregressive(c.phi, chains, length, c.shift, 7);
  const double rhat = SplitRhat(series);
  EXPECT_GE(rhat, c.rhatAtLeast);
  EXPECT_LE(rhat, c.rhatAtMost);
  const double ess = EffectiveSampleSize(series);
  EXPECT_LE(ess, chains * length);
  if (c.ess > 0) EXPECT_NEAR(ess / (chains * length), c.ess, 0.2 * c.ess);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagnosticsTest, ::testing::ValuesIn(kDiagnosticsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Diagnostics, AConstantQuantityHasConverged) {
  const std::vector<std::vector<double>> flat(3, std::vector<double>(100, 0.25));
  EXPECT_EQ(SplitRhat(flat), 1.0);
  EXPECT_EQ(EffectiveSampleSize(flat), 300.0);
}

}  // namespace
