#include "analysis/model_sampler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>

#include "analysis/chain_diagnostics.h"
#include "analysis/dense_algebra.h"
#include "analysis/parallel.h"
#include "solver/lp_engine.h"

// Over the increments and errors x = (w, e) the uniform law is what the
// compatible set asks for. Its errors come in pairs, e+ and e- of each entry,
// that the statements see only through their difference δ = e+ - e-, and the
// bound on the errors only through their sum σ >= |δ|. Given (w, δ), the sums
// range over {σ_k >= |δ_k|, Σ σ_k <= bound}, a simplex of volume
// ∝ (bound - Σ|δ_k|)^n for n entries; so over (w, δ) the law has the density
// ∝ (bound - Σ|δ_k|)^n, and the walk runs there, every chord drawn from that
// density exactly: half the dimensions, and none of the thin simplex of the
// sums. When the bound leaves no room (a margin of 0), the compatible models
// are the optimal face of the ranking LP, a polytope of (w, e) again, and the
// walk is uniform over it.

const char* SampleSpaceText(SampleSpace space) {
  return space == SampleSpace::Weights ? "weights" : "weights and errors";
}

namespace {

// A least sum of errors this small is none: the ranking is reproduced.
constexpr double kZeroError = 1e-9;
// An inequality that no compatible model keeps by more than this (its normal
// and the coordinates scaled to 1) holds as an equality: a margin of 0 leaves
// the bound on the errors this close.
constexpr double kTightSlack = 1e-6;
// A row whose normal lies this close to the equalities' span is constant on the polytope.
constexpr double kFlatRow = 1e-9;
// A centre this close to a row touches it.
constexpr double kNoRadius = 1e-9;
// The walk of each chain before its first sample, in sweeps (one step per dimension).
constexpr int kBurnInSweeps = 100;
// The rounding ends once the walk's spread in every rounded coordinate lies
// within this factor of the others, or after so many rounds.
constexpr double kRoundEnough = 2.0;
constexpr int kRoundingRounds = 8;
// The rounding's walks take at most about this many row operations in all
// (some seconds on one core, shared among the chains' threads), beyond its
// first two rounds: enough for some hundred dimensions.
constexpr double kRoundingWork = 2e10;
// More increments than this are watched through their criteria's weights.
constexpr int kWatchedIncrements = 256;
// Up to this many coordinates the sampler scales each by its range, an LP per end.
constexpr int kRangedCoordinates = 128;

enum class RowKind { Statement, Normalisation, Concavity, ErrorBound, NonNegative };

// g · x <= rhs (an inequality) or g · x = rhs (an equality).
struct Row {
  std::vector<int> index;
  std::vector<double> value;
  double rhs = 0;
  RowKind kind = RowKind::Statement;
  int ref = 0;  // the statement, or the coordinate held non-negative

