#include "analysis/vertex_frame.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A pivot smaller than this (the LP's coefficients are about 1) leaves its column to the nonbasic ones.
constexpr double kPivotFloor = 1e-9;
// Rates this much smaller than their column's largest are rounding: they are left out.
constexpr double kNegligibleRate = 1e-12;
// The vertex holds the rows within this, relative to their size: the
// tolerance every LP solution is checked to.
constexpr double kVertexRoom = 1e-5;
// A column above this counts as positive at the vertex.
constexpr double kPositive = 1e-12;

}  // namespace

void VertexFrame::Complete(std::vector<double>& x) const {
  for (size_t i = 0; i < basic.size(); ++i) x[basic[i]] = base[i];
  for (size_t j = 0; j < nonbasic.size(); ++j) {
    const double v = x[nonbasic[j]];
    if (v == 0.0) continue;
    for (const Rate& r : rates[j]) x[basic[r.row]] -= r.rate * v;
  }
}

long long VertexFrameMemory(long long rows, long long cols) {
  // The dense rows during the elimination, then the rates kept sparse.
  return 8 * rows * (cols + 1) + 16 * rows * cols + 16 * (rows + cols);
}

bool BuildVertexFrame(const LpData& lp, const std::vector<double>& vertex, VertexFrame& out) {
  const int m = lp.rows, n = lp.cols;
  if (static_cast<int>(vertex.size()) != n) return false;
  // [A | b], row-major, each row with its size for the check.
  const size_t width = static_cast<size_t>(n) + 1;
  std::vector<double> a(static_cast<size_t>(m) * width, 0.0);
  for (const LpEntry& e : lp.entries) a[static_cast<size_t>(e.row) * width + e.col] += e.value;
  for (int i = 0; i < m; ++i) a[static_cast<size_t>(i) * width + n] = lp.rhs[i];
  for (int i = 0; i < m; ++i) {
    const double* row = a.data() + static_cast<size_t>(i) * width;
    double activity = 0, size = std::fabs(row[n]);
    for (int j = 0; j < n; ++j) {
      activity += row[j] * vertex[j];
      size = std::max(size, std::fabs(row[j] * vertex[j]));
    }
    if (std::fabs(activity - row[n]) > kVertexRoom * std::max(1.0, size)) return false;
  }

  // The columns in the order they are offered as pivots.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const bool px = vertex[x] > kPositive, py = vertex[y] > kPositive;
    if (px != py) return px;
    return px && vertex[x] > vertex[y];
  });
  std::vector<int> pivotRow(n, -1);
  std::vector<char> rowUsed(m, 0);
  std::vector<int> basicOfRow;
  std::vector<int> rowsKept;
  for (int col : order) {
    if (static_cast<int>(rowsKept.size()) == m) break;
    int best = -1;
    double largest = kPivotFloor;
    for (int i = 0; i < m; ++i) {
      if (rowUsed[i]) continue;
      const double v = std::fabs(a[static_cast<size_t>(i) * width + col]);
      if (v > largest) {
        largest = v;
        best = i;
      }
    }
    if (best < 0) continue;
    double* prow = a.data() + static_cast<size_t>(best) * width;
    const double f = 1.0 / prow[col];
    for (size_t k = 0; k < width; ++k) prow[k] *= f;
    prow[col] = 1.0;
    for (int i = 0; i < m; ++i) {
      if (i == best) continue;
      double* row = a.data() + static_cast<size_t>(i) * width;
      const double g = row[col];
      if (g == 0.0) continue;
      for (size_t k = 0; k < width; ++k) row[k] -= g * prow[k];
      row[col] = 0.0;
    }
    rowUsed[best] = 1;
    pivotRow[col] = best;
    rowsKept.push_back(best);
    basicOfRow.push_back(col);
  }

  out = VertexFrame{};
  out.columns = n;
  std::vector<int> slot(m, -1);  // the frame's row of an LP row kept
  for (size_t k = 0; k < rowsKept.size(); ++k) {
    slot[rowsKept[k]] = static_cast<int>(k);
    out.basic.push_back(basicOfRow[k]);
    out.base.push_back(a[static_cast<size_t>(rowsKept[k]) * width + n]);
  }
  for (int col = 0; col < n; ++col) {
    if (pivotRow[col] >= 0) continue;
    out.nonbasic.push_back(col);
    std::vector<VertexFrame::Rate> column;
    double largest = 0;
    for (int i : rowsKept) largest = std::max(largest, std::fabs(a[static_cast<size_t>(i) * width + col]));
    for (int i : rowsKept) {
      const double v = a[static_cast<size_t>(i) * width + col];
      if (std::fabs(v) > kNegligibleRate * largest) column.push_back({slot[i], v});
    }
    out.rates.push_back(std::move(column));
  }
  // The frame gives the vertex back.
  std::vector<double> x(n, 0.0);
  for (int col : out.nonbasic) x[col] = vertex[col];
  out.Complete(x);
  double scale = 1.0;
  for (double v : vertex) scale = std::max(scale, std::fabs(v));
  for (int col : out.basic)
    if (std::fabs(x[col] - vertex[col]) > kVertexRoom * scale) return false;
  return true;
}
