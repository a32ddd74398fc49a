#include "solver/simplex.h"

#include <algorithm>
#include <cmath>

#include "port/messages.h"


namespace {
// The pivots one attempt may make: far more than any sound path needs.
int PivotCap(int rows, int cols) { return 1000 + 20 * (rows + cols); }
// A run of pivots that hardly move the solution and goes on longer than this
// is treated as a cycle although no basis came back yet.
int StallLimit(int rows) { return 50 + rows; }

uint64_t MixColumn(int column) {
  uint64_t z = static_cast<uint64_t>(column) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

int Tableau::NewProblem(int R, int C) {
  KillProblem();
  int ok = X.Create(R + 1, C) && TmpX.Create(R + 1, C);
  ok = CB.Produce(R + 1) && ok;
  ok = RightV.Produce(R + 1) && ok;
  ok = BaseVector.Produce(R + 1) && ok;
  ok = IndxRow.Produce(C) && ok;
  ok = Goal.Produce(C) && ok;
  columnCount = problemColumnCount = C;
  rowCount = R;
  return ok;
}

void Tableau::KillProblem() {
  X.Destroy();
  TmpX.Destroy();
  CB.Kill();
  IndxRow.Kill();
  RightV.Kill();
  Goal.Kill();
  savedGoal.Kill();
  BaseVector.Kill();
  columnCount = rowCount = 0;
  firstPhase_ = 0;
  indexRowFresh_ = 0;
  breakingCycle_ = 0;
}

int Tableau::SetRight(int i, double v) {
  if (i >= rowCount) return 0;
  RightV[i] = v;
  return 1;
}

int Tableau::SetGoal(int j, double v) {
  if (j >= Goal.count) return 0;
  Goal[j] = v;
  return 1;
}

std::vector<double> Tableau::Solution(int columns) const {
  std::vector<double> x(static_cast<size_t>(std::max(columns, 0)), 0.0);
  // The first row that holds a column in its basis gives its value.
  std::vector<char> seen(x.size(), 0);
  for (int i = 0; i < rowCount && i < BaseVector.count; ++i) {
    const int b = BaseVector.elements[i];
    if (b >= 0 && b < columns && !seen[b]) {
      x[b] = RightV.elements[i];
      seen[b] = 1;
    }
  }
  return x;
}

double Tableau::GoalValue() {
  const std::vector<double> x = Solution(Goal.count);
  double sum = 0.0;
  for (int j = 0; j < Goal.count; ++j)
    if (Goal.elements[j] != 0.0) sum += Goal.elements[j] * x[j];
  return sum;
}

float Tableau::TakeGoalValue() { return static_cast<float>(GoalValue()); }

int Tableau::UnitColumnOf(int i, int rows) {
  for (int j = 0; j < columnCount; ++j) {
    if (X.Ar[i].elements[j] != 1.0) continue;
    int unit = 1;
    for (int k = 0; unit && k < rows; ++k)
      if (k != i && X.Ar[k].elements[j] != 0.0) unit = 0;
    if (unit) return j;
  }
  return -1;
}

int Tableau::CheckVector(int i) { return UnitColumnOf(i, rowCount); }

bool Tableau::IsUnitColumnOf(int i, int j) {
  if (j < 0 || j >= columnCount || X.Ar[i].elements[j] != 1.0) return false;
  for (int k = 0; k < rowCount; ++k)
    if (k != i && X.Ar[k].elements[j] != 0.0) return false;
  return true;
}

int Tableau::ArtifNumber() {
  int missing = 0;
  for (int i = 0; i < rowCount; ++i) {
    BaseVector[i] = CheckVector(i);
    if (BaseVector[i] < 0) ++missing;
  }
  return missing;
}

int Tableau::TABExpandProblem(int A) {
  (void)A;  // the spare row can take unit columns away, so the rows are counted again
  if (!savedGoal.Produce(columnCount)) return 0;
  for (int j = 0; j < columnCount; ++j) savedGoal.elements[j] = Goal.elements[j];

  const int spare = rowCount;
  double* spareRow = X.Ar[spare].elements;
  for (int j = 0; j < columnCount; ++j) spareRow[j] = Goal.elements[j] != 0.0 ? -Goal.elements[j] : 0.0;

  // A column whose cost now shows in the spare row is no unit column any more:
  // the spare row counts among the rows a unit column must be 0 in.
  std::vector<char> needsColumn(static_cast<size_t>(spare) + 1, 0);
  int added = 0;
  for (int i = 0; i <= spare; ++i) {
    needsColumn[i] = UnitColumnOf(i, spare + 1) < 0 ? 1 : 0;
    added += needsColumn[i];
  }

  const int wide = columnCount + added;
  if (!Goal.Resize(wide) || !IndxRow.Resize(wide) || !X.ResizeRows(wide) || !TmpX.ResizeRows(wide)) return 0;
  for (int j = 0; j < wide; ++j) Goal.elements[j] = (j >= columnCount && j <= wide - 2) ? 1.0 : 0.0;
  int column = columnCount;
  for (int i = 0; i <= spare; ++i)
    if (needsColumn[i]) X.Ar[i].elements[column++] = 1.0;

  RightV[spare] = 0.0;
  problemColumnCount = columnCount;
  columnCount = wide;
  BaseVector[spare] = -1;
  rowCount += 1;
  return 1;
}

void Tableau::ProduceIndexRow() {
  double* index = IndxRow.elements;
  for (int j = 0; j < columnCount; ++j) index[j] = 0.0;
  for (int i = 0; i < rowCount; ++i) {
    const double cb = CB.elements[i];
    const double* row = X.Ar[i].elements;
    for (int j = 0; j < columnCount; ++j) index[j] += row[j] * cb;
  }
  for (int j = 0; j < columnCount; ++j) index[j] -= Goal.elements[j];
  indexRowFresh_ = 1;
}

int Tableau::IniFirstIteration() {
  int found = 1;
  for (int i = 0; i < rowCount; ++i) {
    BaseVector[i] = CheckVector(i);
    if (BaseVector[i] < 0) found = 0;
  }
  if (!found) return 0;
  for (int i = 0; i < rowCount; ++i) CB[i] = Goal[BaseVector[i]];
  ProduceIndexRow();
  return 1;
}

int Tableau::ArtiInBase() {
  const int spare = rowCount - 1;
  const int z = columnCount - 1;
  for (int i = 0; i < rowCount; ++i) {
    if (BaseVector[i] < problemColumnCount) continue;
    if (i == spare && BaseVector[i] == z) continue;
    return 1;
  }
  return 0;
}

int Tableau::LeavingRow(int c, double& soundness) {
  // Pass 1: the largest step that keeps every row within the feasibility
  // tolerance of 0, over the coefficients that can be pivots. In the first
  // phase the spare row keeps its basic variable z.
  const int candidates = firstPhase_ ? rowCount - 1 : rowCount;
  const double tol = pivotTolerance_;
  double thetaMax = kRatioBound;
  double columnMax = 0.0;
  for (int i = 0; i < candidates; ++i) {
    const double a = X.Ar[i].elements[c];
    columnMax = std::max(columnMax, std::fabs(a));
    if (!(a > tol)) continue;
    const double bound = (std::max(RightV.elements[i], 0.0) + kFeasibilityTolerance) / a;
    if (bound < thetaMax) thetaMax = bound;
  }
  // Pass 2: among the rows whose ratio lies within that step, the smallest
  // ratio (the lowest row among equal ones, or while a cycle is broken the
  // lowest basic column), passing over pivots tiny beside the largest.
  double largest = 0.0;
  for (int i = 0; i < candidates; ++i) {
    const double a = X.Ar[i].elements[c];
    if (a > tol && std::max(RightV.elements[i], 0.0) / a <= thetaMax && a > largest) largest = a;
  }
  const double sound = std::max(tol, kHarrisShare * largest);
  double smallest = kRatioBound;
  int row = -1;
  for (int i = 0; i < candidates; ++i) {
    const double a = X.Ar[i].elements[c];
    if (!(a >= sound && a > tol)) continue;
    const double ratio = std::max(RightV.elements[i], 0.0) / a;
    if (ratio > thetaMax) continue;
    if (ratio < smallest ||
        (breakingCycle_ && row >= 0 && ratio == smallest && BaseVector.elements[i] < BaseVector.elements[row])) {
      smallest = ratio;
      row = i;
    }
  }
  soundness = row >= 0 && columnMax > 0.0 ? X.Ar[row].elements[c] / columnMax : 0.0;
  return row;
}

int Tableau::NextCentral() {
  // Entering column: the greatest index-row entry, the lowest column among
  // equal ones; while a cycle is broken, the lowest column that qualifies.
  const double* index = IndxRow.elements;
  double best = kOptimalityTolerance;
  int column = -1;
  for (int j = 0; j < columnCount; ++j)
    if (index[j] > best) {
      best = index[j];
      column = j;
      if (breakingCycle_) break;
    }
  if (column < 0) return 0;
  double soundness = 0.0;
  int row = LeavingRow(column, soundness);
  // No row limits the first choice: the objective falls without bound along it, and the solve ends here.
  if (row < 0) return 0;
  if (soundness < kSoundPivotShare) {
    // Its pivot is tiny beside its column: the other columns that qualify, in
    // the order of the rule, until one has a sound pivot; else the soundest.
    std::vector<int> others;
    for (int j = 0; j < columnCount; ++j)
      if (j != column && index[j] > kOptimalityTolerance) others.push_back(j);
    if (!breakingCycle_)
      std::stable_sort(others.begin(), others.end(), [index](int a, int b) { return index[a] > index[b]; });
    for (int j : others) {
      double s = 0.0;
      const int r = LeavingRow(j, s);
      if (r >= 0 && s > soundness) {
        soundness = s;
        row = r;
        column = j;
        if (s >= kSoundPivotShare) break;
      }
    }
  }
  CenC = column;
  CenR = row;
  return 1;
}

void Tableau::StartCycleWatch() {
  breakingCycle_ = careful_;
  degenerateRun_ = 0;
  basisHash_ = 0;
  for (int i = 0; i < rowCount; ++i) basisHash_ ^= MixColumn(BaseVector.elements[i]);
  degenerateBases_.clear();
  degenerateBases_.insert(basisHash_);
}

void Tableau::NoteBasis(int leaving, bool degenerate) {
  basisHash_ ^= MixColumn(leaving) ^ MixColumn(CenC);
  if (!degenerate) {
    // The solution moved: no basis met before can come back.
    breakingCycle_ = careful_;
    degenerateRun_ = 0;
    degenerateBases_.clear();
    degenerateBases_.insert(basisHash_);
    return;
  }
  ++degenerateRun_;
  if (breakingCycle_) return;
  if (degenerateBases_.insert(basisHash_).second && degenerateRun_ <= StallLimit(rowCount)) return;
  // The basis came back, or the run stalls: from here the smallest subscripts
  // choose, until the solution moves.
  breakingCycle_ = 1;
}

void Tableau::NormalisePivotRow() {
  double* pivotRow = X.Ar[CenR].elements;
  const double r = 1.0 / pivotRow[CenC];
  // Zeros stay +0 whatever the sign of the pivot.
  for (int j = 0; j < columnCount; ++j)
    if (pivotRow[j] != 0.0) pivotRow[j] *= r;
  RightV.elements[CenR] *= r;
  if (RightV.elements[CenR] < kZeroTolerance) RightV.elements[CenR] = 0.0;
}

void Tableau::ChangeEl(int i, int j) {
  TmpX.Ar[i].elements[j] = X.Ar[i].elements[j] - X.Ar[i].elements[CenC] * X.Ar[CenR].elements[j];
}

void Tableau::RestoreX() {
  for (int i = 0; i < rowCount; ++i) {
    if (i == CenR) continue;
    for (int j = 0; j < columnCount; ++j)
      if (j != CenC) X.Ar[i].elements[j] = TmpX.Ar[i].elements[j];
  }
}

void Tableau::UpdateRight(int i) {
  double& b = RightV.elements[i];
  b -= X.Ar[i].elements[CenC] * RightV.elements[CenR];
  // The spare row of the first phase holds the objective's value, of any sign.
  if (firstPhase_ && i == rowCount - 1) return;
  // The ratio test lets a row fall at most the feasibility tolerance below 0.
  if (b < kZeroTolerance) b = 0.0;
}

void Tableau::TRTransformAll() {
  NormalisePivotRow();
  const double* pivotRow = X.Ar[CenR].elements;

  rows_.clear();
  cols_.clear();
  for (int i = 0; i < rowCount; ++i)
    if (i != CenR && X.Ar[i].elements[CenC] != 0.0) rows_.push_back(i);
  for (int j = 0; j < columnCount; ++j)
    if (j != CenC && pivotRow[j] != 0.0) cols_.push_back(j);

  const int* cols = cols_.data();
  const int count = static_cast<int>(cols_.size());
  for (int i : rows_) {
    double* row = X.Ar[i].elements;
    const double a = row[CenC];
    for (int k = 0; k < count; ++k) {
      const int j = cols[k];
      row[j] = row[j] - a * pivotRow[j];
    }
    UpdateRight(i);
  }
  for (int i = 0; i < rowCount; ++i) X.Ar[i].elements[CenC] = 0.0;
  X.Ar[CenR].elements[CenC] = 1.0;

  UpDateBaseCB();
  UpdateIndexRow();
}

void Tableau::UpdateIndexRow() {
  // The index row is one more row of the tableau: Δj less Δc times the pivot row.
  double* index = IndxRow.elements;
  const double* pivotRow = X.Ar[CenR].elements;
  const double d = index[CenC];
  for (int j : cols_) index[j] -= d * pivotRow[j];
  index[CenC] = 0.0;
  indexRowFresh_ = 0;
}

int Tableau::NextPivot() {
  if (NextCentral()) return 1;
  if (indexRowFresh_) return 0;
  // Updated pivot by pivot, the index row may have drifted: it is summed
  // afresh before the basis is taken as final.
  ProduceIndexRow();
  return NextCentral();
}

void Tableau::UpDateBaseCB() {
  BaseVector[CenR] = CenC;
  CB[CenR] = Goal[CenC];
}

int Tableau::BackToNormal() {
  if (!Goal.Resize(problemColumnCount)) return 0;
  for (int j = 0; j < problemColumnCount; ++j) Goal.elements[j] = savedGoal[j];
  savedGoal.Kill();

  const int spare = rowCount - 1;
  if (!IndxRow.Resize(problemColumnCount)) return 0;
  // After the pivots of the first phase the spare row holds the true objective's index row.
  for (int j = 0; j < problemColumnCount; ++j) IndxRow.elements[j] = X.Ar[spare].elements[j];
  X.Ar[spare].Zero();
  if (!X.ResizeRows(problemColumnCount) || !TmpX.ResizeRows(problemColumnCount)) return 0;
  columnCount = problemColumnCount;
  rowCount -= 1;
  // The basis the first phase ended with stays: the spare row's index row is
  // that basis's. Two equal unit columns (increments that only the
  // normalisation row holds) would otherwise let the first one take the place
  // of the basic one, with a cost the index row does not know.
  for (int i = 0; i < rowCount; ++i)
    if (!IsUnitColumnOf(i, BaseVector[i])) BaseVector[i] = CheckVector(i);
  for (int i = 0; i < rowCount; ++i) CB[i] = BaseVector[i] < 0 ? 0.0 : Goal[BaseVector[i]];
  indexRowFresh_ = 0;
  return 1;
}

void Tableau::Pivot() {
  if (PivotHook)
    PivotHook(*this);
  else
    TRTransformAll();
}

int Tableau::PollForStop(bool first) {
  const int stop = progress_ && progress_->Stop(first) ? 1 : 0;
  if (stop) stopped_ = 1;
  return stop;
}

void Tableau::ClampRight() {
  for (int i = 0; i < rowCount; ++i)
    if (RightV.elements[i] < kZeroTolerance) RightV.elements[i] = 0.0;
}

int Tableau::Step() {
  if (attemptPivots_ >= pivotCap_) {
    capped_ = 1;
    return 0;
  }
  const int leaving = BaseVector[CenR];
  const double step = RightV.elements[CenR] / X.Ar[CenR].elements[CenC];
  Pivot();
  UpDateBaseCB();
  NoteBasis(leaving, step <= kDegenerateStep);
  ++attemptPivots_;
  if (++pivots_ % 2 == 0) PollForStop(false);
  // The iteration display follows the first phase only.
  if (firstPhase_ && progress_) progress_->Iterated(++iteration_);
  return 1;
}

void Tableau::DriveOutArtificials() {
  const int spare = rowCount - 1;
  for (int i = 0; i < spare; ++i) {
    if (BaseVector[i] < problemColumnCount) continue;
    // An artificial variable above 0 means the problem has no feasible point.
    if (RightV.elements[i] > kFeasibilityTolerance) return;
  }
  for (int i = 0; i < spare && !stopped_; ++i) {
    if (BaseVector[i] < problemColumnCount) continue;
    const double* row = X.Ar[i].elements;
    int column = -1;
    double largest = pivotTolerance_;
    for (int j = 0; j < problemColumnCount; ++j)
      if (std::fabs(row[j]) > largest) {
        largest = std::fabs(row[j]);
        column = j;
      }
    if (column < 0) continue;
    RightV.elements[i] = 0.0;
    CenR = i;
    CenC = column;
    if (!Step()) return;
  }
}

int Tableau::Attempt() {
  firstPhase_ = 0;
  capped_ = 0;
  attemptPivots_ = 0;
  const int A = ArtifNumber();
  pivotCap_ = PivotCap(rowCount, columnCount);
  ClampRight();

  int result = 0;
  if (A > 0) {
    result = TABExpandProblem(A) && IniFirstIteration();
    if (result) {
      firstPhase_ = 1;
      StartCycleWatch();
      while (!stopped_ && ArtiInBase() && NextPivot())
        if (!Step()) break;
      if (!stopped_ && !capped_ && ArtiInBase()) DriveOutArtificials();
      // An artificial variable still basic, even at value 0, leaves no basis of the problem's own.
      result = (stopped_ || capped_ || ArtiInBase()) ? 0 : BackToNormal();
      firstPhase_ = 0;
    }
    if (stopped_) return -1;
  } else {
    result = IniFirstIteration();
  }

  if (result == 1) StartCycleWatch();
  while (result == 1 && !stopped_ && NextPivot())
    if (!Step()) result = 0;
  return stopped_ ? -1 : result;
}

void Tableau::KeepGivenLp() {
  given_.rows = rowCount;
  given_.cols = columnCount;
  given_.row.assign(static_cast<size_t>(rowCount), {});
  given_.rhs.assign(RightV.elements, RightV.elements + rowCount);
  given_.goal.assign(Goal.elements, Goal.elements + columnCount);
  for (int i = 0; i < rowCount; ++i) {
    const double* row = X.Ar[i].elements;
    for (int j = 0; j < columnCount; ++j)
      if (row[j] != 0.0) given_.row[i].push_back({j, row[j]});
  }
}

int Tableau::RestoreGivenLp() {
  std::function<void(Tableau&)> hook = std::move(PivotHook);
  const int ok = NewProblem(given_.rows, given_.cols);
  PivotHook = std::move(hook);
  if (!ok) return 0;
  for (int i = 0; i < given_.rows; ++i) {
    for (const GivenEntry& e : given_.row[i]) X.Ar[i].elements[e.col] = e.value;
    RightV.elements[i] = given_.rhs[i];
  }
  for (int j = 0; j < given_.cols; ++j) Goal.elements[j] = given_.goal[j];
  return 1;
}

bool Tableau::SatisfiesGivenLp(const std::vector<double>& x) const {
  if (static_cast<int>(x.size()) != given_.cols) return false;
  for (double v : x)
    if (!(v >= -kCheckTolerance) || !std::isfinite(v)) return false;
  for (int i = 0; i < given_.rows; ++i) {
    double activity = 0.0, size = std::fabs(given_.rhs[i]);
    for (const GivenEntry& e : given_.row[i]) {
      activity += e.value * x[e.col];
      size += std::fabs(e.value * x[e.col]);
    }
    if (!(std::fabs(activity - given_.rhs[i]) <= kCheckTolerance * (1.0 + size))) return false;
  }
  return true;
}

int Tableau::Solve(const LpProgress& progress) {
  progress_ = &progress;
  const int result = SolveGiven();
  progress_ = nullptr;
  return result;
}

int Tableau::SolveGiven() {
  pivots_ = 0;
  stopped_ = 0;
  firstPhase_ = 0;
  secondAttempt_ = 0;
  careful_ = 0;
  pivotTolerance_ = kPivotTolerance;
  iteration_ = 1;
  progress_->Iterated(1);
  PollForStop(true);

  int anyGoal = 0;
  for (int j = 0; j < Goal.count; ++j)
    if (Goal.elements[j] != 0.0) anyGoal = 1;
  if (!anyGoal) return 0;

  KeepGivenLp();
  int result = Attempt();
  if (result == -1) return -1;
  if (result == 1 && SatisfiesGivenLp(Solution(given_.cols))) return 1;

  // A solution that fails its check, a first phase that found no feasible
  // point (the formulations' LPs always have one) or a solve that ran into
  // the cap: once more from the LP as given, with the stricter pivot
  // tolerance and the smallest-subscript rule throughout.
  secondAttempt_ = 1;
  careful_ = 1;
  pivotTolerance_ = kCarefulPivotTolerance;
  if (!RestoreGivenLp()) return 0;
  result = Attempt();
  if (result == 1 && !SatisfiesGivenLp(Solution(given_.cols))) result = 0;
  return result;
}