  void Push(int i, double v) {
    index.push_back(i);
    value.push_back(v);
  }
  double Dot(const std::vector<double>& x) const {
    double s = 0;
    for (size_t k = 0; k < index.size(); ++k) s += value[k] * x[index[k]];
    return s;
  }
  double Norm() const {
    double s = 0;
    for (double v : value) s += v * v;
    return std::sqrt(s);
  }
  std::vector<double> Dense(int dims) const {
    std::vector<double> v(dims, 0.0);
    for (size_t k = 0; k < index.size(); ++k) v[index[k]] += value[k];
    return v;
  }
};

// Rows over some coordinates: equalities, inequalities, and which of these
// the whole polytope holds tight.
struct System {
  int dims = 0;
  std::vector<Row> equalities, inequalities;
  std::vector<char> tight;
};

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The statement's row V(upper) - V(lower) over (w, e), the errors written as
// the ranking LP writes them when the space has them.
Row StatementRow(const AnalysisProblem& p, int s, bool errors) {
  const AnalysisStatement& st = p.statements[s];
  Row r;
  r.kind = RowKind::Statement;
  r.ref = s;
  const auto& upper = p.entries[st.upper].coef;
  const auto& lower = p.entries[st.upper + 1].coef;
  for (int t = 0; t < p.increments; ++t)
    if (upper[t] != lower[t]) r.Push(t, upper[t] - lower[t]);
  if (errors) {
    const int e = p.increments;
    r.Push(e + 2 * st.upper, 1.0);
    r.Push(e + 2 * st.upper + 1, -1.0);
    r.Push(e + 2 * (st.upper + 1), -1.0);
    r.Push(e + 2 * (st.upper + 1) + 1, 1.0);
  }
  return r;
}

// The compatible polytope over x = (w, e), or over w alone.
System BuildSystem(const AnalysisProblem& p, bool errors, double bound) {
  System s;
  s.dims = p.increments + (errors ? 2 * static_cast<int>(p.entries.size()) : 0);
  for (size_t k = 0; k < p.statements.size(); ++k) {
    const AnalysisStatement& st = p.statements[k];
    Row r = StatementRow(p, static_cast<int>(k), errors);
    if (st.relation == Relation::Indifferent) {
      s.equalities.push_back(std::move(r));
    } else if (st.exact) {
      r.rhs = st.rhs;
      s.equalities.push_back(std::move(r));
    } else {
      for (double& v : r.value) v = -v;
      r.rhs = -st.rhs;
      s.inequalities.push_back(std::move(r));
    }
  }
  Row normal;
  normal.kind = RowKind::Normalisation;
  for (int t = 0; t < p.increments; ++t) normal.Push(t, 1.0);
  normal.rhs = 1.0;
  s.equalities.push_back(std::move(normal));
  if (p.concave)
    for (const auto& c : p.criteria)
      for (int t = 0; t + 1 < c.increments; ++t) {
        Row r;
        r.kind = RowKind::Concavity;
        r.Push(c.firstIncrement + t, -1.0);
        r.Push(c.firstIncrement + t + 1, 1.0);
        s.inequalities.push_back(std::move(r));
      }
  if (errors) {
    Row sum;
    sum.kind = RowKind::ErrorBound;
    for (int k = p.increments; k < s.dims; ++k) sum.Push(k, 1.0);
    sum.rhs = bound;
    s.inequalities.push_back(std::move(sum));
  }
  for (int k = 0; k < s.dims; ++k) {
    Row r;
    r.kind = RowKind::NonNegative;
    r.ref = k;
    r.Push(k, -1.0);
    s.inequalities.push_back(std::move(r));
  }
  return s;
}

// Each row of unit norm; rows without a coefficient drop out (false when such a row cannot hold).
bool Normalise(std::vector<Row>& rows, bool equalities) {
  std::vector<Row> kept;
  for (Row& r : rows) {
    const double norm = r.Norm();
    if (norm == 0.0) {
      if (equalities ? std::fabs(r.rhs) > kZeroError : r.rhs < -kZeroError) return false;
      continue;
    }
    for (double& v : r.value) v /= norm;
    r.rhs /= norm;
    kept.push_back(std::move(r));
  }
  rows = std::move(kept);
  return true;
}

// The rows over the scaled coordinates x = scale · x̃, of unit norm.
bool Scale(System& s, const std::vector<double>& scale) {
  for (auto* rows : {&s.equalities, &s.inequalities})
    for (Row& r : *rows)
      for (size_t k = 0; k < r.index.size(); ++k) r.value[k] *= scale[r.index[k]];
  return Normalise(s.equalities, true) && Normalise(s.inequalities, false);
}

// Adds g · x (+ extra columns) = rhs to lp, the row negated when rhs < 0.
void AddLpRow(LpData& lp, const Row& row, const std::vector<std::pair<int, double>>& extra) {
  const double sign = row.rhs < 0 ? -1.0 : 1.0;
  const int r = lp.rows++;
  for (size_t k = 0; k < row.index.size(); ++k) lp.Add(r, row.index[k], sign * row.value[k]);
  for (const auto& [col, v] : extra) lp.Add(r, col, sign * v);
  lp.rhs.push_back(sign * row.rhs);
}

// The engine for the sampler's own LPs: the tableau keeps to the sizes it solves well.
EngineKind EngineFor(const LpData& lp, EngineKind asked) {
  return asked == EngineKind::Tableau ? ChooseEngine(lp) : EngineKind::Library;
}

bool Solved(const LpData& lp, const LpResult& r) {
  return r.status == LpStatus::Optimal && CheckSolution(lp, r.x, kSolutionTolerance);
}

LpResult SolveChecked(LpSession& session, const LpData& lp) {
  LpResult r = session.Solve(LpProgress{});
  if (!Solved(lp, r)) r = session.SolveAnotherWay(LpProgress{});
  return r;
}

bool IsOwnBound(const Row& r) { return r.kind == RowKind::NonNegative; }

// The range of every coordinate over the polytope (x >= 0), an LP per end,
// shared among the threads; a range of (almost) nothing is taken as 1, the
// coordinate held by the rows anyway.
AnalysisStatus CoordinateRanges(const System& s, const AnalysisControl& control, std::vector<double>& ranges) {
  LpData lp;
  int slack = s.dims;
  for (const Row& r : s.equalities) AddLpRow(lp, r, {});
  for (const Row& r : s.inequalities)
    if (!IsOwnBound(r)) AddLpRow(lp, r, {{slack++, 1.0}});
  lp.cols = slack;
  lp.cost.assign(lp.cols, 0.0);
  ranges.assign(s.dims, 1.0);
  const int threads = std::min(ThreadCount(control.threads), std::max(1, s.dims / 16));
  std::atomic<bool> failed{false}, cancelled{false};
  ParallelFor(threads, threads, [&](int thread) {
    auto session = OpenLp(lp, EngineFor(lp, control.engine));
    if (!session) {
      failed = true;
      return;
    }
    std::vector<double> cost(lp.cols, 0.0);
    for (int j = thread; j < s.dims && !failed && !cancelled; j += threads) {
      if (control.Cancelled()) {
        cancelled = true;
        return;
      }
      double ends[2] = {0, 0};
      for (int side = 0; side < 2; ++side) {
        cost[j] = side == 0 ? 1.0 : -1.0;
        session->SetCost(cost);
        const LpResult r = SolveChecked(*session, lp);
        if (!Solved(lp, r)) {
          failed = true;
          return;
        }
        ends[side] = r.x[j];
      }
      cost[j] = 0.0;
      const double range = ends[1] - ends[0];
      ranges[j] = range > kTightSlack * 1e-3 ? range : 1.0;
    }
  });
  if (cancelled) return AnalysisStatus::Cancelled;
  return failed ? AnalysisStatus::Failed : AnalysisStatus::Done;
}

// The inequalities the whole polytope (x >= 0) holds tight: max Σ t_i with
// 0 <= t_i <= 1 and g_i · x + t_i <= h_i over the rows not yet seen loose,
// until none is. A row held tight is moved through the last point found, so
// that the rows held together leave room for a model even where they were
// only within kTightSlack of tight.
AnalysisStatus FindTight(System& s, const AnalysisControl& control) {
  const int D = s.dims;
  const int m = static_cast<int>(s.inequalities.size());
  LpData lp;
  lp.cols = D + 3 * m;
  for (const Row& r : s.equalities) AddLpRow(lp, r, {});
  for (int i = 0; i < m; ++i) {
    const int t = D + 3 * i;
    AddLpRow(lp, s.inequalities[i], {{t, 1.0}, {t + 1, 1.0}});
    Row cap;
    cap.rhs = 1.0;
    AddLpRow(lp, cap, {{t, 1.0}, {t + 2, 1.0}});
  }
  lp.cost.assign(lp.cols, 0.0);
  for (int i = 0; i < m; ++i) lp.cost[D + 3 * i] = -1.0;
  auto session = OpenLp(lp, EngineFor(lp, control.engine));
  if (!session) return AnalysisStatus::Failed;
  std::vector<char> loose(m, 0);
  std::vector<double> last;
  for (int round = 0; round <= m; ++round) {
    if (control.Cancelled()) return AnalysisStatus::Cancelled;
    const LpResult r = SolveChecked(*session, lp);
    if (!Solved(lp, r)) return AnalysisStatus::Failed;
    last.assign(r.x.begin(), r.x.begin() + D);
    bool found = false;
    for (int i = 0; i < m; ++i)
      if (!loose[i] && r.x[D + 3 * i] > kTightSlack) {
        loose[i] = 1;
        found = true;
        lp.cost[D + 3 * i] = 0.0;
      }
    if (!found) break;
    session->SetCost(lp.cost);
  }
  s.tight.assign(m, 0);
  for (int i = 0; i < m; ++i)
    if (!loose[i]) {
      s.tight[i] = 1;
      s.inequalities[i].rhs = s.inequalities[i].Dot(last);
    }
  return AnalysisStatus::Done;
}

// The span of the equalities and the rows held tight, and its complement.
SubspaceBases Directions(const System& s) {
  std::vector<std::vector<double>> held;
  for (const Row& r : s.equalities) held.push_back(r.Dense(s.dims));
  for (size_t i = 0; i < s.inequalities.size(); ++i)
    if (s.tight[i]) held.push_back(s.inequalities[i].Dense(s.dims));
  return SplitSpace(held, s.dims);
}

// |g| within the directions: the rate at which a ball in them reaches the row.
double Reach(const Row& g, const SubspaceBases& bases) {
  double along = 0;
  for (int k = 0; k < bases.span.cols; ++k) {
    const double* q = bases.span.Column(k);
    double dot = 0;
    for (size_t e = 0; e < g.index.size(); ++e) dot += g.value[e] * q[g.index[e]];
    along += dot * dot;
  }
  return std::sqrt(std::max(0.0, g.Norm() * g.Norm() - along));
}

// The Chebyshev centre over x >= 0: max r with g_i · x + reach_i · r <= h_i
// for the loose rows, the tight ones held, rows of reach < 0 left out, and
// the extra rows as they stand. centre gets x, the radius r.
AnalysisStatus ChebyshevCentre(const System& s, const std::vector<double>& reach, const std::vector<Row>& extra,
                               const AnalysisControl& control, std::vector<double>& centre, double& radius) {
  const int D = s.dims;
  const int m = static_cast<int>(s.inequalities.size());
  LpData lp;
  const int rCol = D;
  int slack = D + 1;
  for (const Row& r : s.equalities) AddLpRow(lp, r, {});
  for (int i = 0; i < m; ++i) {
    const Row& g = s.inequalities[i];
    if (reach[i] < 0) continue;
    if (s.tight[i])
      AddLpRow(lp, g, {});
    else if (!IsOwnBound(g) || reach[i] > 0.0)
      AddLpRow(lp, g, {{rCol, reach[i]}, {slack++, 1.0}});
  }
  for (const Row& r : extra) AddLpRow(lp, r, {{slack++, 1.0}});
  Row cap;
  cap.rhs = 1.0;
  AddLpRow(lp, cap, {{rCol, 1.0}, {slack++, 1.0}});
  lp.cols = slack;
  lp.cost.assign(lp.cols, 0.0);
  lp.cost[rCol] = -1.0;
  if (control.Cancelled()) return AnalysisStatus::Cancelled;
  auto session = OpenLp(lp, EngineFor(lp, control.engine));
  if (!session) return AnalysisStatus::Failed;
  const LpResult r = SolveChecked(*session, lp);
  if (!Solved(lp, r)) return AnalysisStatus::Failed;
  centre.assign(r.x.begin(), r.x.begin() + D);
  radius = std::max(0.0, r.x[rCol]);
  return AnalysisStatus::Done;
}

// Holds every loose row the point lies on; false when there was none.
bool HoldTouched(System& s, const std::vector<double>& point) {
  bool held = false;
  for (size_t i = 0; i < s.inequalities.size(); ++i) {
    Row& g = s.inequalities[i];
    if (s.tight[i] || g.rhs - g.Dot(point) > kTightSlack) continue;
    s.tight[i] = 1;
    g.rhs = g.Dot(point);
    held = true;
  }
  return held;
}

// A row over (w, e) as a row over (w, δ): each entry's pair of errors by
// their difference (the rows see e+ and e- with opposite signs).
Row ToDifferences(const Row& r, int increments) {
  Row out;
  out.kind = r.kind;
  out.ref = r.ref;
  out.rhs = r.rhs;
  std::vector<std::pair<int, double>> terms;
  for (size_t k = 0; k < r.index.size(); ++k) {
    const int i = r.index[k];
    if (i < increments) {
      out.Push(i, r.value[k]);
      continue;
    }
    const int entry = (i - increments) / 2;
    const double half = (i - increments) % 2 == 0 ? 0.5 * r.value[k] : -0.5 * r.value[k];
    auto it = std::find_if(terms.begin(), terms.end(), [&](const auto& t) { return t.first == increments + entry; });
    if (it == terms.end())
      terms.push_back({increments + entry, half});
    else
      it->second += half;
  }
  for (const auto& [i, v] : terms)
    if (v != 0.0) out.Push(i, v);
  return out;
}

}  // namespace

