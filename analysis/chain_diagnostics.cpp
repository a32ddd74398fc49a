/*
 * Measures how well several chains of one quantity agree and how many independent draws they are
 * worth. Both public functions compare the variance within pieces with the variance between their
 * means, SplitRhat on half chains and EffectiveSampleSize on whole ones, where it adds
 * autocorrelations. Nearly constant values return early, before anything is divided by their
 * variance. The first chain's length stands for all of them, so they must be equally long.
 */
#include "analysis/chain_diagnostics.h"

#include <algorithm>
#include <cmath>

namespace {

double Mean(const double* x, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += x[i];
  return n ? s / static_cast<double>(n) : 0.0;
}

double Variance(const double* x, size_t n, double mean) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += (x[i] - mean) * (x[i] - mean);
  return n > 1 ? s / static_cast<double>(n - 1) : 0.0;
}

// The between- and within-chain figures of equal-length pieces.
struct Spread {
  double within = 0;   // W: the mean of the pieces' variances
  double pooled = 0;   // var+: (n-1)/n W + B/n
};

// For the pieces {1, 3} and {5, 7}, within is 2 and the means 2 and 6 have variance 8, so between
// is 16 and pooled is 2 / 2 + 16 / 2 = 9; SplitRhat would return sqrt(4.5), about 2.12.
Spread SpreadOf(const std::vector<const double*>& pieces, size_t n) {
  Spread s;
  const double m = static_cast<double>(pieces.size());
  std::vector<double> means;
  for (const double* p : pieces) {
    means.push_back(Mean(p, n));
    s.within += Variance(p, n, means.back()) / m;
  }
  const double grand = Mean(means.data(), means.size());
  const double between = n * Variance(means.data(), means.size(), grand);
  s.pooled = (static_cast<double>(n) - 1) / n * s.within + between / n;
  return s;
}

// The variance of values this small next to their size is rounding alone.
bool Constant(const Spread& s, double scale) { return !(s.within > 1e-24 * std::max(1.0, scale * scale)); }

double Scale(const std::vector<std::vector<double>>& chains) {
  double largest = 0;
  for (const auto& c : chains)
    for (double v : c) largest = std::max(largest, std::fabs(v));
  return largest;
}

}  // namespace

double SplitRhat(const std::vector<std::vector<double>>& chains) {
  if (chains.empty()) return 1.0;
  const size_t half = chains[0].size() / 2;
  if (half < 2) return 1.0;
  std::vector<const double*> pieces;
  for (const auto& c : chains) {
    pieces.push_back(c.data());
    // Counted from the end, so an odd length leaves out the middle value: of 5 values, the first
    // two and the last two are used.
    pieces.push_back(c.data() + (c.size() - half));
  }
  const Spread s = SpreadOf(pieces, half);
  if (Constant(s, Scale(chains))) return 1.0;
  return std::sqrt(s.pooled / s.within);
}

double EffectiveSampleSize(const std::vector<std::vector<double>>& chains) {
  if (chains.empty()) return 0.0;
  const size_t n = chains[0].size();
  const double total = static_cast<double>(n * chains.size());
  if (n < 4) return total;
  std::vector<const double*> pieces;
  for (const auto& c : chains) pieces.push_back(c.data());
  const Spread s = SpreadOf(pieces, n);
  if (Constant(s, Scale(chains)) || !(s.pooled > 0)) return total;
  std::vector<double> means;
  for (const auto& c : chains) means.push_back(Mean(c.data(), n));
  // ρ_t = 1 - (W - mean autocovariance at lag t) / var+.
  auto rho = [&](size_t t) {
    double autocovariance = 0;
    for (size_t m = 0; m < chains.size(); ++m) {
      const double* x = chains[m].data();
      double sum = 0;
      for (size_t i = 0; i + t < n; ++i) sum += (x[i] - means[m]) * (x[i + t] - means[m]);
      // Divided by n rather than by the n - t products summed, which damps the long lags, where
      // few products remain.
      autocovariance += sum / static_cast<double>(n);
    }
    autocovariance /= static_cast<double>(chains.size());
    return 1.0 - (s.within - autocovariance) / s.pooled;
  };
  // Sums of pairs ρ_2k + ρ_2k+1 while they stay positive, each at most the one before.
  double tau = -1.0, previous = HUGE_VAL;
  for (size_t t = 0; t + 1 < n; t += 2) {
    double pair = rho(t) + rho(t + 1);
    if (pair <= 0) break;
    pair = std::min(pair, previous);
    previous = pair;
    // Starting from -1 makes lag 0 count once instead of twice. Pairs of 1.5, 0.3 and -0.1 give -1
    // + 3 + 0.6 = 2.6, so 1000 values are worth about 385.
    tau += 2.0 * pair;
  }
  if (!(tau > 0)) return total;
  // Draws that alternate can bring tau below 1; the cap keeps the result from exceeding the number
  // of values.
  return std::min(total, total / tau);
}
