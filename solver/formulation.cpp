/*
 * Turns the reference ranking into a linear program and its solution back into utilities. The
 * unknowns are the utility increments between neighbouring breakpoints, followed by surplus, error
 * and concavity columns; the rows compare consecutive entries, then fix the total weight, then ask
 * for concavity. PrepareLayout works out where each block of columns starts, and both the row
 * writers and the readers of the solution depend on it. Extreme entries therefore have to be in
 * the ranking before the LP is formed and leave it after the errors are summed.
 */
#include "solver/working_problem.h"

#include <algorithm>
#include <new>
#include <vector>

#include "model/problem_snapshot.h"
#include "port/messages.h"

float WorkingProblem::EntryValue(int cr, int al) { return AlternativeOfEntry(ranking.alternativeIndex[al])[cr]; }

// Returns the entry for row and col, adding a zero one if needed. The backward search stops at the
// first entry of another row, so going back to an earlier row would add a second entry for the
// same place.
double& WorkingProblem::CoefficientOf(int row, int col) {
  // The rows are written one after the other: a coefficient of this row, if
  // there is one, lies among the last entries.
  for (auto it = Lp.entries.rbegin(); it != Lp.entries.rend() && it->row == row; ++it)
    if (it->col == col) return it->value;
  Lp.entries.push_back({row, col, 0.0});
  return Lp.entries.back().value;
}

void WorkingProblem::AddCoefficient(int Cons, int Var, float Val) {
  double& x = CoefficientOf(Cons, Var);
  // Each sum is rounded to single precision, so the order of the additions can matter to the last
  // bit.
  const long double old = static_cast<float>(x);
  x = static_cast<float>(addingSign ? old + Val : old - Val);
}

void WorkingProblem::DropZeroCoefficients() {
  // Exact comparison is enough here: where both alternatives contain a whole increment, 1 - 1
  // leaves exactly 0.
  std::erase_if(Lp.entries, [](const LpEntry& e) { return e.value == 0.0; });
}

int WorkingProblem::SurplusColumn(int Cons) {
  // Only rows with a strict preference own a surplus column. With Pref 1, 0, 1 in rows 0 to 2, row
  // 2 gets the second column.
  int before = 0;
  for (int k = 0; k < Cons; ++k) before += Pref(k);
  return firstSurplusColumn + before;
}

int WorkingProblem::SegmentOf(int cr, int al) { return criteria[cr].LeftBreakpointOf(EntryValue(cr, al)); }

float WorkingProblem::ShareInSegment(int cr, int al) { return criteria[cr].LeftShare(SegmentOf(cr, al), EntryValue(cr, al)); }

void WorkingProblem::AddUtilityDifference(int Cons, int K) {
  for (int i = 0; i < criteriaInUse; ++i) {
    const int j = SegmentOf(i, K);
    const float q = ShareInSegment(i, K);
    for (int t = 0; t < j; ++t) AddCoefficient(Cons, IncrementColumn(i, t), 1.0f);
    // q is the share of the left breakpoint, so a value three quarters into segment j has q = 0.25
    // and takes 0.75 of that increment, after all of the earlier ones.
    AddCoefficient(Cons, IncrementColumn(i, j), static_cast<float>(1.0L - q));
  }
  AddCoefficient(Cons, ErrorColumn(K, 1), 1.0f);
  AddCoefficient(Cons, ErrorColumn(K, 0), -1.0f);
}

int WorkingProblem::SetRankingRow(int k) {
  addingSign = 1;
  AddUtilityDifference(k, k);
  // With the sign turned, the same routine subtracts entry k + 1, which leaves the utility of k
  // minus that of k + 1, errors included.
  addingSign = 0;
  AddUtilityDifference(k, k + 1);
  Lp.rhs[k] = Pref(k) ? threshold : 0.0f;
  return 1;
}

int WorkingProblem::PrepareLayout(int& P, int& C) {
  alternativesInUse = ranking.entryCount;
  // The old LP is cleared before the checks, so a refused layout leaves an empty one.
  Lp = LpData{};
  criteriaInUse = BringCriteriaInUseForward();
  const int n = alternativesInUse;
  const int m = criteriaInUse;
  // A ranking without entries or a problem without criteria in use has no LP,
  // and neither has a ranking that names an alternative the problem lacks.
  if (n < 1 || m < 1) return 0;
  for (int k = 0; k < n; ++k)
    if (!EntryExists(k)) return 0;
  C = 0;
  if (concaveFunctions)
    for (int i = 0; i < m; ++i)
      if (criteria[i].Breaks > 2) C += criteria[i].Breaks - 2;
  P = 0;
  if (!useIntensities)
    for (int k = 0; k + 1 < n; ++k) P += Pref(k);
  if (!incrementStart.Produce(m)) return 0;
  incrementStart[0] = 0;
  // A criterion with b breakpoints has b - 1 increments: 4 and 3 breakpoints start at columns 0
  // and 3, and the surplus columns at 5.
  for (int i = 1; i < m; ++i) incrementStart[i] = incrementStart[i - 1] + criteria[i - 1].Breaks - 1;
  firstSurplusColumn = incrementStart[m - 1] + criteria[m - 1].Breaks - 1;
  firstErrorColumn = firstSurplusColumn + P;
  return 1;
}

void WorkingProblem::SetRankingRows() {
  const int n = alternativesInUse;
  for (int k = 0; k + 1 < n; ++k) {
    SetRankingRow(k);
    // The surplus turns the equality into "at least the threshold". Equal entries, and all rows
    // under intensities, go without one and must meet their right-hand side exactly.
    if (!useIntensities && Pref(k)) CoefficientOf(k, SurplusColumn(k)) = -1.0f;
  }
  // All increments together make 1, so the criteria's maxima add up to 1.
  for (int j = 0; j < firstSurplusColumn; ++j) Lp.Add(n - 1, j, 1.0f);
  Lp.rhs[n - 1] = 1.0f;
}

