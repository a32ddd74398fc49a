#include "analysis/fitting_models.h"

#include <algorithm>
#include <memory>

#include "analysis/ranking_lp.h"

namespace {

// The bound on the sum of errors leaves this much room for the rounding of the optimum itself.
constexpr double kBoundRoom = 1e-7;

// Every solution is checked to this tolerance before it is used: the library
// engine's scaled feasibility leaves values of about -1e-6 in larger LPs.
constexpr double kSolutionTolerance = 1e-5;

// A checked solution's increments, what it left below 0 by rounding put at 0.
std::vector<double> NonNegative(std::vector<double> x) {
  for (double& v : x) v = std::max(0.0, v);
  return x;
}

std::vector<double> CurrentModel(const AnalysisProblem& p) {
  std::vector<double> x;
  for (const auto& c : p.criteria) x.insert(x.end(), c.current.begin(), c.current.end());
  return x;
}

double ErrorSum(const RankingLp& r, const std::vector<double>& x, int entries) {
  double sum = 0;
  for (int k = 0; k < 2 * entries; ++k) sum += x[r.firstError + k];
  return sum;
}

// Solves lp once and checks the solution: the least sum of errors, or a negative value on failure.
double LeastErrorSum(const RankingLp& r, int entries, EngineKind engine, std::vector<double>* x = nullptr) {
  auto session = OpenLp(r.lp, engine);
  if (!session) return -1;
  const LpResult result = session->Solve(LpProgress{});
  if (result.status != LpStatus::Optimal || !CheckSolution(r.lp, result.x, kSolutionTolerance)) return -1;
  if (x) *x = NonNegative(result.x);
  return std::max(0.0, ErrorSum(r, result.x, entries));
}

// The LP of the fitting models, open in one session: only its objective
// changes from one question to the next, so each solve starts from the last basis.
class FittingSet {
 public:
  FittingSet(const AnalysisProblem& p, const AnalysisControl& control) : p_(p), control_(control) {}

  bool Open() {
    const int n = static_cast<int>(p_.entries.size());
    optimum_ = LeastErrorSum(BuildRankingLp(p_), n, control_.engine);
    if (optimum_ < 0) return false;
    const std::vector<double> current = CurrentModel(p_);
    RankingLpOptions fixed;
    fixed.fixedModel = &current;
    const double own = LeastErrorSum(BuildRankingLp(p_, fixed), n, control_.engine);
    RankingLpOptions bounded;
    bounded.boundErrors = true;
    bounded.errorBound = bound_ = std::max(optimum_, own) + std::max(0.0, control_.margin) + kBoundRoom;
    lp_ = BuildRankingLp(p_, bounded);
    session_ = OpenLp(lp_.lp, control_.engine);
    return session_ != nullptr;
  }

  // The increments of a fitting model that minimises cost · increments.
  bool Minimise(const std::vector<double>& cost, std::vector<double>& x) {
    std::vector<double> full(lp_.lp.cols, 0.0);
    std::copy(cost.begin(), cost.end(), full.begin());
    session_->SetCost(full);
    const LpResult result = session_->Solve(LpProgress{});
    if (result.status != LpStatus::Optimal || !CheckSolution(lp_.lp, result.x, kSolutionTolerance))
      return false;
    x = NonNegative(lp_.Increments(result.x));
    return true;
  }

  double Optimum() const { return optimum_; }
  double Bound() const { return bound_; }

 private:
  const AnalysisProblem& p_;
  const AnalysisControl& control_;
  RankingLp lp_;
  std::unique_ptr<LpSession> session_;
  double optimum_ = 0, bound_ = 0;
};

double CriterionWeight(const AnalysisCriterion& c, const std::vector<double>& x) {
  double sum = 0;
  for (int t = 0; t < c.increments; ++t) sum += x[c.firstIncrement + t];
  return sum;
}

// What one fitting model shows about the pairs: wherever U(a) < U(b) beyond
// the tolerance, a is not necessarily as good as b and b is possibly as good as a.
class PairLedger {
 public:
  PairLedger(const AnalysisProblem& p, PreferenceReport& report) : p_(p), r_(report), n_(report.alternatives) {
    decided_.assign(n_ * n_, 0);
    for (int a = 0; a < n_; ++a) {
      Decide(a, a, 0.0);
    }
  }

