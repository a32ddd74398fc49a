#include "solver/clp_engine.h"

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <vector>


namespace {

// From this many rows a first solve presolves (bench/engine_bench, bench/glpsol_compare).
constexpr int kPresolveRows = 1000;

// What a solve reports while CLP iterates; shared by the handler CLP clones
// from the one passed in.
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
    // Column by column, as CLP keeps its matrix.
    std::vector<CoinBigIndex> start(static_cast<size_t>(lp.cols) + 1, 0);
    for (const LpEntry& e : lp.entries) ++start[static_cast<size_t>(e.col) + 1];
    for (int j = 0; j < lp.cols; ++j) start[j + 1] += start[j];
    std::vector<CoinBigIndex> next(start.begin(), start.end() - 1);
    std::vector<int> index(lp.entries.size());
    std::vector<double> value(lp.entries.size());
    for (const LpEntry& e : lp.entries) {
      const CoinBigIndex k = next[e.col]++;
      index[k] = e.row;
      value[k] = e.value;
    }
    std::vector<double> lower(static_cast<size_t>(lp.cols), 0.0);
    std::vector<double> upper(static_cast<size_t>(lp.cols), COIN_DBL_MAX);
    model_.loadProblem(lp.cols, lp.rows, start.data(), index.data(), value.data(), lower.data(), upper.data(),
                       lp.cost.data(), lp.rhs.data(), lp.rhs.data());
    WatchHandler handler(&watch_);
    model_.passInEventHandler(&handler);
  }

  LpResult Solve(const LpProgress& progress) override {
    watch_.progress = progress;
    watch_.Start();
    LpResult result;
    if (watch_.stopped) {
      result.status = LpStatus::Stopped;
      return result;
    }
    // A first solve of a large LP presolves (that halves its iterations; on a
    // small one it costs more than it saves); then new right-hand sides keep
    // the basis dual feasible, new costs keep it primal feasible.
    if (!solved_ && model_.numberRows() >= kPresolveRows)
      model_.initialSolve();
    else if (costChanged_ && !rhsChanged_)
      model_.primal();
    else
      model_.dual();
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
    return result;
  }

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
  ClpSimplex model_;
  IterationWatch watch_;
  int cols_;
  bool solved_ = false;
  bool rhsChanged_ = false;
  bool costChanged_ = false;
};

}  // namespace

std::unique_ptr<LpSession> OpenClpLp(const LpData& lp) { return std::make_unique<ClpSession>(lp); }