struct ModelSampler::Polytope {
  int increments = 0;
  int free = 0;  // the polytope's own dimension
  // Over the rounded coordinates y: the loose rows M · y <= slack, the
  // increments w = wCentre + W · y and, with differences of errors, the
  // differences δ = dCentre + Dl · y, the density ∝ (bound - Σ|δ|)^power.
  ColumnMatrix M, W, Dl;
  std::vector<double> slack, wCentre, dCentre;
  double bound = 0, power = 0;
  std::vector<double> columnNorm;         // of M's columns
  std::vector<std::vector<int>> watched;  // the increments of each quantity the diagnostics watch
  // Where each chain starts: the rounding's walks, each begun at the
  // Chebyshev centre, where they ended; and the random state they left.
  std::vector<std::vector<double>> starts;
  std::vector<std::mt19937_64> randoms;
};

namespace {

// Coordinate hit-and-run over a prepared polytope: the chord along one
// rounded coordinate, a point of it drawn from the density.
template <class Polytope>
class Walker {
 public:
  Walker(const Polytope& poly, uint64_t seed)
      : P_(poly), random_(seed), s_(poly.slack), w_(poly.wCentre), delta_(poly.dCentre), y_(poly.free, 0.0),
        coordinate_(0, std::max(0, poly.free - 1)), negligible_(std::exp(-60.0 / (poly.power + 1))) {}

