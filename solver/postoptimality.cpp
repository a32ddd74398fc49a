#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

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
// The tolerance of pass i: 0.001, 0.041, 0.081 in single precision.
float PostoptTolerance(int i) { return static_cast<float>(0.001 + i * 0.04); }
}  // namespace

double PostoptErrorBound(float F, float Teta) {
  const double sum = static_cast<double>(F) + Teta;
  return sum + std::max(kBoundMargin * std::fabs(static_cast<double>(F)), kLeastBoundMargin);
}

LpBasis PostOptimalityStart(const LpBasis& pass, const std::vector<double>& x, int alternatives, int firstNewColumn,
                            int concavityRows, int firstErrorColumn) {
  const int n = alternatives, V = firstNewColumn, C = concavityRows, E = firstErrorColumn;
  if (n < 1 || E < 0 || E + 2 * n > V || static_cast<int>(pass.basicColumns.size()) != V + C ||
      static_cast<int>(pass.basicRows.size()) != n + C || static_cast<int>(x.size()) != V + C)
    return {};
  LpBasis start;
  start.basicColumns.assign(static_cast<size_t>(V + 2 * n + 2 + C), false);
  start.basicRows.assign(static_cast<size_t>(3 * n + 1 + C), false);
  for (int j = 0; j < V; ++j) start.basicColumns[j] = pass.basicColumns[j];
  for (int c = 0; c < C; ++c) start.basicColumns[V + 2 * n + 2 + c] = pass.basicColumns[V + c];
  for (int i = 0; i < n; ++i) start.basicRows[i] = pass.basicRows[i];
  for (int c = 0; c < C; ++c) start.basicRows[3 * n + 1 + c] = pass.basicRows[n + c];
  // The error-sum row's slack, and the slack of every error's row (error
  // E + k's row has the slack V + 2 + k) but the largest error's: z takes its place.
  int largest = 0;
  for (int k = 1; k < 2 * n; ++k)
    if (x[E + k] > x[E + largest]) largest = k;
  for (int j = V + 1; j < V + 2 * n + 2; ++j) start.basicColumns[j] = true;
  start.basicColumns[V + 2 + largest] = false;
  start.basicColumns[V] = true;
  start.primalFeasible = true;
  return start;
}

FormedLp RankingFormulation::PostOptimalityLp(const FormulationParameters& parameters, float F, float teta) const {
  FormedLp out;
  if (!canForm_) return out;
  out.layout = LayoutOf(parameters);
  const RankingLayout& layout = out.layout;
  const int n = layout.alternatives, C = ConcavityRows();
  const int P = layout.firstErrorColumn - layout.firstSurplusColumn;
  const int V = 2 * n + layout.increments + P;
  LpData& lp = out.lp;
  lp.Resize(3 * n + 1 + C, V + 2 * n + 2 + C);
  SetRankingRows(out, parameters);

  // The sum of all errors stays within F + teta.
  for (int k = 0; k < n; ++k) {
    lp.Add(n, layout.ErrorColumn(k, 1), 1.0f);
    lp.Add(n, layout.ErrorColumn(k, 0), 1.0f);
  }
  lp.Add(n, V + 1, 1.0f);
  lp.rhs[n] = PostoptErrorBound(F, teta);

  // z is at least every single error.
  for (int k = 0; k < n; ++k) {
    const int up = n + 1 + 2 * k;
    lp.Add(up, layout.ErrorColumn(k, 1), -1.0f);
    lp.Add(up, V, 1.0f);
    lp.Add(up, V + 2 + 2 * k, -1.0f);
    const int down = n + 2 + 2 * k;
    lp.Add(down, layout.ErrorColumn(k, 0), -1.0f);
    lp.Add(down, V, 1.0f);
    lp.Add(down, V + 3 + 2 * k, -1.0f);
  }
  SetConcavityRows(out, 3 * n + 1, V + 2 * n + 2);
  lp.cost[V] = 1.0f;
  AskIntensities(out, parameters);
  std::erase_if(lp.entries, [](const LpEntry& e) { return e.value == 0.0; });
  return out;
}

int WorkingProblem::RunPostOptimality(const PostoptStart& start, float F, float K, float& Kend, float& fNewError,
                                      float* errorSum) {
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

  // Every pass starts from the function's own solve: they are solved side by
  // side, and shown in turn up to the one that ends the passes.
  LpJobs jobs(ThreadsForLps(*start.formulation));
  for (int i = 0; i < kPostoptPasses; ++i)
    jobs.Add(PostOptimalityLpWork(start.formulation, start.parameters, F, PostoptTolerance(i), start.from, setup));

  // Per slot, the sum of errors of its function.
  float errorSums[kPostoptSlots] = {F};
  float last = K;
  int stopped = 0;
  for (int i = 0; i < kPostoptPasses && last != 1.0f && !stopped; ++i) {
    ShowStep(PostoptTolerance(i));
    const int S = ShowLp(jobs, i);
    if (S < 0) stopped = 1;
    if (S <= 0 || !TakeSolution()) break;
    ComputeUtilities();
    if (set->LoadNextFunction()) errorSums[set->activeFunction - 1] = ErrorSum();
    last = set->kendall[set->activeFunction - 1];
    // The progress display has no Kendall field for the last pass.
    if (i + 1 < kPostoptPasses) ShowKendall(last);
  }
  jobs.Drop();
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
