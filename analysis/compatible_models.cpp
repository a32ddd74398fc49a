#include "analysis/compatible_models.h"

#include <algorithm>
#include <cmath>

namespace {

// The bound on the sum of errors leaves this much room for the rounding of the optimum itself.
constexpr double kBoundRoom = 1e-7;

// A checked solution's values, what it left below 0 by rounding put at 0.
std::vector<double> NonNegative(std::vector<double> x) {
  for (double& v : x) v = std::max(0.0, v);
  return x;
}

// The model at hand's sum of errors may exceed the bound by this much, its
// weights' sum differ from 1 by this much, as the float utilities it is kept
// in round them.
constexpr double kInsideRoom = 1e-6;

// Whether increments x are a model of the LP: non-negative, adding up to 1,
// concave where the options ask.
bool IsModel(const AnalysisProblem& p, const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) {
    if (v < -kInsideRoom) return false;
    sum += v;
  }
  if (std::abs(sum - 1.0) > kInsideRoom) return false;
  if (p.concave)
    for (const auto& c : p.criteria)
      for (int t = 0; t + 1 < c.increments; ++t)
        if (x[c.firstIncrement + t] < x[c.firstIncrement + t + 1] - kInsideRoom) return false;
  return true;
}

double ErrorSum(const RankingLp& r, const std::vector<double>& x, int entries) {
  double sum = 0;
  for (int k = 0; k < 2 * entries; ++k) sum += x[r.firstError + k];
  return sum;
}

}  // namespace

std::vector<double> CurrentModel(const AnalysisProblem& p) {
  std::vector<double> x;
  for (const auto& c : p.criteria) x.insert(x.end(), c.current.begin(), c.current.end());
  return x;
}

double LeastErrorSum(const RankingLp& r, int entries, EngineKind engine, std::vector<double>* x) {
  auto session = OpenLp(r.lp, engine);
  if (!session) return -1;
  const LpResult result = session->Solve(LpProgress{});
  if (result.status != LpStatus::Optimal || !CheckSolution(r.lp, result.x, kSolutionTolerance)) return -1;
  if (x) *x = NonNegative(result.x);
  return std::max(0.0, ErrorSum(r, result.x, entries));
}

CompatibleModels::CompatibleModels(const AnalysisProblem& p, const AnalysisControl& control)
    : p_(p), control_(control) {
  summary_.threshold = p.threshold;
  summary_.ideal = p.ideal;
  summary_.antiIdeal = p.antiIdeal;
  summary_.margin = std::max(0.0, control.margin);
}

bool CompatibleModels::Open() {
  const int n = static_cast<int>(p_.entries.size());
  summary_.bestError = LeastErrorSum(BuildRankingLp(p_), n, control_.engine);
  if (summary_.bestError < 0) return false;
  summary_.bound = summary_.bestError + summary_.margin + kBoundRoom;
  const std::vector<double> current = CurrentModel(p_);
  RankingLpOptions fixed;
  fixed.fixedModel = &current;
  summary_.currentError = LeastErrorSum(BuildRankingLp(p_, fixed), n, control_.engine);
  summary_.currentInside = summary_.currentError >= 0 && summary_.currentError <= summary_.bound + kInsideRoom &&
                           IsModel(p_, current);
  RankingLpOptions bounded;
  bounded.boundErrors = true;
  bounded.errorBound = summary_.bound;
  lp_ = BuildRankingLp(p_, bounded);
  session_ = OpenLp(lp_.lp, control_.engine);
  return session_ != nullptr;
}

bool CompatibleModels::Minimise(const std::vector<double>& cost, std::vector<double>& increments,
                                std::vector<double>* full) {
  std::vector<double> all(lp_.lp.cols, 0.0);
  std::copy(cost.begin(), cost.begin() + std::min<size_t>(cost.size(), all.size()), all.begin());
  session_->SetCost(all);
  LpResult result = session_->Solve(LpProgress{});
  // A solution off by more than the tolerance is solved once more from its own
  // basis, which mostly cleans it; what is left is taken within the looser one.
  if (result.status == LpStatus::Optimal && !CheckSolution(lp_.lp, result.x, kSolutionTolerance)) {
    LpResult again = session_->Solve(LpProgress{});
    if (again.status == LpStatus::Optimal) result = std::move(again);
  }
  if (result.status != LpStatus::Optimal ||
      (!CheckSolution(lp_.lp, result.x, kSolutionTolerance) && !CheckSolution(lp_.lp, result.x, kLooseSolutionTolerance)))
    return false;
  std::vector<double> x = NonNegative(result.x);
  increments = lp_.Increments(x);
  if (full) *full = std::move(x);
  return true;
}