  // The walk goes on from y, in the polytope's present coordinates.
  void MoveTo(std::vector<double> y) {
    y_ = std::move(y);
    Refresh();
  }
  // The random state goes on with the walk.
  std::mt19937_64& Random() { return random_; }

  void Step() {
    const int d = static_cast<int>(y_.size());
    if (d == 0) return;
    const int j = coordinate_(random_);
    const double* rate = P_.M.Column(j);
    const double small = 1e-12 * P_.columnNorm[j];
    double low = -HUGE_VAL, high = HUGE_VAL;
    for (int i = 0; i < P_.M.rows; ++i) {
      const double r = rate[i];
      if (r > small)
        high = std::min(high, std::max(0.0, s_[i]) / r);
      else if (r < -small)
        low = std::max(low, std::max(0.0, s_[i]) / r);
    }
    if (++steps_ % (8 * d) == 0) Refresh();
    if (P_.power > 0) {
      // The density's support bounds the chord as well.
      if (!ChordOfSupport(j, low, high)) return;
    }
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return;
    const double t = P_.power > 0 ? FromDensity(j, low, high)
                                  : std::uniform_real_distribution<double>(low, high)(random_);
    if (!std::isfinite(t)) return;
    Move(j, t);
  }

  const std::vector<double>& Increments() const { return w_; }
  const std::vector<double>& Position() const { return y_; }

 private:
  void Move(int j, double t) {
    y_[j] += t;
    const double* rate = P_.M.Column(j);
    for (int i = 0; i < P_.M.rows; ++i) s_[i] -= t * rate[i];
    const double* move = P_.W.Column(j);
    for (int k = 0; k < P_.W.rows; ++k) w_[k] += t * move[k];
    if (P_.Dl.rows) {
      const double* along = P_.Dl.Column(j);
      for (int k = 0; k < P_.Dl.rows; ++k) delta_[k] += t * along[k];
    }
  }

  // Σ|δ_k + t·u_k| <= bound, within [low, high] already: a line and a
  // convex set meet in an interval; both its ends are found by bisection
  // only when infinite ends leave nothing else to go by.
  bool ChordOfSupport(int j, double& low, double& high) {
    const double* u = P_.Dl.Column(j);
    double rate = 0;
    for (int k = 0; k < P_.Dl.rows; ++k) rate += std::fabs(u[k]);
    if (!(rate > 0)) return true;
    double used = 0;
    for (double v : delta_) used += std::fabs(v);
    // |δ + t·u|_1 <= |δ|_1 + |t|·|u|_1, and >= |t|·|u|_1 - |δ|_1.
    const double reach = (P_.bound + used) / rate;
    low = std::max(low, -reach);
    high = std::min(high, reach);
    return high > low;
  }

