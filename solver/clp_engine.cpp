#include "solver/clp_engine.h"

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <vector>


namespace {

// From this many rows a cold first solve takes the primal simplex after
// presolve: from 150 ranked alternatives on it is the fastest of the dual and
// the primal with and without presolve, by up to half (0.41 s against the
// dual's 0.75 s at 1,000, 1.3 s against 2.5 s at 2,000); below, the dual.
constexpr int kPresolveRows = 150;
// Tighter than CLP's defaults of 1e-7, with the clean-up below: every optimum
// agrees with another solver's on the same LP to 1e-12 relative (bench/glpsol_compare).
constexpr double kPrimalTolerance = 1e-9;
constexpr double kDualTolerance = 1e-9;
constexpr double kCleanUpDualTolerance = 1e-11;
// CLP's scaling modes: geometric then equilibrium (its default), and dynamic.
constexpr int kDefaultScaling = 3;
constexpr int kOtherScaling = 4;
// primal()'s start-and-finish options: none, a fresh factorisation of the basis.
constexpr int kFreshStart = 0;
// primal()'s first argument: start from the column values set.
constexpr int kValuesPass = 1;

// What a solve reports while CLP iterates; shared by the handler CLP clones
// from the one passed in.
// An LP's entries column by column, as CLP keeps its matrix.
struct ColumnMatrix {
  std::vector<CoinBigIndex> start;
  std::vector<int> index;
  std::vector<double> value;

  ColumnMatrix(const std::vector<LpEntry>& entries, int cols)
      : start(static_cast<size_t>(cols) + 1, 0), index(entries.size()), value(entries.size()) {
    for (const LpEntry& e : entries) ++start[static_cast<size_t>(e.col) + 1];
    for (int j = 0; j < cols; ++j) start[j + 1] += start[j];
    std::vector<CoinBigIndex> next(start.begin(), start.end() - 1);
    for (const LpEntry& e : entries) {
      const CoinBigIndex k = next[e.col]++;
      index[k] = e.row;
      value[k] = e.value;
    }
  }
};

struct IterationWatch {
  LpProgress progress;
  bool stopped = false;

  void Start() {
    stopped = false;
    progress.Iterated(1);
    Poll(true);
  }
  // After every iteration: the count shown, and a stop poll after every second one.
  bool Iterated(int iteration) {
    progress.Iterated(iteration + 1);
    if (iteration % 2 == 0) Poll(false);
    return stopped;
  }
  void Poll(bool first) {
    if (progress.Stop(first)) stopped = true;
  }
};

class WatchHandler : public ClpEventHandler {
 public:
  explicit WatchHandler(IterationWatch* watch) : watch_(watch) {}
  int event(Event whichEvent) override {
    if (whichEvent != endOfIteration || !model_) return -1;
    // 0 ends the solve with the status "stopped by event".
    return watch_->Iterated(model_->numberIterations()) ? 0 : -1;
  }
  ClpEventHandler* clone() const override { return new WatchHandler(*this); }

 private:
  IterationWatch* watch_;
};

class ClpSession : public LpSession {
 public:
  explicit ClpSession(const LpData& lp) : cols_(lp.cols) {
    model_.setLogLevel(0);
    const ColumnMatrix matrix(lp.entries, lp.cols);
    std::vector<double> lower(static_cast<size_t>(lp.cols), 0.0);
    std::vector<double> upper(static_cast<size_t>(lp.cols), COIN_DBL_MAX);
    model_.loadProblem(lp.cols, lp.rows, matrix.start.data(), matrix.index.data(), matrix.value.data(), lower.data(),
                       upper.data(), lp.cost.data(), lp.rhs.data(), lp.rhs.data());
    model_.setPrimalTolerance(kPrimalTolerance);
    model_.setDualTolerance(kDualTolerance);
    WatchHandler handler(&watch_);
    model_.passInEventHandler(&handler);
  }