void WorkingProblem::SetConcavityRows(int firstRow, int firstColumn) {
  if (!concaveFunctions) return;
  int c = 0;
  for (int i = 0; i < criteriaInUse; ++i)
    for (int t = 0; t + 2 < criteria[i].Breaks; ++t, ++c) {
      // The increment t less the next one equals a surplus, so increments cannot grow along the
      // scale. Four breakpoints give two such rows, matching the count in PrepareLayout.
      Lp.Add(firstRow + c, IncrementColumn(i, t), 1.0f);
      Lp.Add(firstRow + c, IncrementColumn(i, t + 1), -1.0f);
      Lp.Add(firstRow + c, firstColumn + c, -1.0f);
    }
}

int WorkingProblem::FormRankingLp() {
  int P = 0, C = 0;
  if (!PrepareLayout(P, C)) return 0;
  const int n = alternativesInUse;
  Lp.Resize(n + C, 2 * n + firstSurplusColumn + P + C);
  SetRankingRows();
  for (int j = firstErrorColumn; j < firstErrorColumn + 2 * n; ++j) Lp.cost[j] = 1.0f;
  SetConcavityRows(n, firstErrorColumn + 2 * n);
  // This overwrites right-hand sides, so it has to follow the ranking rows that set them to the
  // threshold.
  CheckThreshold();
  DropZeroCoefficients();
  return 1;
}

void WorkingProblem::CheckThreshold() {
  if (!useIntensities || !ranking.intensitiesOn) return;
  const int n = alternativesInUse;
  float D = 0.0f;
  for (int k = 0; k + 1 < n; ++k)
    if (Pref(k)) D = static_cast<float>(D + static_cast<float>(ranking.intensity[k] - ranking.intensity[k + 1]));
  // Utilities span at most 1, so differences of 0.6 and 0.5 cannot both be met; the plain
  // thresholds then stay in every row.
  if (D > 1.0f) return;
  for (int k = 0; k + 1 < n; ++k) {
    if (!Pref(k)) continue;
    const float d = static_cast<float>(ranking.intensity[k] - ranking.intensity[k + 1]);
    if (d > 0.0f) Lp.rhs[k] = d;
  }
}

float WorkingProblem::ErrorSum() {
  const std::vector<double>& x = lpRunner.Solution();
  double sum = 0.0;
  // Needs the entry count of the solve, so it has to run before RemoveExtremeAlternatives lowers
  // it.
  for (int j = firstErrorColumn; j < firstErrorColumn + 2 * alternativesInUse && j < static_cast<int>(x.size()); ++j) sum += x[j];
  return static_cast<float>(sum);
}

int WorkingProblem::TakeSolution(int WijNumber) {
  Arr1D<float> value;
  if (WijNumber < 1 || !value.Produce(WijNumber)) {
    Message(kor::MessageKind::SystemError, "Problem with memory!");
    return 0;
  }
  const std::vector<double>& x = lpRunner.Solution();
  const int solved = std::min(WijNumber, static_cast<int>(x.size()));
  for (int b = 0; b < solved; ++b) value[b] = static_cast<float>(x[b]);
  for (int i = 0; i < criteriaInUse; ++i) {
    Criterion& c = criteria[i];
    c.Defined = 1;
    c.utilities[0] = 0.0f;
    // Increments are summed up from the worst value: 0.2 and 0.3 become utilities 0, 0.2 and 0.5.
    for (int t = 1; t < c.Breaks; ++t) c.utilities[t] = static_cast<float>(c.utilities[t - 1] + value[IncrementColumn(i, t - 1)]);
  }
  recorder.FunctionTaken();
  return 1;
}

WorkingProblem::WorkingProblem(const Problem& problem, const SolveOptions& options) {
  ProblemSnapshot::Of(problem).RestoreInto(*this);
  SetOptions(options);
}

// The threshold is not set here, yet FormRankingLp copies it into the rows, so it needs its value
// before then.
void WorkingProblem::SetOptions(const SolveOptions& options) {
  concaveFunctions = options.concave;
  useIdeal = options.ideal;
  useAntiIdeal = options.antiIdeal;
  useIntensities = options.mode == ThresholdMode::Intensities;
  beepAtEnd = options.sound;
  engineKind = options.engine;
}

int WorkingProblem::AddExtremeAlternatives() {
  extremes.clear();
  if (!useIdeal && !useAntiIdeal) return 1;
  try {
    extremes = std::vector<Alternative>(2);
    extremes[0].ProduceUnnamed(criteriaInUse);
    extremes[1].ProduceUnnamed(criteriaInUse);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  for (int i = 0; i < criteriaInUse; ++i) {
    const Criterion& c = criteria[i];
    const float top = c.ScaleTop();
    const float bottom = c.ScaleBottom();
    // On a cost criterion less is better, so the ideal takes the bottom of the scale and the
    // anti-ideal the top.
    const bool cost = c.CrKind == 0;
    extremes[0][i] = cost ? bottom : top;
    extremes[1][i] = cost ? top : bottom;
  }
  ranking.AppendExtremes(useIdeal, useAntiIdeal);
  return 1;
}

void WorkingProblem::RemoveExtremeAlternatives() {
  extremes.clear();
  ranking.DeleteExtremes();
  alternativesInUse -= useIdeal + useAntiIdeal;
}
