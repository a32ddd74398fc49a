/*
 * Three independent kernels over column-major matrices, each walking whole columns so that the
 * inner loops run over contiguous memory. SplitSpace reduces its vectors with Householder
 * reflectors, then applies the same reflectors to unit vectors to get both bases at once.
 * CholeskyFactor builds the triangular factor that SolveLower expects. Only Multiply uses threads.
 */
#include "analysis/dense_algebra.h"

#include <algorithm>
#include <cmath>

#include "analysis/parallel.h"

namespace {

// The Householder reflector H = I - 2·v·vᵀ/(vᵀ·v) on rows p ... n-1, v
// holding those rows only.
struct Reflector {
  int p = 0;
  std::vector<double> v;
  double scale = 0;  // 2 / (vᵀ·v)
  // x is a full column of n values; the entries above row p stay as they are.
  void Apply(double* x) const {
    double dot = 0;
    for (size_t i = 0; i < v.size(); ++i) dot += v[i] * x[p + i];
    dot *= scale;
    for (size_t i = 0; i < v.size(); ++i) x[p + i] -= dot * v[i];
  }
};

}  // namespace

// Householder QR with column pivoting of the vectors as columns: the first
// rank columns of Q span them, the others their complement.
SubspaceBases SplitSpace(const std::vector<std::vector<double>>& vectors, int n, double tolerance) {
  const int k = static_cast<int>(vectors.size());
  ColumnMatrix a(n, k);
  // Shorter vectors count as padded with zeros, and values beyond n are ignored.
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < n && i < static_cast<int>(vectors[j].size()); ++i) a(i, j) = vectors[j][i];
  std::vector<Reflector> reflectors;
  std::vector<bool> used(k, false);
  for (int p = 0; p < std::min(n, k); ++p) {
    int pivot = -1;
    // Starting from the tolerance, an absolute length, ends the loop once no unused column has
    // more than that left below row p.
    double best = tolerance;
    for (int j = 0; j < k; ++j) {
      if (used[j]) continue;
      double norm = 0;
      for (int i = p; i < n; ++i) norm += a(i, j) * a(i, j);
      norm = std::sqrt(norm);
      if (norm > best) {
        best = norm;
        pivot = j;
      }
    }
    if (pivot < 0) break;
    used[pivot] = true;
    Reflector h;
    h.p = p;
    h.v.assign(a.Column(pivot) + p, a.Column(pivot) + n);
    // The sign opposite to v[0] avoids cancellation: for (3, 4), alpha = -5 and v = (8, 4), which
    // maps the column to (-5, 0).
    const double alpha = h.v[0] >= 0 ? -best : best;
    h.v[0] -= alpha;
    double vv = 0;
    for (double c : h.v) vv += c * c;
    if (vv <= 0) break;
    h.scale = 2.0 / vv;
    for (int j = 0; j < k; ++j)
      if (!used[j] || j == pivot) h.Apply(a.Column(j));
    reflectors.push_back(std::move(h));
  }
  const int rank = static_cast<int>(reflectors.size());
  // Q = H_0 · H_1 ··· H_(rank-1): its column j is Q·e_j.
  ColumnMatrix q(n, n);
  for (int j = 0; j < n; ++j) {
    double* column = q.Column(j);
    column[j] = 1.0;
    // The last reflector goes first, since Q·e_j = H_0(H_1(··· e_j)).
    for (int r = rank - 1; r >= 0; --r) reflectors[r].Apply(column);
  }
  SubspaceBases out;
  out.span = ColumnMatrix(n, rank);
  out.complement = ColumnMatrix(n, n - rank);
  std::copy(q.data.begin(), q.data.begin() + static_cast<size_t>(rank) * n, out.span.data.begin());
  std::copy(q.data.begin() + static_cast<size_t>(rank) * n, q.data.end(), out.complement.data.begin());
  return out;
}

bool CholeskyFactor(const ColumnMatrix& a, ColumnMatrix& lower, double floor) {
  const int n = a.rows;
  // This overwrites lower before a is read, so the two must be different matrices.
  lower = ColumnMatrix(n, n);
  for (int j = 0; j < n; ++j) {
    double d = a(j, j);
    for (int k = 0; k < j; ++k) d -= lower(j, k) * lower(j, k);
    // Written negated so that a NaN pivot fails too; lower is then only partly filled.
    if (!(d > floor)) return false;
    const double root = std::sqrt(d);
    lower(j, j) = root;
    for (int i = j + 1; i < n; ++i) {
      double s = a(i, j);
      for (int k = 0; k < j; ++k) s -= lower(i, k) * lower(j, k);
      lower(i, j) = s / root;
    }
  }
  return true;
}

// Forward substitution by columns: with L = [2 0; 1 3] and b = (4, 11), b[0] becomes 2, b[1] drops
// to 9, then 3. The diagonal must hold no zero.
void SolveLower(const ColumnMatrix& lower, std::vector<double>& b) {
  const int n = lower.rows;
  for (int j = 0; j < n; ++j) {
    b[j] /= lower(j, j);
    const double v = b[j];
    const double* column = lower.Column(j);
    for (int i = j + 1; i < n; ++i) b[i] -= column[i] * v;
  }
}

ColumnMatrix Multiply(const ColumnMatrix& a, const ColumnMatrix& b, int threads) {
  ColumnMatrix c(a.rows, b.cols);
  // Each j writes column j of c alone, so the threads need no lock.
  ParallelFor(b.cols, threads, [&](int j) {
    double* out = c.Column(j);
    for (int k = 0; k < a.cols; ++k) {
      const double f = b(k, j);
      if (f == 0.0) continue;
      const double* column = a.Column(k);
      for (int i = 0; i < a.rows; ++i) out[i] += column[i] * f;
    }
  });
  return c;
}