  LpResult Solve(const LpProgress& progress) override {
    return Run(progress, [this] { SolveFromWhereItIs(); });
  }

  // The other simplex from the slack basis, with the scaling changed: what
  // went wrong from the last basis and scaling need not go wrong from these.
  LpResult SolveAnotherWay(const LpProgress& progress) override {
    return Run(progress, [this] {
      model_.scaling(model_.scalingFlag() == kOtherScaling ? kDefaultScaling : kOtherScaling);
      model_.allSlackBasis(true);
      if (lastWasPrimal_) {
        model_.dual();
        lastWasPrimal_ = false;
      } else {
        model_.primal();
        lastWasPrimal_ = true;
      }
      CleanUp();
    });
  }

  void StartFrom(const LpBasis& basis) override {
    if (static_cast<int>(basis.basicColumns.size()) != cols_ ||
        static_cast<int>(basis.basicRows.size()) != model_.numberRows())
      return;
    start_ = basis;
  }

  void StartAt(const std::vector<double>& x) override {
    if (static_cast<int>(x.size()) == cols_) point_ = x;
  }

  LpBasis FinalBasis() const override { return final_; }

  void SetRhs(int row, double value) override {
    if (row < 0 || row >= model_.numberRows()) return;
    model_.setRowBounds(row, value, value);
    rhsChanged_ = true;
  }

  void SetCost(const std::vector<double>& cost) override {
    if (static_cast<int>(cost.size()) != cols_) return;
    for (int j = 0; j < cols_; ++j) model_.setObjectiveCoefficient(j, cost[j]);
    costChanged_ = true;
  }

  EngineKind Kind() const override { return EngineKind::Library; }

 private:
  template <typename Algorithm>
  LpResult Run(const LpProgress& progress, Algorithm algorithm) {
    watch_.progress = progress;
    watch_.Start();
    LpResult result;
    final_ = LpBasis{};
    if (watch_.stopped) {
      result.status = LpStatus::Stopped;
      return result;
    }
    algorithm();
    solved_ = true;
    rhsChanged_ = costChanged_ = false;
    result.iterations = model_.numberIterations();
    if (watch_.stopped) {
      result.status = LpStatus::Stopped;
      return result;
    }
    if (!model_.isProvenOptimal()) return result;
    result.status = LpStatus::Optimal;
    const double* x = model_.primalColumnSolution();
    result.x.assign(x, x + cols_);
    result.objective = model_.objectiveValue();
    KeepBasis();
    return result;
  }

  // A cold first solve of a large LP takes the primal simplex after presolve;
  // a small one the dual without presolve (on it presolve costs more than it
  // saves). A given basis says which simplex goes on from it; new right-hand
  // sides keep the basis dual feasible, new costs primal feasible. A given
  // point starts the primal simplex's values pass.
  void SolveFromWhereItIs() {
    if (!point_.empty()) {
      // The primal simplex's values pass: from the point, the variables away
      // from their bounds are brought into a basis first.
      model_.setColSolution(point_.data());
      point_.clear();
      model_.primal(kValuesPass);
      lastWasPrimal_ = true;
    } else if (!start_.Empty()) {
      const bool primal = start_.primalFeasible;
      ApplyStart();
      if (primal) {
        model_.primal();
        lastWasPrimal_ = true;
      } else {
        Dual();
      }
    } else if (!solved_ && model_.numberRows() >= kPresolveRows) {
      ClpSolve options;
      options.setSolveType(ClpSolve::usePrimal);
      options.setPresolveType(ClpSolve::presolveOn);
      // No SIGINT handler of its own: one is process-wide, would end the LP of
      // another thread and take Ctrl+C from the program; a run stops through its control.
      options.setSpecialOption(2, 1);
      model_.initialSolve(options);
      lastWasPrimal_ = true;
    } else if (solved_ && costChanged_ && !rhsChanged_) {
      model_.primal();
      lastWasPrimal_ = true;
    } else {
      Dual();
    }
    CleanUp();
  }