  // A point of the chord [low, high] from the density ∝ g(t)^power, where
  // g(t) = bound - Σ|δ_k + t·u_k| is concave and piecewise linear, its
  // pieces between the kinks -δ_k/u_k: each piece by its mass, then the
  // point within it by inverting its distribution.
  double FromDensity(int j, double low, double high) {
    const double* u = P_.Dl.Column(j);
    const double n = P_.power;
    kinks_.clear();
    double g = P_.bound, slope = 0;
    for (int k = 0; k < P_.Dl.rows; ++k) {
      const double a = delta_[k] + low * u[k];
      g -= std::fabs(a);
      if (u[k] == 0.0) continue;
      const double side = a > 0 ? 1.0 : a < 0 ? -1.0 : (u[k] > 0 ? 1.0 : -1.0);
      slope -= side * u[k];
      const double kink = -delta_[k] / u[k];
      if (kink > low && kink < high) kinks_.push_back({kink, 2.0 * std::fabs(u[k])});
    }
    std::sort(kinks_.begin(), kinks_.end());
    // The pieces' ends and values, and the largest value: a piece whose ends
    // lie below negligible_ times it weighs less than e^-60 of the peak's
    // neighbourhood, and is left out without its logarithms.
    ends_.clear();
    double t0 = low, g0 = g, peak = g;
    for (size_t k = 0; k <= kinks_.size(); ++k) {
      const double t1 = k < kinks_.size() ? kinks_[k].first : high;
      const double g1 = g0 + slope * (t1 - t0);
      ends_.push_back({t0, t1, g0, g1, slope});
      peak = std::max(peak, g1);
      if (k < kinks_.size()) slope -= kinks_[k].second;
      t0 = t1;
      g0 = g1;
    }
    if (!(peak > 0)) return std::nan("");
    const double floor = peak * negligible_;
    pieces_.clear();
    double best = -HUGE_VAL;
    for (const End& e : ends_) {
      if (std::max(e.g0, e.g1) < floor) continue;
      Piece piece = Clipped(e.t0, e.t1, e.g0, e.g1, e.slope, n);
      best = std::max(best, piece.logMass);
      pieces_.push_back(piece);
    }
    if (pieces_.empty() || !std::isfinite(best)) return std::nan("");
    double total = 0;
    for (Piece& piece : pieces_) total += piece.weight = std::exp(piece.logMass - best);
    double pick = std::uniform_real_distribution<double>(0.0, total)(random_);
    const Piece* chosen = &pieces_.back();
    for (const Piece& piece : pieces_) {
      if (piece.weight <= 0) continue;
      chosen = &piece;
      if ((pick -= piece.weight) <= 0) break;
    }
    const Piece& p = *chosen;
    const double v = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    if (p.flat) return p.t0 + v * (p.t1 - p.t0);
    // g from its distribution on [small, big]: (g^(n+1) - small^(n+1)) / (big^(n+1) - small^(n+1)).
    const double big = std::max(p.g0, p.g1), small = std::min(p.g0, p.g1);
    const double ratio = std::pow(small / big, n + 1);
    const double gt = big * std::pow(ratio + v * (1.0 - ratio), 1.0 / (n + 1));
    return std::clamp(p.t0 + (gt - p.g0) / p.slope, p.t0, p.t1);
  }

  struct Piece {
    double t0 = 0, t1 = 0, g0 = 0, g1 = 0, slope = 0;
    double logMass = -HUGE_VAL, weight = 0;
    bool flat = false;
  };
  struct End {
    double t0, t1, g0, g1, slope;
  };

  // The piece [t0, t1] where g > 0, and the log of ∫ g^n over it.
  static Piece Clipped(double t0, double t1, double g0, double g1, double slope, double n) {
    Piece p;
    if (!(t1 > t0) || (g0 <= 0 && g1 <= 0)) return p;
    if (g0 < 0) {
      t0 += -g0 / slope;
      g0 = 0;
    } else if (g1 < 0) {
      t1 -= g1 / slope;
      g1 = 0;
    }
    p.t0 = t0;
    p.t1 = t1;
    p.g0 = g0;
    p.g1 = g1;
    p.slope = slope;
    const double big = std::max(g0, g1), small = std::min(g0, g1);
    if (!(t1 > t0) || !(big > 0)) return p;
    if (big - small <= 1e-12 * big) {
      p.flat = true;
      p.logMass = n * std::log(big) + std::log(t1 - t0);
    } else {
      const double ratio = std::pow(small / big, n + 1);
      p.logMass = (n + 1) * std::log(big) + std::log1p(-ratio) - std::log((n + 1) * std::fabs(slope));
    }
    return p;
  }

  // The slacks, increments and differences again from the position, against drift.
  void Refresh() {
    s_ = P_.slack;
    w_ = P_.wCentre;
    delta_ = P_.dCentre;
    for (size_t j = 0; j < y_.size(); ++j) {
      const double v = y_[j];
      if (v == 0.0) continue;
      const double* rate = P_.M.Column(static_cast<int>(j));
      for (int i = 0; i < P_.M.rows; ++i) s_[i] -= v * rate[i];
      const double* move = P_.W.Column(static_cast<int>(j));
      for (int k = 0; k < P_.W.rows; ++k) w_[k] += v * move[k];
      if (P_.Dl.rows) {
        const double* along = P_.Dl.Column(static_cast<int>(j));
        for (int k = 0; k < P_.Dl.rows; ++k) delta_[k] += v * along[k];
      }
    }
  }

