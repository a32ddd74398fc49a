#include "solver/lp_engine.h"

#include <algorithm>
#include <cmath>

#include "solver/clp_engine.h"
#include "solver/tableau_engine.h"

namespace {
// EstimateLpMemory's library figures.
constexpr long long kLibraryBytesPerEntry = 96;
constexpr long long kLibraryBytesPerLine = 240;
// SolutionTolerance: the least, as every LP had before, and the share of one term.
constexpr double kLeastSolutionTolerance = 1e-6;
constexpr double kTermTolerance = 2e-7;
}  // namespace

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

long long EstimateLpMemory(long long rows, long long cols, long long entries, EngineKind engine) {
  if (engine == EngineKind::Tableau) {
    // The tableau and its work copy, in double, with a spare row; the LP as given beside them.
    return 2 * (rows + 1) * cols * static_cast<long long>(sizeof(double)) + entries * 16;
  }
  // The library: the matrix by column and by row, scaled copies and presolve's,
  // the factors (a few times the basis' entries), and some twenty vectors of
  // rows plus columns (bench/glpsol_compare's peaks at 5,000 and 32,767 ranked alternatives).
  return kLibraryBytesPerEntry * entries + kLibraryBytesPerLine * (rows + cols);
}

long long EstimateLpMemory(const LpData& lp, EngineKind engine) {
  if (engine == EngineKind::Auto) engine = ChooseEngine(lp);
  return EstimateLpMemory(lp.rows, lp.cols, static_cast<long long>(lp.entries.size()), engine);
}

double SolutionTolerance(const LpData& lp) {
  // The terms of the longest row and the largest coefficient: an activity sums
  // that many terms, each carrying the engine's tolerance on its value.
  std::vector<int> terms(static_cast<size_t>(std::max(lp.rows, 0)), 0);
  double largest = 1.0;
  for (const LpEntry& e : lp.entries) {
    if (e.row >= 0 && e.row < lp.rows) ++terms[e.row];
    largest = std::max(largest, std::fabs(e.value));
  }
  int longest = 1;
  for (int t : terms) longest = std::max(longest, t);
  return std::max(kLeastSolutionTolerance, kTermTolerance * largest * std::sqrt(static_cast<double>(longest)));
}

bool CheckSolution(const LpData& lp, const std::vector<double>& x, double tol) {
  if (tol < 0.0) tol = SolutionTolerance(lp);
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