  void Dual() {
    model_.dual();
    lastWasPrimal_ = false;
  }

  // The simplex stops when no reduced cost lies below its tolerance on the
  // scaled model: on the unscaled one the optimum can lie a little further.
  // A few primal iterations from the optimal basis with the tolerance
  // tightened reach it (none when there is nothing left to gain).
  void CleanUp() {
    if (!model_.isProvenOptimal() || watch_.stopped) return;
    const int iterations = model_.numberIterations();
    model_.setDualTolerance(kCleanUpDualTolerance);
    model_.primal(0, kFreshStart);
    model_.setDualTolerance(kDualTolerance);
    model_.setNumberIterations(iterations + model_.numberIterations());
  }

  void ApplyStart() {
    for (int j = 0; j < cols_; ++j)
      model_.setColumnStatus(j, start_.basicColumns[j] ? ClpSimplex::basic : ClpSimplex::atLowerBound);
    for (int i = 0; i < model_.numberRows(); ++i)
      model_.setRowStatus(i, start_.basicRows[i] ? ClpSimplex::basic : ClpSimplex::atLowerBound);
    start_ = LpBasis{};
  }

  void KeepBasis() {
    final_.basicColumns.resize(static_cast<size_t>(cols_));
    final_.basicRows.resize(static_cast<size_t>(model_.numberRows()));
    for (int j = 0; j < cols_; ++j) final_.basicColumns[j] = model_.getColumnStatus(j) == ClpSimplex::basic;
    for (int i = 0; i < model_.numberRows(); ++i) final_.basicRows[i] = model_.getRowStatus(i) == ClpSimplex::basic;
  }

  ClpSimplex model_;
  IterationWatch watch_;
  int cols_;
  bool solved_ = false;
  bool rhsChanged_ = false;
  bool costChanged_ = false;
  bool lastWasPrimal_ = false;
  LpBasis start_;
  std::vector<double> point_;
  LpBasis final_;
};

// CLP's infinity for a bound given as kUnbounded.
double ClpBound(double v) { return v >= kUnbounded ? COIN_DBL_MAX : v <= -kUnbounded ? -COIN_DBL_MAX : v; }

}  // namespace

std::unique_ptr<LpSession> OpenClpLp(const LpData& lp) { return std::make_unique<ClpSession>(lp); }

LpResult SolveBoundedLp(const BoundedLp& lp, const LpProgress& progress) {
  LpResult result;
  const ColumnMatrix matrix(lp.entries, lp.cols);
  std::vector<double> lower(lp.lower), upper(lp.upper), rowLower(lp.rowLower), rowUpper(lp.rowUpper);
  for (auto* bounds : {&lower, &upper, &rowLower, &rowUpper})
    for (double& v : *bounds) v = ClpBound(v);
  ClpSimplex model;
  model.setLogLevel(0);
  model.loadProblem(lp.cols, lp.rows, matrix.start.data(), matrix.index.data(), matrix.value.data(), lower.data(),
                    upper.data(), lp.cost.data(), rowLower.data(), rowUpper.data());
  model.setPrimalTolerance(kPrimalTolerance);
  model.setDualTolerance(kDualTolerance);
  IterationWatch watch;
  watch.progress = progress;
  WatchHandler handler(&watch);
  model.passInEventHandler(&handler);
  watch.Start();
  if (watch.stopped) {
    result.status = LpStatus::Stopped;
    return result;
  }
  model.dual();
  result.iterations = model.numberIterations();
  if (watch.stopped) {
    result.status = LpStatus::Stopped;
    return result;
  }
  if (!model.isProvenOptimal()) return result;
  result.status = LpStatus::Optimal;
  result.x.assign(model.primalColumnSolution(), model.primalColumnSolution() + lp.cols);
  result.rowDuals.assign(model.dualRowSolution(), model.dualRowSolution() + lp.rows);
  result.objective = model.objectiveValue();
  return result;
}