  int Decided() const { return decided_count_; }
  bool IsDecided(int a, int b) const { return decided_[a * n_ + b] != 0; }

  // min (U(a) - U(b)) over the fitting models is v.
  void Decide(int a, int b, double v) {
    if (decided_[a * n_ + b]) return;
    decided_[a * n_ + b] = 1;
    ++decided_count_;
    r_.necessary[a * n_ + b] = v >= -kPreferenceTolerance;
    r_.possible[b * n_ + a] = v <= kPreferenceTolerance;
  }

  void Witness(const std::vector<double>& x) {
    std::vector<double> u(n_);
    for (int a = 0; a < n_; ++a) u[a] = AnalysisProblem::Utility(p_.alternatives[a].coef, x);
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b)
        if (u[a] - u[b] < -kPreferenceTolerance) Decide(a, b, u[a] - u[b]);
  }

 private:
  const AnalysisProblem& p_;
  PreferenceReport& r_;
  int n_;
  std::vector<char> decided_;
  int decided_count_ = 0;
};

}  // namespace

WeightReport FindWeightRanges(const AnalysisProblem& p, const AnalysisControl& control) {
  WeightReport report;
  FittingSet set(p, control);
  if (!set.Open()) return report;
  report.optimum = set.Optimum();
  report.bound = set.Bound();
  report.average.assign(p.increments, 0.0);
  const int m = static_cast<int>(p.criteria.size());
  for (int i = 0; i < m; ++i) {
    const AnalysisCriterion& c = p.criteria[i];
    WeightRange range;
    range.criterion = i;
    range.name = c.name;
    range.current = c.Weight();
    for (double sign : {1.0, -1.0}) {
      if (control.Cancelled()) {
        report.status = AnalysisStatus::Cancelled;
        return report;
      }
      std::vector<double> cost(p.increments, 0.0), x;
      for (int t = 0; t < c.increments; ++t) cost[c.firstIncrement + t] = sign;
      if (!set.Minimise(cost, x)) return report;
      (sign > 0 ? range.min : range.max) = CriterionWeight(c, x);
      for (int t = 0; t < p.increments; ++t) report.average[t] += x[t] / (2.0 * m);
      control.Report(2 * i + (sign > 0 ? 1 : 2), 2 * m);
    }
    report.ranges.push_back(range);
  }
  report.status = AnalysisStatus::Done;
  return report;
}

PreferenceReport FindPreferences(const AnalysisProblem& p, const AnalysisControl& control) {
  PreferenceReport report;
  const int n = static_cast<int>(p.alternatives.size());
  report.alternatives = n;
  report.necessary.assign(n * n, 0);
  report.possible.assign(n * n, 0);
  FittingSet set(p, control);
  if (!set.Open()) return report;
  PairLedger ledger(p, report);
  ledger.Witness(CurrentModel(p));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (ledger.IsDecided(a, b)) continue;
      if (control.Cancelled()) {
        report.status = AnalysisStatus::Cancelled;
        return report;
      }
      std::vector<double> cost(p.increments), x;
      for (int t = 0; t < p.increments; ++t) cost[t] = p.alternatives[a].coef[t] - p.alternatives[b].coef[t];
      // Alternatives of the same coefficients tie in every model.
      if (std::all_of(cost.begin(), cost.end(), [](double c) { return c == 0.0; })) {
        ledger.Decide(a, b, 0.0);
        continue;
      }
      if (!set.Minimise(cost, x)) return report;
      ++report.lpsSolved;
      ledger.Decide(a, b, AnalysisProblem::Utility(cost, x));
      ledger.Witness(x);
      control.Report(ledger.Decided(), n * n);
    }
  report.status = AnalysisStatus::Done;
  return report;
}

std::vector<double> SolveWithout(const AnalysisProblem& p, const std::vector<bool>& dropped, EngineKind engine) {
  RankingLpOptions options;
  options.dropped = dropped;
  const RankingLp lp = BuildRankingLp(p, options);
  std::vector<double> x;
  if (LeastErrorSum(lp, static_cast<int>(p.entries.size()), engine, &x) < 0) return {};
  return lp.Increments(x);
}
