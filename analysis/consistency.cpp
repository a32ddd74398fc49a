#include "analysis/consistency.h"

#include <algorithm>

#include "analysis/compatible_models.h"
#include "solver/lp_engine.h"

namespace {

// The LP, in the engines' equality form over w >= 0, e = ε + 1 >= 0 (so that
// ε may fall to -1, where every strict row holds) and a surplus per strict row:
//   -d_s · w + e + s_s = 1    for every strict statement (d_s · w >= ε)
//    d_s · w           = 0    for every indifference
//    Σ w               = 1
//    e + s             = 2    (ε at most 1)
//    w_t - w_t+1 - c   = 0    the concavity rows, when asked
// minimising -e.
struct ConsistencyLp {
  LpData lp;
  int epsilonColumn = 0;
};

ConsistencyLp BuildConsistencyLp(const AnalysisProblem& p) {
  ConsistencyLp out;
  LpData& lp = out.lp;
  int col = p.increments;
  out.epsilonColumn = col++;
  int row = 0;
  auto addRow = [&](const std::vector<double>& d, double sign, double rhs) {
    for (int t = 0; t < p.increments; ++t)
      if (d[t] != 0.0) lp.Add(row, t, sign * d[t]);
    lp.rhs.push_back(rhs);
    return row++;
  };
  for (size_t s = 0; s < p.statements.size(); ++s) {
    const std::vector<double> d = StatementRow(p, static_cast<int>(s));
    if (p.statements[s].relation == Relation::Indifferent) {
      addRow(d, 1.0, 0.0);
      continue;
    }
    const int r = addRow(d, -1.0, 1.0);
    lp.Add(r, out.epsilonColumn, 1.0);
    lp.Add(r, col++, 1.0);
  }
  addRow(std::vector<double>(p.increments, 1.0), 1.0, 1.0);
  // e + s = 2, ε at most 1: a ranking of indifferences alone bounds it by no other row.
  lp.Add(row, out.epsilonColumn, 1.0);
  lp.Add(row, col++, 1.0);
  lp.rhs.push_back(2.0);
  ++row;
  if (p.concave)
    for (const auto& c : p.criteria)
      for (int t = 0; t + 1 < c.increments; ++t) {
        lp.Add(row, c.firstIncrement + t, 1.0);
        lp.Add(row, c.firstIncrement + t + 1, -1.0);
        lp.Add(row, col++, -1.0);
        lp.rhs.push_back(0.0);
        ++row;
      }
  lp.rows = row;
  lp.cols = col;
  lp.cost.assign(col, 0.0);
  lp.cost[out.epsilonColumn] = -1.0;
  return out;
}

}  // namespace

const char* NoEpsilonReasonText(NoEpsilonReason reason) {
  switch (reason) {
    case NoEpsilonReason::None: return "";
    case NoEpsilonReason::IndifferencesCannotHold:
      return "no model keeps the indifferences of the ranking at once";
  }
  return "";
}

std::vector<double> StatementRow(const AnalysisProblem& p, int s) {
  const AnalysisStatement& st = p.statements[s];
  std::vector<double> d(p.increments);
  for (int t = 0; t < p.increments; ++t) d[t] = p.entries[st.upper].coef[t] - p.entries[st.upper + 1].coef[t];
  return d;
}

bool KeepsStatements(const AnalysisProblem& p, const std::vector<double>& x, const std::vector<bool>& dropped,
                     double discrimination, double tol) {
  for (size_t s = 0; s < p.statements.size(); ++s) {
    if (s < dropped.size() && dropped[s]) continue;
    const double d = AnalysisProblem::Utility(StatementRow(p, static_cast<int>(s)), x);
    if (p.statements[s].relation == Relation::Indifferent ? std::abs(d) > tol : d < discrimination - tol) return false;
  }
  return true;
}

ConsistencyReport CheckConsistency(const AnalysisProblem& p, const AnalysisControl& control) {
  ConsistencyReport report;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Consistency, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  if (control.Cancelled()) {
    report.status = AnalysisStatus::Cancelled;
    return report;
  }
  const ConsistencyLp c = BuildConsistencyLp(p);
  auto session = OpenLp(c.lp, control.engine);
  if (!session) return report;
  LpResult result = session->Solve(LpProgress{});
  // A solution that fails its check, or none at all, is sought again another way.
  if (result.status != LpStatus::Stopped && !(result.status == LpStatus::Optimal && CheckSolution(c.lp, result.x, kSolutionTolerance))) {
    LpResult again = session->SolveAnotherWay(LpProgress{});
    if (again.status == LpStatus::Optimal || result.status != LpStatus::Optimal) result = std::move(again);
  }
  if (result.status == LpStatus::NoSolution) {
    // ε may fall to -1, where every strict row holds: only the indifferences
    // (with the concavity) can leave no model at all.
    report.status = AnalysisStatus::Done;
    report.reason = NoEpsilonReason::IndifferencesCannotHold;
    return report;
  }
  if (result.status != LpStatus::Optimal || !CheckSolution(c.lp, result.x, kSolutionTolerance)) return report;
  report.status = AnalysisStatus::Done;
  report.epsilon = std::clamp(result.x[c.epsilonColumn] - 1.0, -1.0, 1.0);
  report.consistent = *report.epsilon > std::max(0.0, control.discrimination);
  report.model.assign(result.x.begin(), result.x.begin() + p.increments);
  for (double& v : report.model) v = std::max(0.0, v);
  return report;
}
