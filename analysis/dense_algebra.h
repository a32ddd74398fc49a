#pragma once
// The little dense linear algebra the sampler needs: an orthonormal basis of
// a subspace and of its complement, the Cholesky factor of a covariance, and
// products with column-major matrices. Sizes are a few hundred at most.
#include <cstddef>
#include <vector>

// A matrix stored column by column: element (i, j) at data[j * rows + i].
struct ColumnMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<double> data;

  ColumnMatrix() = default;
  ColumnMatrix(int r, int c) : rows(r), cols(c), data(static_cast<std::size_t>(r) * c, 0.0) {}
  double& operator()(int i, int j) { return data[static_cast<std::size_t>(j) * rows + i]; }
  double operator()(int i, int j) const { return data[static_cast<std::size_t>(j) * rows + i]; }
  const double* Column(int j) const { return data.data() + static_cast<std::size_t>(j) * rows; }
  double* Column(int j) { return data.data() + static_cast<std::size_t>(j) * rows; }
};

// The span of `vectors` (each of `dimension` values) and its orthogonal
// complement: `span` holds an orthonormal basis of the vectors (those within
// `tolerance` of the span of the ones before count as dependent), `complement`
// the rest of an orthonormal basis of the whole space, as columns.
struct SubspaceBases {
  ColumnMatrix span;
  ColumnMatrix complement;
};
SubspaceBases SplitSpace(const std::vector<std::vector<double>>& vectors, int dimension, double tolerance = 1e-10);

// The lower triangular L with L·Lᵀ = a (symmetric positive definite, n x n);
// false when a pivot falls to `floor` or below.
bool CholeskyFactor(const ColumnMatrix& a, ColumnMatrix& lower, double floor = 0.0);

// Solves L·x = b in place for lower triangular L.
void SolveLower(const ColumnMatrix& lower, std::vector<double>& b);

// a · b, its columns shared among up to `threads` threads (0: one per core).
ColumnMatrix Multiply(const ColumnMatrix& a, const ColumnMatrix& b, int threads = 1);
