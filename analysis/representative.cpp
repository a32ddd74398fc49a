#include "analysis/representative.h"

#include <algorithm>

#include "analysis/consistency.h"

// Two LPs over the bounded ranking LP (the compatible models), with new
// columns and rows appended. The gap g = gPlus - gMinus is free:
//   d_s · w - gPlus + gMinus - surplus_s = 0   for every strict statement s
// first maximising g; then, g held at its optimum (gPlus - gMinus - slack = g*
// when g* >= 0, written with the sides swapped otherwise, as right-hand sides
// stay non-negative),
//   Σ_{t of i} w_t - over_i + under_i = 1/m    for every criterion i
// minimising Σ (over_i + under_i): the weights nearest to even.

namespace {

// Differences within this of the best least gap count as reaching it.
constexpr double kGapRoom = 1e-9;

struct RepresentativeLp {
  LpData lp;
  int gapPlus = 0, gapMinus = 0;
  int firstDeviation = 0;  // over_i at firstDeviation + 2i, under_i next to it
};

RepresentativeLp Build(const AnalysisProblem& p, const LpData& bounded) {
  RepresentativeLp out;
  out.lp = bounded;
  LpData& lp = out.lp;
  int col = lp.cols, row = lp.rows;
  out.gapPlus = col++;
  out.gapMinus = col++;
  for (size_t s = 0; s < p.statements.size(); ++s) {
    if (p.statements[s].relation != Relation::Preferred) continue;
    const std::vector<double> d = StatementRow(p, static_cast<int>(s));
    for (int t = 0; t < p.increments; ++t)
      if (d[t] != 0.0) lp.Add(row, t, d[t]);
    lp.Add(row, out.gapPlus, -1.0);
    lp.Add(row, out.gapMinus, 1.0);
    lp.Add(row, col++, -1.0);
    lp.rhs.push_back(0.0);
    ++row;
  }
  out.firstDeviation = col;
  const double even = 1.0 / std::max<size_t>(1, p.criteria.size());
  for (const auto& c : p.criteria) {
    for (int t = 0; t < c.increments; ++t) lp.Add(row, c.firstIncrement + t, 1.0);
    lp.Add(row, col++, -1.0);
    lp.Add(row, col++, 1.0);
    lp.rhs.push_back(even);
    ++row;
  }
  lp.rows = row;
  lp.cols = col;
  lp.cost.assign(col, 0.0);
  lp.cost[out.gapPlus] = -1.0;
  lp.cost[out.gapMinus] = 1.0;
  return out;
}

}  // namespace

RepresentativeReport FindRepresentative(const AnalysisProblem& p, const AnalysisControl& control) {
  RepresentativeReport report;
  report.memory = EstimateAnalysisMemory(AnalysisKind::Representative, p, control);
  if (!report.memory.Fits()) {
    report.status = AnalysisStatus::Refused;
    return report;
  }
  CompatibleModels set(p, control);
  if (!set.Open()) return report;
  report.compatible = set.Summary();
  if (control.Cancelled()) {
    report.status = AnalysisStatus::Cancelled;
    return report;
  }
  RepresentativeLp r = Build(p, set.Lp().lp);
  auto first = OpenLp(r.lp, control.engine);
  if (!first) return report;
  const LpResult widest = first->Solve(LpProgress{});
  if (widest.status != LpStatus::Optimal || !CheckSolution(r.lp, widest.x, kSolutionTolerance)) return report;
  report.leastGap = widest.x[r.gapPlus] - widest.x[r.gapMinus];

  // The gap held at its best: gPlus - gMinus >= g* - room.
  const double held = report.leastGap - kGapRoom;
  const int row = r.lp.rows++;
  const int slack = r.lp.cols++;
  const double sign = held >= 0 ? 1.0 : -1.0;
  r.lp.Add(row, r.gapPlus, sign);
  r.lp.Add(row, r.gapMinus, -sign);
  r.lp.Add(row, slack, -sign);
  r.lp.rhs.push_back(sign * held);
  r.lp.cost.assign(r.lp.cols, 0.0);
  for (size_t i = 0; i < 2 * p.criteria.size(); ++i) r.lp.cost[r.firstDeviation + i] = 1.0;
  auto second = OpenLp(r.lp, control.engine);
  if (!second) return report;
  const LpResult even = second->Solve(LpProgress{});
  const bool evenOk = even.status == LpStatus::Optimal && CheckSolution(r.lp, even.x, kSolutionTolerance);
  const std::vector<double>& x = evenOk ? even.x : widest.x;
  report.model.assign(x.begin(), x.begin() + p.increments);
  for (double& v : report.model) v = std::max(0.0, v);
  report.status = AnalysisStatus::Done;
  return report;
}
