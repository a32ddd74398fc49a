#include "analysis/model_sampler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>

#include "analysis/chain_diagnostics.h"
#include "analysis/dense_algebra.h"
#include "analysis/parallel.h"
#include "analysis/ranking_lp.h"
#include "analysis/vertex_frame.h"
#include "solver/lp_engine.h"

// Two walks, one for each space.
//
// Over the increments w alone, the models form a polytope that is no thinner
// than its statements make it: its equalities are eliminated, its coordinates
// rounded by the covariance of short walks from its Chebyshev centre, and
// coordinate hit-and-run runs in the rounded coordinates.
//
// Over the increments and errors x = (w, e), the compatible models are those
// whose sum of errors stays within a narrow margin of the least one: a small
// neighbourhood of the optimum of the ranking LP, where dozens of faces (the
// increments and errors at 0) meet. A walk along any direction oblique to
// those faces is cut short by whichever lies nearest, and stalls however the
// coordinates are rounded. So the walk runs in the coordinates of the
// optimal basis instead (vertex_frame.h): each nonbasic column moves alone,
// bounded by its own 0 and by the basic columns it moves, the bound on the
// errors among them; near the optimum that polytope is nearly the simplex
// the reduced costs cut from the corner, on which coordinate moves mix within
// a few sweeps. The map from those coordinates to x is affine, so the walk is
// uniform over the models in either.

const char* SampleSpaceText(SampleSpace space) {
  return space == SampleSpace::Weights ? "weights" : "weights and errors";
}

