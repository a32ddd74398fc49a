#include "analysis/acceptability.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

// The polytope is written over x = (w, e): the increments and the two errors
// of every entry (e+ at 2k, e- at 2k + 1 after the increments), the columns
// that make a model; the surpluses and slacks of the ranking LP are functions
// of them, so a uniform sample of x is a uniform sample of the compatible
// models. Equalities: the normalisation, the indifferences and the exact
// preferences, and any inequality every vertex found holds tight (the
// polytope lies in it). Inequalities: the strict statements, the concavity
// rows, the bound on the sum of errors, x >= 0.
//
// A step of hit-and-run draws a direction uniformly in the equalities' null
// space, finds the chord of the polytope through x along it, and moves to a
// uniform point of the chord.

namespace {

struct SparseRow {
  std::vector<int> index;
  std::vector<double> value;
  double Dot(const std::vector<double>& x) const {
    double s = 0;
    for (size_t i = 0; i < index.size(); ++i) s += value[i] * x[index[i]];
    return s;
  }
};

// g · x <= h.
struct Inequality {
  SparseRow row;
  double bound = 0;
};

// The steps between two samples kept, and the sweeps of them before the first:
// a compromise between how far the chain moves from one sample to the next
// and the time a sample of ten thousand may take.
constexpr int kStepsBetweenSamples = 10;
constexpr int kWarmUpSweeps = 100;
// Below this slack an inequality counts as tight at the starting point.
constexpr double kTight = 1e-9;
// Beyond this an inequality counts as broken at the starting point.
constexpr double kOutside = 1e-3;
// How many further compatible models, for random objectives, the start averages.
constexpr int kRandomVertices = 8;

class Polytope {
 public:
  explicit Polytope(const AnalysisProblem& p, double bound) : p_(p), dims_(p.increments + 2 * int(p.entries.size())) {
    for (size_t s = 0; s < p.statements.size(); ++s) {
      const AnalysisStatement& st = p.statements[s];
      SparseRow r = StatementRow(st.upper, st.upper + 1);
      if (st.relation == Relation::Indifferent || st.exact) {
        equalities_.push_back(r);
        continue;
      }
      for (double& v : r.value) v = -v;
      inequalities_.push_back({r, -st.rhs});
    }
    SparseRow normal;
    for (int t = 0; t < p.increments; ++t) {
      normal.index.push_back(t);
      normal.value.push_back(1.0);
    }
    equalities_.push_back(normal);
    if (p.concave)
      for (const auto& c : p.criteria)
        for (int t = 0; t + 1 < c.increments; ++t)
          inequalities_.push_back({{{c.firstIncrement + t, c.firstIncrement + t + 1}, {-1.0, 1.0}}, 0.0});
    SparseRow errors;
    for (int k = p.increments; k < dims_; ++k) {
      errors.index.push_back(k);
      errors.value.push_back(1.0);
    }
    inequalities_.push_back({errors, bound});
    for (int k = 0; k < dims_; ++k) inequalities_.push_back({{{k}, {-1.0}}, 0.0});
  }

  int Dimensions() const { return dims_; }

  // Takes x as the start: the inequalities tight there join the equalities
  // (a coordinate at its bound 0 is held there outright), whose basis is then
  // made orthonormal. False when x lies outside.
  bool Start(const std::vector<double>& x) {
    x_ = x;
    held_.assign(dims_, false);
    std::vector<Inequality> loose;
    for (const Inequality& q : inequalities_) {
      const double slack = q.bound - q.row.Dot(x_);
      // The vertices are checked to kSolutionTolerance, relative to their rows'
      // size: a start that close outside counts as on the bound.
      if (slack < -kOutside) return false;
      if (slack >= kTight)
        loose.push_back(q);
      else if (q.row.index.size() == 1)
        held_[q.row.index[0]] = true;
      else
        equalities_.push_back(q.row);
    }
    inequalities_ = std::move(loose);
    Orthonormalise();
    RefreshSlacks();
    return true;
  }

  // One hit-and-run step.
  void Step(std::mt19937_64& random) {
    std::normal_distribution<double> normal;
    for (int k = 0; k < dims_; ++k) direction_[k] = held_[k] ? 0.0 : normal(random);
    for (const auto& q : basis_) {
      double dot = 0;
      for (int k = 0; k < dims_; ++k) dot += q[k] * direction_[k];
      for (int k = 0; k < dims_; ++k) direction_[k] -= dot * q[k];
    }
    double low = -HUGE_VAL, high = HUGE_VAL;
    for (size_t i = 0; i < inequalities_.size(); ++i) {
      const double rate = inequalities_[i].row.Dot(direction_);
      rates_[i] = rate;
      const double room = std::max(0.0, slack_[i]);
      if (rate > 1e-14)
        high = std::min(high, room / rate);
      else if (rate < -1e-14)
        low = std::max(low, room / rate);
    }
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return;
    const double t = std::uniform_real_distribution<double>(low, high)(random);
    for (int k = 0; k < dims_; ++k) x_[k] += t * direction_[k];
    for (size_t i = 0; i < inequalities_.size(); ++i) slack_[i] -= t * rates_[i];
    if (++steps_ % 256 == 0) RefreshSlacks();
  }

  const std::vector<double>& Point() const { return x_; }

 private:
  SparseRow StatementRow(int upper, int lower) const {
    SparseRow r;
    for (int t = 0; t < p_.increments; ++t) {
      const double d = p_.entries[upper].coef[t] - p_.entries[lower].coef[t];
      if (d != 0.0) {
        r.index.push_back(t);
        r.value.push_back(d);
      }
    }
    const int e = p_.increments;
    r.index.insert(r.index.end(), {e + 2 * upper, e + 2 * upper + 1, e + 2 * lower, e + 2 * lower + 1});
    r.value.insert(r.value.end(), {1.0, -1.0, -1.0, 1.0});
    return r;
  }

