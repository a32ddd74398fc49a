#include "solver/lp_engine.h"

#include <algorithm>
#include <cmath>

#include "solver/clp_engine.h"
#include "solver/tableau_engine.h"

EngineKind ChooseEngine(const LpData& lp) {
  const long long cells = static_cast<long long>(lp.rows) * lp.cols;
  return cells <= kTableauCellLimit ? EngineKind::Tableau : EngineKind::Library;
}

EngineKind OtherEngine(EngineKind kind) {
  return kind == EngineKind::Library ? EngineKind::Tableau : EngineKind::Library;
}

const char* EngineName(EngineKind kind) {
  switch (kind) {
    case EngineKind::Tableau:
      return "tableau";
    case EngineKind::Library:
      return "library";
    case EngineKind::Auto:
      break;
  }
  return "auto";
}

std::unique_ptr<LpSession> OpenLp(const LpData& lp, EngineKind kind) {
  if (kind == EngineKind::Auto) kind = ChooseEngine(lp);
  if (kind == EngineKind::Tableau) return OpenTableauLp(lp, nullptr);
  return OpenClpLp(lp);
}

double ObjectiveOf(const LpData& lp, const std::vector<double>& x) {
  double sum = 0.0;
  const int n = std::min(lp.cols, static_cast<int>(x.size()));
  for (int j = 0; j < n; ++j)
    if (lp.cost[j] != 0.0) sum += lp.cost[j] * x[j];
  return sum;
}

bool CheckSolution(const LpData& lp, const std::vector<double>& x, double tol) {
  if (static_cast<int>(x.size()) != lp.cols || static_cast<int>(lp.rhs.size()) != lp.rows) return false;
  for (double v : x)
    if (!std::isfinite(v) || v < -tol) return false;
  std::vector<double> activity(static_cast<size_t>(lp.rows), 0.0);
  // A row's size: the largest of 1, its right-hand side and its terms, so that
  // a row of large terms that cancel is judged by what it adds up.
  std::vector<double> size(static_cast<size_t>(lp.rows), 1.0);
  for (const LpEntry& e : lp.entries) {
    if (e.row < 0 || e.row >= lp.rows || e.col < 0 || e.col >= lp.cols) return false;
    const double term = e.value * x[e.col];
    activity[e.row] += term;
    size[e.row] = std::max(size[e.row], std::fabs(term));
  }
  for (int i = 0; i < lp.rows; ++i) {
    const double scale = std::max(size[i], std::fabs(lp.rhs[i]));
    if (!(std::fabs(activity[i] - lp.rhs[i]) <= tol * scale)) return false;
  }
  return true;
}

bool SameMatrix(const LpData& a, const LpData& b) {
  if (a.rows != b.rows || a.cols != b.cols || a.entries.size() != b.entries.size()) return false;
  for (size_t k = 0; k < a.entries.size(); ++k) {
    const LpEntry& p = a.entries[k];
    const LpEntry& q = b.entries[k];
    if (p.row != q.row || p.col != q.col || p.value != q.value) return false;
  }
  return true;
}