  const Polytope& P_;
  std::mt19937_64 random_;
  std::vector<double> s_, w_, delta_, y_;
  std::uniform_int_distribution<int> coordinate_;
  std::vector<std::pair<double, double>> kinks_;  // where, and by how much the slope falls
  std::vector<End> ends_;
  std::vector<Piece> pieces_;
  // (g / peak)^(power + 1) below e^-60 for g below this times the peak.
  double negligible_ = 0;
  long long steps_ = 0;
};

// The rows over y (x̃ = centre + basis · y) of the loose inequalities that
// are not constant along the basis, and their slacks at the centre.
void LooseRows(const System& s, const ColumnMatrix& basis, const std::vector<double>& centre, ColumnMatrix& M,
               std::vector<double>& slack) {
  const int D = s.dims, d = basis.cols;
  std::vector<double> byRow(static_cast<size_t>(D) * d);  // the basis row-major
  for (int j = 0; j < d; ++j)
    for (int k = 0; k < D; ++k) byRow[static_cast<size_t>(k) * d + j] = basis(k, j);
  std::vector<std::vector<double>> rows;
  slack.clear();
  for (size_t i = 0; i < s.inequalities.size(); ++i) {
    if (s.tight[i]) continue;
    const Row& g = s.inequalities[i];
    std::vector<double> along(d, 0.0);
    for (size_t e = 0; e < g.index.size(); ++e) {
      const double* n = byRow.data() + static_cast<size_t>(g.index[e]) * d;
      for (int j = 0; j < d; ++j) along[j] += g.value[e] * n[j];
    }
    double norm = 0;
    for (double v : along) norm += v * v;
    if (std::sqrt(norm) < kFlatRow) continue;
    rows.push_back(std::move(along));
    slack.push_back(std::max(0.0, g.rhs - g.Dot(centre)));
  }
  M = ColumnMatrix(static_cast<int>(rows.size()), d);
  for (size_t i = 0; i < rows.size(); ++i)
    for (int j = 0; j < d; ++j) M(static_cast<int>(i), j) = rows[i][j];
}

void ColumnNorms(const ColumnMatrix& M, std::vector<double>& norms) {
  norms.assign(M.cols, 0.0);
  for (int j = 0; j < M.cols; ++j) {
    double s = 0;
    const double* c = M.Column(j);
    for (int i = 0; i < M.rows; ++i) s += c[i] * c[i];
    norms[j] = std::sqrt(s);
  }
}

}  // namespace

SampleSpace ModelSampler::SpaceFor(const CompatibleSummary& set) {
  return set.bestError <= kZeroError ? SampleSpace::Weights : SampleSpace::WeightsAndErrors;
}

ModelSampler::ModelSampler(const AnalysisProblem& p, const CompatibleSummary& set, const AnalysisControl& control)
    : p_(p), set_(set), control_(control), space_(SpaceFor(set)), chains_(std::max(1, control.chains)) {}

ModelSampler::~ModelSampler() = default;

long long ModelSampler::MemoryNeeded(const AnalysisProblem& p, bool errors, int chains, long long samples) {
  const long long inc = p.increments;
  const long long entries = static_cast<long long>(p.entries.size());
  const long long dims = inc + (errors ? 2 * entries : 0);
  const long long rows = static_cast<long long>(p.statements.size()) + dims + inc + 2;
  const long long watched = std::min<long long>(inc, kWatchedIncrements);
  // The bases, the rows over them and their rounding, and each chain's state.
  const long long dense = 2 * dims * dims + rows * dims + 3 * dims * dims + 2 * inc * dims + entries * dims;
  const long long lp = EstimateLpMemory(2 * rows + 1, dims + 3 * rows + 1, rows * (inc + 8) + 3 * rows,
                                        EngineKind::Library);
  const long long series = samples * watched;
  return 8 * (dense + series + chains * (rows + 2 * dims + inc + 3 * entries)) + lp + rows * (inc + 8) * 16;
}