  // Gram-Schmidt on the equalities' rows; dependent rows drop out.
  void Orthonormalise() {
    basis_.clear();
    for (const SparseRow& r : equalities_) {
      // Over the coordinates that move: the held ones take no part in a direction.
      std::vector<double> v(dims_, 0.0);
      for (size_t i = 0; i < r.index.size(); ++i)
        if (!held_[r.index[i]]) v[r.index[i]] += r.value[i];
      for (int pass = 0; pass < 2; ++pass)
        for (const auto& q : basis_) {
          double dot = 0;
          for (int k = 0; k < dims_; ++k) dot += q[k] * v[k];
          for (int k = 0; k < dims_; ++k) v[k] -= dot * q[k];
        }
      double norm = 0;
      for (double c : v) norm += c * c;
      norm = std::sqrt(norm);
      if (norm < 1e-9) continue;
      for (double& c : v) c /= norm;
      basis_.push_back(std::move(v));
    }
    direction_.assign(dims_, 0.0);
    rates_.assign(inequalities_.size(), 0.0);
  }

  void RefreshSlacks() {
    slack_.resize(inequalities_.size());
    for (size_t i = 0; i < inequalities_.size(); ++i) slack_[i] = inequalities_[i].bound - inequalities_[i].row.Dot(x_);
  }

  const AnalysisProblem& p_;
  int dims_;
  std::vector<SparseRow> equalities_;
  std::vector<Inequality> inequalities_;
  std::vector<std::vector<double>> basis_;
  std::vector<bool> held_;  // per coordinate: held at 0
  std::vector<double> x_, slack_, direction_, rates_;
  long long steps_ = 0;
};

// A point inside the compatible models: the average of the vertices that
// minimise and maximise every criterion's weight and a few random objectives.
bool StartingPoint(const AnalysisProblem& p, CompatibleModels& set, std::mt19937_64& random,
                   std::vector<double>& start) {
  const RankingLp& lp = set.Lp();
  const int errors = 2 * static_cast<int>(p.entries.size());
  start.assign(p.increments + errors, 0.0);
  int vertices = 0;
  auto add = [&](const std::vector<double>& cost) {
    std::vector<double> w, full;
    if (!set.Minimise(cost, w, &full)) return false;
    for (int t = 0; t < p.increments; ++t) start[t] += full[t];
    for (int k = 0; k < errors; ++k) start[p.increments + k] += full[lp.firstError + k];
    ++vertices;
    return true;
  };
  for (const auto& c : p.criteria)
    for (double sign : {1.0, -1.0}) {
      std::vector<double> cost(lp.lp.cols, 0.0);
      for (int t = 0; t < c.increments; ++t) cost[c.firstIncrement + t] = sign;
      if (!add(cost)) return false;
    }
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int k = 0; k < kRandomVertices; ++k) {
    std::vector<double> cost(lp.lp.cols, 0.0);
    for (int t = 0; t < p.increments; ++t) cost[t] = uniform(random);
    for (int e = 0; e < errors; ++e) cost[lp.firstError + e] = uniform(random);
    if (!add(cost)) return false;
  }
  for (double& v : start) v /= vertices;
  // Raising both errors of an entry alike changes none of its values, only
  // the sum of errors: half the room the bound leaves goes to every error, so
  // that none starts at its bound 0 (an inequality tight at the start would
  // be taken for one the whole polytope holds tight).
  double sum = 0;
  for (int k = 0; k < errors; ++k) sum += start[p.increments + k];
  const double room = set.Summary().bound - sum;
  if (room > 0 && errors > 0)
    for (int k = 0; k < errors; ++k) start[p.increments + k] += room / (2.0 * errors);
  return true;
}

}  // namespace

AcceptabilityReport SampleAcceptability(const AnalysisProblem& p, const AnalysisControl& control) {
  AcceptabilityReport report;
  const int n = static_cast<int>(p.alternatives.size());
  report.alternatives = n;
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  std::mt19937_64 random(control.seed);
  std::vector<double> start;
  if (!StartingPoint(p, set, random, start)) return report;
  Polytope polytope(p, report.compatible.bound);
  if (!polytope.Start(start)) return report;

  const int between = kStepsBetweenSamples;
  for (int k = 0; k < kWarmUpSweeps * between; ++k) polytope.Step(random);
  std::vector<long long> rankCounts(n * n, 0), before(n * n, 0);
  std::vector<int> order(n), position(n);
  std::vector<double> utility(n);
  const int samples = std::max(1, control.samples);
  for (int s = 0; s < samples; ++s) {
    if (s % 64 == 0) {
      if (control.Cancelled()) {
        report.status = AnalysisStatus::Cancelled;
        return report;
      }
      control.Report(s, samples);
    }
    for (int k = 0; k < between; ++k) polytope.Step(random);
    const std::vector<double>& x = polytope.Point();
    for (int a = 0; a < n; ++a) utility[a] = AnalysisProblem::Utility(p.alternatives[a].coef, x);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return utility[a] > utility[b]; });
    for (int r = 0; r < n; ++r) {
      position[order[r]] = r;
      ++rankCounts[order[r] * n + r];
    }
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) before[a * n + b] += position[a] < position[b];
  }
  report.samples = samples;
  report.rankShares.resize(n * n);
  report.winning.resize(n * n);
  for (int i = 0; i < n * n; ++i) {
    report.rankShares[i] = static_cast<double>(rankCounts[i]) / samples;
    report.winning[i] = static_cast<double>(before[i]) / samples;
  }
  control.Report(samples, samples);
  report.status = AnalysisStatus::Done;
  return report;
}
