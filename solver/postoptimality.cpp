#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "solver/working_problem.h"
#include "port/messages.h"
#include "solver/function_set.h"
#include "solver/postoptimality.h"

namespace {
// Slots of the analysis: the starting function and one per pass.
constexpr int kPostoptSlots = 4;
constexpr int kPostoptPasses = 3;
// The margin of the error bound, relative to F, and its least size.
constexpr double kBoundMargin = 1.0e-6;
constexpr double kLeastBoundMargin = 1.0e-7;
}  // namespace

double PostoptErrorBound(float F, float Teta) {
  const double sum = static_cast<double>(F) + Teta;
  return sum + std::max(kBoundMargin * std::fabs(static_cast<double>(F)), kLeastBoundMargin);
}

int WorkingProblem::FormPostOptimalityLp(float F, float Teta) {
  int P = 0, C = 0;
  if (!PrepareLayout(P, C)) return 0;
  const int n = alternativesInUse;
  const int V = 2 * n + firstSurplusColumn + P;
  Lp.Resize(3 * n + 1 + C, V + 2 * n + 2 + C);
  SetRankingRows();

  // The sum of all errors stays within F + Teta.
  for (int k = 0; k < n; ++k) {
    Lp.Add(n, ErrorColumn(k, 1), 1.0f);
    Lp.Add(n, ErrorColumn(k, 0), 1.0f);
  }
  Lp.Add(n, V + 1, 1.0f);
  Lp.rhs[n] = PostoptErrorBound(F, Teta);

  // z is at least every single error.
  for (int k = 0; k < n; ++k) {
    const int up = n + 1 + 2 * k;
    Lp.Add(up, ErrorColumn(k, 1), -1.0f);
    Lp.Add(up, V, 1.0f);
    Lp.Add(up, V + 2 + 2 * k, -1.0f);
    const int down = n + 2 + 2 * k;
    Lp.Add(down, ErrorColumn(k, 0), -1.0f);
    Lp.Add(down, V, 1.0f);
    Lp.Add(down, V + 3 + 2 * k, -1.0f);
  }
  SetConcavityRows(3 * n + 1, V + 2 * n + 2);
  Lp.cost[V] = 1.0f;
  CheckThreshold();
  DropZeroCoefficients();
  return 1;
}

int WorkingProblem::RunPostOptimality(float F, float K, float& Kend, float& fNewError, float* errorSum) {
  kor::WaitCursor wait;
  std::unique_ptr<FunctionSet> set(new (std::nothrow) FunctionSet);
  if (!set) {
    TellError("No memory for post-optimisation!");
    return 1;
  }
  ShowPostopt();
  if (!set->Produce(kPostoptSlots, this)) return 1;
  set->LoadFirstFunction();
  // The utilities of the ranking may belong to another function: the caller knows this one's coefficient.
  set->kendall[0] = K;

  // Per slot, the sum of errors of its function.
  float errorSums[kPostoptSlots] = {F};
  float last = K;
  int stopped = 0;
  for (int i = 0; i < kPostoptPasses && last != 1.0f && !stopped; ++i) {
    const float teta = static_cast<float>(0.001 + i * 0.04);
    const int formed = FormPostOptimalityLp(F, teta);
    ShowStep(teta);
    const int S = formed ? SolveLp() : 0;
    if (S < 0) stopped = 1;
    if (S <= 0 || !TakeSolution(firstSurplusColumn)) break;
    ComputeUtilities();
    if (set->LoadNextFunction()) errorSums[set->activeFunction - 1] = ErrorSum();
    last = set->kendall[set->activeFunction - 1];
    // The progress display has no Kendall field for the last pass.
    if (i + 1 < kPostoptPasses) ShowKendall(last);
  }
  if (stopped) return -1;

  const int best = ChooseBestFunction(set->kendall, set->activeFunction);
  if (best > 0) {
    fNewError = set->Error[best];
    if (errorSum) *errorSum = errorSums[best];
  }
  set->ImportFunction(best);
  Kend = set->kendall[best];
  return 1;
}