AnalysisStatus ModelSampler::Prepare() {
  auto poly = std::make_unique<Polytope>();
  const bool errors = space_ == SampleSpace::WeightsAndErrors;
  const int inc = p_.increments;
  const int entries = static_cast<int>(p_.entries.size());
  const double bound = std::max(set_.bound, 0.0);
  poly->increments = inc;
  System s = BuildSystem(p_, errors, bound);
  // Coordinates scaled to comparable ranges: each by its range over the
  // polytope when they are few, else the errors by the bound.
  std::vector<double> scale(s.dims, 1.0);
  if (s.dims <= kRangedCoordinates) {
    const AnalysisStatus ranged = CoordinateRanges(s, control_, scale);
    if (ranged != AnalysisStatus::Done) return ranged;
  }
  // The errors share one scale, so that a pair's difference stays one: the
  // room the bound leaves above the least sum, the width of what is thin.
  const double room = bound - std::max(0.0, set_.bestError);
  for (int k = inc; k < s.dims; ++k) scale[k] = room > kTightSlack ? room : bound > 0 ? bound : 1.0;
  if (!Scale(s, scale)) return AnalysisStatus::Failed;
  if (control_.Cancelled()) return AnalysisStatus::Cancelled;
  if (const AnalysisStatus found = FindTight(s, control_); found != AnalysisStatus::Done) return found;
  bool boundHeld = false;
  for (size_t i = 0; i < s.inequalities.size(); ++i)
    boundHeld = boundHeld || (s.tight[i] && s.inequalities[i].kind == RowKind::ErrorBound);
  const bool differences = errors && !boundHeld;

  // The walk's own coordinates: x̃ itself, or (w̃, δ̃) with δ̃ = ẽ+ - ẽ- per entry.
  System walk;
  if (!differences) {
    walk = s;
  } else {
    walk.dims = inc + entries;
    for (const Row& r : s.equalities) walk.equalities.push_back(ToDifferences(r, inc));
    for (size_t i = 0; i < s.inequalities.size(); ++i) {
      const Row& r = s.inequalities[i];
      if (r.kind == RowKind::ErrorBound || (r.kind == RowKind::NonNegative && r.ref >= inc)) continue;
      walk.inequalities.push_back(ToDifferences(r, inc));
      walk.tight.push_back(s.tight[i]);
    }
  }

  // The directions of the polytope and its Chebyshev centre within them. A
  // centre of no radius shows rows that were loose by rounding alone: those
  // it touches are held too, and the centre sought again.
  SubspaceBases bases;
  std::vector<double> centre;  // in the walk's coordinates
  for (int attempt = 0;; ++attempt) {
    if (control_.Cancelled()) return AnalysisStatus::Cancelled;
    bases = Directions(walk);
    double radius = 0;
    if (!differences) {
      std::vector<double> reach(walk.inequalities.size());
      for (size_t i = 0; i < reach.size(); ++i) reach[i] = walk.tight[i] ? 0.0 : Reach(walk.inequalities[i], bases);
      const AnalysisStatus centred = ChebyshevCentre(walk, reach, {}, control_, centre, radius);
      if (centred != AnalysisStatus::Done) return centred;
    } else {
      // Over x̃ = (w̃, ẽ), the ball measured in (w̃, δ̃); the sum of the
      // errors kept halfway between the least and the bound, within the
      // density's support.
      System lpSystem;
      lpSystem.dims = s.dims;
      lpSystem.equalities = s.equalities;
      std::vector<double> reach;
      size_t w = 0;
      for (size_t i = 0; i < s.inequalities.size(); ++i) {
        const Row& r = s.inequalities[i];
        if (r.kind == RowKind::ErrorBound || (r.kind == RowKind::NonNegative && r.ref >= inc)) continue;
        lpSystem.inequalities.push_back(r);
        lpSystem.tight.push_back(walk.tight[w]);
        const Row& own = walk.inequalities[w++];
        reach.push_back(walk.tight[w - 1] ? 0.0 : Reach(own, bases));
        lpSystem.inequalities.back().rhs = own.rhs;
      }
      Row sum;
      sum.kind = RowKind::ErrorBound;
      for (int k = inc; k < s.dims; ++k) sum.Push(k, scale[k]);
      sum.rhs = 0.5 * (std::max(0.0, set_.bestError) + bound);
      std::vector<double> x;
      const AnalysisStatus centred = ChebyshevCentre(lpSystem, reach, {sum}, control_, x, radius);
      if (centred != AnalysisStatus::Done) return centred;
      centre.assign(walk.dims, 0.0);
      for (int t = 0; t < inc; ++t) centre[t] = x[t];
      for (int k = 0; k < entries; ++k) centre[inc + k] = x[inc + 2 * k] - x[inc + 2 * k + 1];
    }
    if (bases.complement.cols == 0 || radius > kNoRadius) break;
    if (!HoldTouched(walk, centre) || attempt > static_cast<int>(walk.inequalities.size()))
      return AnalysisStatus::Failed;
  }
  const int d = bases.complement.cols;
  poly->free = d;
  LooseRows(walk, bases.complement, centre, poly->M, poly->slack);
  poly->W = ColumnMatrix(inc, d);
  poly->wCentre.resize(inc);
  for (int t = 0; t < inc; ++t) {
    poly->wCentre[t] = scale[t] * centre[t];
    for (int j = 0; j < d; ++j) poly->W(t, j) = scale[t] * bases.complement(t, j);
  }
  if (differences) {
    // The errors' scale is the bound's for every coordinate, both of a pair alike.
    const double unit = scale[inc];
    poly->Dl = ColumnMatrix(entries, d);
    poly->dCentre.resize(entries);
    for (int k = 0; k < entries; ++k) {
      poly->dCentre[k] = unit * centre[inc + k];
      for (int j = 0; j < d; ++j) poly->Dl(k, j) = unit * bases.complement(inc + k, j);
    }
    poly->bound = bound;
    poly->power = entries;
  }
  ColumnNorms(poly->M, poly->columnNorm);

  // Rounding: walks from the centre, one per chain, their covariance made
  // the identity, round after round until their spread is about even in
  // every coordinate. The walks go on from round to round (the first burns
  // in), and the chains start where they ended.
  const int walkers = chains_;
  std::vector<std::vector<double>> positions(walkers, std::vector<double>(d, 0.0));
  std::vector<std::mt19937_64> randoms;
  for (int w = 0; w < walkers; ++w)
    randoms.emplace_back(Mix(control_.seed * 0x100000001B3ULL + static_cast<uint64_t>(w) + 1));
  const int collections = std::max(400, 8 * d) / walkers + 1;
  // What a step costs: its rows, and the density's kinks sorted.
  const double stepCost = poly->M.rows + (poly->power > 0 ? entries * (2.0 + std::log2(entries + 1.0)) : 0.0);
  double spent = 0;
  for (int round = 0; d > 0 && round < kRoundingRounds; ++round) {
    // Each round walks twice as far as the one before: what was too long to
    // be seen by one shows in the next, as long as the work allows.
    const long long gap = std::max(1LL, static_cast<long long>(d / 2) << round);
    const double work = stepCost * static_cast<double>(gap) * collections * walkers;
    if (round > 1 && spent + work > kRoundingWork) break;
    spent += work;
    if (control_.Cancelled()) return AnalysisStatus::Cancelled;
    std::vector<ColumnMatrix> points(walkers, ColumnMatrix(d, collections));
    ParallelFor(walkers, control_.threads, [&](int w) {
      Walker<Polytope> walk(*poly, 0);
      walk.Random() = randoms[w];
      walk.MoveTo(positions[w]);
      if (round == 0)
        for (long long k = 0; k < static_cast<long long>(kBurnInSweeps) * d; ++k) walk.Step();
      for (int c = 0; c < collections; ++c) {
        for (long long k = 0; k < gap; ++k) walk.Step();
        std::copy(walk.Position().begin(), walk.Position().end(), points[w].Column(c));
      }
      positions[w] = walk.Position();
      randoms[w] = walk.Random();
    });
    if (d == 1) break;
    const int count = walkers * collections;
    std::vector<double> mean(d, 0.0);
    for (const auto& chain : points)
      for (int c = 0; c < collections; ++c)
        for (int j = 0; j < d; ++j) mean[j] += chain(j, c) / count;
    ColumnMatrix cov(d, d);
    ParallelFor(d, control_.threads, [&](int j) {
      for (int i = j; i < d; ++i) {
        double sum = 0;
        for (const auto& chain : points)
          for (int c = 0; c < collections; ++c) sum += (chain(i, c) - mean[i]) * (chain(j, c) - mean[j]);
        cov(i, j) = cov(j, i) = sum / (count - 1);
      }
    });
    double trace = 0;
    for (int j = 0; j < d; ++j) trace += cov(j, j);
    if (!(trace > 0)) break;
    for (int j = 0; j < d; ++j) cov(j, j) += 1e-12 * trace / d;
    ColumnMatrix lower;
    if (!CholeskyFactor(cov, lower)) break;
    double least = HUGE_VAL, most = 0;
    for (int j = 0; j < d; ++j) {
      least = std::min(least, lower(j, j));
      most = std::max(most, lower(j, j));
    }
    poly->M = Multiply(poly->M, lower, control_.threads);
    poly->W = Multiply(poly->W, lower, control_.threads);
    if (poly->Dl.rows) poly->Dl = Multiply(poly->Dl, lower, control_.threads);
    ColumnNorms(poly->M, poly->columnNorm);
    // The walks' positions in the new coordinates: y = L · y'.
    for (auto& y : positions) SolveLower(lower, y);
    if (most <= kRoundEnough * least) break;
  }
  poly->starts = std::move(positions);
  poly->randoms = std::move(randoms);

  // The quantities the diagnostics watch: each increment, or each criterion's weight.
  if (inc <= kWatchedIncrements) {
    for (int t = 0; t < inc; ++t) poly->watched.push_back({t});
  } else {
    for (const auto& c : p_.criteria) {
      std::vector<int> own;
      for (int t = 0; t < c.increments; ++t) own.push_back(c.firstIncrement + t);
      poly->watched.push_back(own);
    }
  }
  polytope_ = std::move(poly);
  return AnalysisStatus::Done;
}