namespace {

// A least sum of errors this small is none: the ranking is reproduced.
constexpr double kZeroError = 1e-9;
// An inequality that no compatible model keeps by more than this (its normal
// and the coordinates scaled to 1) holds as an equality.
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
// The rounded walk over the increments keeps one model every dimensions / 4
// sweeps (a chord along a rounded coordinate moves it about as far as one
// along a random direction, and hit-and-run forgets its start after some
// dimensions of sweeps), as long as each chain's walk stays within this many
// row operations (a second or two on one core).
constexpr int kDimensionsPerSweep = 4;
constexpr double kDrawWork = 4e9;
// The walk in a basis's coordinates computes its basic values afresh after
// this many sweeps, against the drift of its updates.
constexpr int kRefreshSweeps = 8;

enum class RowKind { Statement, Normalisation, Concavity, NonNegative };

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

// The random stream of chain `chain` under seed.
std::mt19937_64 ChainRandom(unsigned long long seed, int chain) {
  return std::mt19937_64(Mix(seed * 0x100000001B3ULL + static_cast<uint64_t>(chain) + 1));
}

// The statement's row V(upper) - V(lower) over w.
Row StatementRow(const AnalysisProblem& p, int s) {
  const AnalysisStatement& st = p.statements[s];
  Row r;
  r.kind = RowKind::Statement;
  r.ref = s;
  const auto& upper = p.entries[st.upper].coef;
  const auto& lower = p.entries[st.upper + 1].coef;
  for (int t = 0; t < p.increments; ++t)
    if (upper[t] != lower[t]) r.Push(t, upper[t] - lower[t]);
  return r;
}

// The models that reproduce every statement, over w.
System BuildSystem(const AnalysisProblem& p) {
  System s;
  s.dims = p.increments;
  for (size_t k = 0; k < p.statements.size(); ++k) {
    const AnalysisStatement& st = p.statements[k];
    Row r = StatementRow(p, static_cast<int>(k));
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

}  // namespace

struct ModelSampler::Polytope {
  int increments = 0;
  int free = 0;  // the polytope's own dimension
  // Over w, rounded: the loose rows M · y <= slack over the rounded
  // coordinates y, the increments w = wCentre + W · y.
  ColumnMatrix M, W;
  std::vector<double> slack, wCentre;
  std::vector<double> columnNorm;  // of M's columns
  // Over (w, e): the coordinates of the optimal basis, and the optimum.
  VertexFrame frame;
  std::vector<double> vertex;
  std::vector<std::vector<int>> watched;  // the increments of each quantity the diagnostics watch
  // Where each chain starts, and the random state it starts with.
  std::vector<std::vector<double>> starts;
  std::vector<std::mt19937_64> randoms;
};

namespace {

// One chain's walk, in whichever coordinates its space takes.
class ChainWalk {
 public:
  virtual ~ChainWalk() = default;
  virtual void Step() = 0;
  // The model where the walk stands.
  virtual const std::vector<double>& Increments() = 0;
};

// Coordinate hit-and-run over the rounded polytope of the increments: the
// chord along one rounded coordinate, a uniform point of it.
class Walker : public ChainWalk {
 public:
  explicit Walker(const ModelSampler::Polytope& poly)
      : P_(poly), s_(poly.slack), w_(poly.wCentre), y_(poly.free, 0.0), coordinate_(0, std::max(0, poly.free - 1)) {}

  // The walk goes on from y, in the polytope's present coordinates.
  void MoveTo(std::vector<double> y) {
    y_ = std::move(y);
    Refresh();
  }
  // The random state goes on with the walk.
  std::mt19937_64& Random() { return random_; }

  void Step() override {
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
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return;
    const double t = std::uniform_real_distribution<double>(low, high)(random_);
    if (!std::isfinite(t)) return;
    Move(j, t);
  }

  const std::vector<double>& Increments() override { return w_; }
  const std::vector<double>& Position() const { return y_; }

 private:
  void Move(int j, double t) {
    y_[j] += t;
    const double* rate = P_.M.Column(j);
    for (int i = 0; i < P_.M.rows; ++i) s_[i] -= t * rate[i];
    const double* move = P_.W.Column(j);
    for (int k = 0; k < P_.W.rows; ++k) w_[k] += t * move[k];
  }

  // The slacks and increments again from the position, against drift.
  void Refresh() {
    s_ = P_.slack;
    w_ = P_.wCentre;
    for (size_t j = 0; j < y_.size(); ++j) {
      const double v = y_[j];
      if (v == 0.0) continue;
      const double* rate = P_.M.Column(static_cast<int>(j));
      for (int i = 0; i < P_.M.rows; ++i) s_[i] -= v * rate[i];
      const double* move = P_.W.Column(static_cast<int>(j));
      for (int k = 0; k < P_.W.rows; ++k) w_[k] += v * move[k];
    }
  }

  const ModelSampler::Polytope& P_;
  std::mt19937_64 random_;
  std::vector<double> s_, w_, y_;
  std::uniform_int_distribution<int> coordinate_;
  long long steps_ = 0;
};

// Coordinate hit-and-run in the coordinates of a basis: a nonbasic column,
// its chord between its own 0 and the first basic column it would take
// below 0, a uniform point of it.
class FrameWalker : public ChainWalk {
 public:
  FrameWalker(const ModelSampler::Polytope& poly, std::vector<double> x, std::mt19937_64 random)
      : F_(poly.frame), x_(std::move(x)), w_(poly.increments), random_(random),
        coordinate_(0, std::max(0, static_cast<int>(poly.frame.nonbasic.size()) - 1)),
        refresh_(static_cast<long long>(kRefreshSweeps) * std::max<size_t>(1, poly.frame.nonbasic.size())) {
    F_.Complete(x_);
  }

  void Step() override {
    if (F_.nonbasic.empty()) return;
    const int j = coordinate_(random_);
    const int col = F_.nonbasic[j];
    double low = -x_[col], high = HUGE_VAL;
    for (const VertexFrame::Rate& r : F_.rates[j]) {
      const double left = std::max(0.0, x_[F_.basic[r.row]]);
      if (r.rate > 0)
        high = std::min(high, left / r.rate);
      else
        low = std::max(low, left / r.rate);
    }
    if (++steps_ % refresh_ == 0) F_.Complete(x_);
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return;
    const double t = std::uniform_real_distribution<double>(low, high)(random_);
    if (!std::isfinite(t)) return;
    x_[col] = std::max(0.0, x_[col] + t);
    for (const VertexFrame::Rate& r : F_.rates[j]) x_[F_.basic[r.row]] -= t * r.rate;
  }

  const std::vector<double>& Increments() override {
    std::copy(x_.begin(), x_.begin() + static_cast<long>(w_.size()), w_.begin());
    return w_;
  }

 private:
  const VertexFrame& F_;
  std::vector<double> x_, w_;
  std::mt19937_64 random_;
  std::uniform_int_distribution<int> coordinate_;
  long long refresh_, steps_ = 0;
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
  const long long statements = static_cast<long long>(p.statements.size());
  const long long watched = std::min<long long>(inc, kWatchedIncrements);
  const long long series = 8 * samples * watched;
  if (errors) {
    // The bounded ranking LP, its optimum, and the frame of its basis; a point per chain.
    const long long rows = statements + inc + 2, cols = inc + statements + 2 * entries + inc + 1;
    const long long lp = EstimateLpMemory(rows, cols, statements * (inc + 5) + 4 * entries + 2 * inc, EngineKind::Library);
    return lp + VertexFrameMemory(rows, cols) + 8 * chains * (cols + inc) + series;
  }
  const long long rows = statements + inc + 2;
  // The bases, the rows over them and their rounding, and each chain's state.
  const long long dense = 5 * inc * inc + 2 * rows * inc;
  const long long lp = EstimateLpMemory(2 * rows + 1, inc + 3 * rows + 1, rows * (inc + 8) + 3 * rows,
                                        EngineKind::Library);
  return 8 * (dense + chains * (rows + 3 * inc)) + series + lp + rows * (inc + 8) * 16;
}

AnalysisStatus ModelSampler::Prepare() {
  auto poly = std::make_unique<Polytope>();
  poly->increments = p_.increments;
  const AnalysisStatus prepared =
      space_ == SampleSpace::WeightsAndErrors ? PrepareFrame(*poly) : PrepareWeights(*poly);
  if (prepared != AnalysisStatus::Done) return prepared;
  // The quantities the diagnostics watch: each increment, or each criterion's weight.
  if (p_.increments <= kWatchedIncrements) {
    for (int t = 0; t < p_.increments; ++t) poly->watched.push_back({t});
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

AnalysisStatus ModelSampler::PrepareFrame(Polytope& poly) {
  const int entries = static_cast<int>(p_.entries.size());
  RankingLpOptions bounded;
  bounded.boundErrors = true;
  bounded.errorBound = std::max(set_.bound, 0.0);
  const RankingLp lp = BuildRankingLp(p_, bounded);
  if (control_.Cancelled()) return AnalysisStatus::Cancelled;
  if (LeastErrorSum(lp, entries, control_.engine, &poly.vertex) < 0) return AnalysisStatus::Failed;
  if (control_.Cancelled()) return AnalysisStatus::Cancelled;
  if (!BuildVertexFrame(lp.lp, poly.vertex, poly.frame)) return AnalysisStatus::Failed;
  poly.free = static_cast<int>(poly.frame.nonbasic.size());
  for (int c = 0; c < chains_; ++c) {
    poly.starts.push_back(poly.vertex);
    poly.randoms.push_back(ChainRandom(control_.seed, c));
  }
  return AnalysisStatus::Done;
}

AnalysisStatus ModelSampler::PrepareWeights(Polytope& poly) {
  const int inc = p_.increments;
  System s = BuildSystem(p_);
  // Coordinates scaled to comparable ranges, each by its range over the polytope when they are few.
  std::vector<double> scale(s.dims, 1.0);
  if (s.dims <= kRangedCoordinates) {
    const AnalysisStatus ranged = CoordinateRanges(s, control_, scale);
    if (ranged != AnalysisStatus::Done) return ranged;
  }
  if (!Scale(s, scale)) return AnalysisStatus::Failed;
  if (control_.Cancelled()) return AnalysisStatus::Cancelled;
  if (const AnalysisStatus found = FindTight(s, control_); found != AnalysisStatus::Done) return found;

  // The directions of the polytope and its Chebyshev centre within them. A
  // centre of no radius shows rows that were loose by rounding alone: those
  // it touches are held too, and the centre sought again.
  SubspaceBases bases;
  std::vector<double> centre;
  for (int attempt = 0;; ++attempt) {
    if (control_.Cancelled()) return AnalysisStatus::Cancelled;
    bases = Directions(s);
    double radius = 0;
    std::vector<double> reach(s.inequalities.size());
    for (size_t i = 0; i < reach.size(); ++i) reach[i] = s.tight[i] ? 0.0 : Reach(s.inequalities[i], bases);
    const AnalysisStatus centred = ChebyshevCentre(s, reach, {}, control_, centre, radius);
    if (centred != AnalysisStatus::Done) return centred;
    if (bases.complement.cols == 0 || radius > kNoRadius) break;
    if (!HoldTouched(s, centre) || attempt > static_cast<int>(s.inequalities.size())) return AnalysisStatus::Failed;
  }
  const int d = bases.complement.cols;
  poly.free = d;
  LooseRows(s, bases.complement, centre, poly.M, poly.slack);
  poly.W = ColumnMatrix(inc, d);
  poly.wCentre.resize(inc);
  for (int t = 0; t < inc; ++t) {
    poly.wCentre[t] = scale[t] * centre[t];
    for (int j = 0; j < d; ++j) poly.W(t, j) = scale[t] * bases.complement(t, j);
  }
  ColumnNorms(poly.M, poly.columnNorm);

  // Rounding: walks from the centre, one per chain, their covariance made
  // the identity, round after round until their spread is about even in
  // every coordinate. The walks go on from round to round (the first burns
  // in), and the chains start where they ended.
  const int walkers = chains_;
  std::vector<std::vector<double>> positions(walkers, std::vector<double>(d, 0.0));
  std::vector<std::mt19937_64> randoms;
  for (int w = 0; w < walkers; ++w) randoms.push_back(ChainRandom(control_.seed, w));
  const int collections = std::max(400, 8 * d) / walkers + 1;
  const double stepCost = poly.M.rows;
  double spent = 0;
  for (int round = 0; d > 1 && round < kRoundingRounds; ++round) {
    // Each round walks twice as far as the one before: what was too long to
    // be seen by one shows in the next, as long as the work allows.
    const long long gap = std::max(1LL, static_cast<long long>(d / 2) << round);
    const double work = stepCost * static_cast<double>(gap) * collections * walkers;
    if (round > 1 && spent + work > kRoundingWork) break;
    spent += work;
    if (control_.Cancelled()) return AnalysisStatus::Cancelled;
    std::vector<ColumnMatrix> points(walkers, ColumnMatrix(d, collections));
    ParallelFor(walkers, control_.threads, [&](int w) {
      Walker walk(poly);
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
    Transform(poly, lower);
    // The walks' positions in the new coordinates: y = L · y'.
    for (auto& y : positions) SolveLower(lower, y);
    if (most <= kRoundEnough * least) break;
  }
  poly.starts = std::move(positions);
  poly.randoms = std::move(randoms);
  return AnalysisStatus::Done;
}

int ModelSampler::SweepsPerModel(const Polytope& poly, int samples) const {
  if (space_ == SampleSpace::WeightsAndErrors || poly.free == 0) return 1;
  const double perChain = std::max(1.0, static_cast<double>(samples) / chains_);
  const double sweepWork = static_cast<double>(poly.free) * std::max(1, poly.M.rows);
  const double affordable = kDrawWork / (perChain * sweepWork);
  const int wanted = (poly.free + kDimensionsPerSweep - 1) / kDimensionsPerSweep;
  return std::max(1, std::min(wanted, static_cast<int>(std::min(affordable, 1e6))));
}

void ModelSampler::Transform(Polytope& poly, const ColumnMatrix& lower) const {
  poly.M = Multiply(poly.M, lower, control_.threads);
  poly.W = Multiply(poly.W, lower, control_.threads);
  ColumnNorms(poly.M, poly.columnNorm);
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
  const long long sweep = static_cast<long long>(std::max(1, poly.free)) * SweepsPerModel(poly, samples);
  ParallelFor(chains_, control_.threads, [&](int chain) {
    const int quota = samples / chains_ + (chain < samples % chains_ ? 1 : 0);
    for (auto& s : series[chain]) s.reserve(quota);
    std::unique_ptr<ChainWalk> walk;
    if (space_ == SampleSpace::WeightsAndErrors) {
      walk = std::make_unique<FrameWalker>(poly, poly.starts[chain], poly.randoms[chain]);
    } else {
      auto rounded = std::make_unique<Walker>(poly);
      rounded->Random() = poly.randoms[chain];
      rounded->MoveTo(poly.starts[chain]);
      walk = std::move(rounded);
    }
    for (long long k = 0; k < static_cast<long long>(kBurnInSweeps) * sweep; ++k) {
      if (k % 4096 == 0 && (control_.Cancelled() || std::chrono::steady_clock::now() > deadline)) break;
      walk->Step();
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
      for (long long s = 0; s < sweep; ++s) walk->Step();
      const std::vector<double>& w = walk->Increments();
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