AnalysisStatus ModelSampler::Draw(int samples, const SampleVisitor& visit, SamplingSummary& summary) {
  summary = SamplingSummary{};
  summary.space = space_;
  summary.chains = chains_;
  summary.requested = samples;
  if (!polytope_) return AnalysisStatus::Failed;
  const Polytope& poly = *polytope_;
  summary.dimensions = poly.free;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(kSamplingTimeFactor * std::max(0.0, control_.timeLimit)));
  std::atomic<bool> timedOut{false}, cancelled{false};
  std::atomic<int> drawn{0};
  const int watched = static_cast<int>(poly.watched.size());
  // series[chain][quantity][sample]
  std::vector<std::vector<std::vector<double>>> series(chains_, std::vector<std::vector<double>>(watched));
  const int sweep = std::max(1, poly.free);
  ParallelFor(chains_, control_.threads, [&](int chain) {
    const int quota = samples / chains_ + (chain < samples % chains_ ? 1 : 0);
    for (auto& s : series[chain]) s.reserve(quota);
    Walker<Polytope> walk(poly, 0);
    walk.Random() = poly.randoms[chain];
    walk.MoveTo(poly.starts[chain]);
    for (long long k = 0; k < static_cast<long long>(kBurnInSweeps) * sweep; ++k) {
      if (k % 4096 == 0 && (control_.Cancelled() || std::chrono::steady_clock::now() > deadline)) break;
      walk.Step();
    }
    for (int n = 0; n < quota; ++n) {
      if (cancelled.load(std::memory_order_relaxed) || timedOut.load(std::memory_order_relaxed)) return;
      if (control_.Cancelled()) {
        cancelled = true;
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        timedOut = true;
        return;
      }
      for (int s = 0; s < sweep; ++s) walk.Step();
      const std::vector<double>& w = walk.Increments();
      visit(chain, w);
      for (int q = 0; q < watched; ++q) {
        double v = 0;
        for (int t : poly.watched[q]) v += w[t];
        series[chain][q].push_back(v);
      }
      const int done = ++drawn;
      if (chain == 0 && n % 64 == 0) control_.Report(done, samples);
    }
  });
  if (cancelled || control_.Cancelled()) return AnalysisStatus::Cancelled;
  summary.samples = drawn;
  summary.timedOut = timedOut;
  // The diagnostics over the chains' common length.
  size_t common = series.empty() || series[0].empty() ? 0 : series[0][0].size();
  for (const auto& chain : series)
    for (const auto& s : chain) common = std::min(common, s.size());
  if (common < 4 || watched == 0) {
    summary.effectiveSamples = 0;
    summary.maxRhat = std::nan("");
  } else {
    double ess = HUGE_VAL, rhat = 1.0;
    for (int q = 0; q < watched; ++q) {
      std::vector<std::vector<double>> chains;
      for (const auto& chain : series) chains.emplace_back(chain[q].begin(), chain[q].begin() + common);
      ess = std::min(ess, EffectiveSampleSize(chains));
      rhat = std::max(rhat, SplitRhat(chains));
    }
    summary.effectiveSamples = ess;
    summary.maxRhat = rhat;
  }
  control_.Report(samples, samples);
  return AnalysisStatus::Done;
}
