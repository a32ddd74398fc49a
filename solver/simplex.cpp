#include "solver/simplex.h"

#include "port/messages.h"

using kor::CurrentPlatform;

int PL::NewProblem(int R, int C) {
  KillProblem();
  int ok = X.Create(R + 1, C) && TmpX.Create(R + 1, C);
  ok = CB.Produce(R + 1) && ok;
  ok = RightV.Produce(R + 1) && ok;
  ok = BaseVector.Produce(R + 1) && ok;
  ok = IndxRow.Produce(C) && ok;
  ok = Goal.Produce(C) && ok;
  VarNumber = OldVarNumber = C;
  ConstrNumber = R;
  return ok;
}

void PL::KillProblem() {
  X.Destroy();
  TmpX.Destroy();
  CB.Kill();
  IndxRow.Kill();
  RightV.Kill();
  Goal.Kill();
  TmpGoal.Kill();
  BaseVector.Kill();
  VarNumber = ConstrNumber = 0;
  firstPhase_ = 0;
  indexRowIsSum_ = 0;
  breakingCycle_ = 0;
}

int PL::SetRight(int i, float v) {
  if (i >= ConstrNumber) return 0;
  RightV[i] = v;
  return 1;
}

int PL::SetGoal(int j, float v) {
  if (j >= Goal.VarNumber) return 0;
  Goal[j] = v;
  return 1;
}

float PL::TakeGoalValue() {
  float sum = 0.0f;
  for (int j = 0; j < Goal.VarNumber; ++j) {
    if (Goal.Row[j] == 0.0f) continue;
    float value = 0.0f;
    for (int i = 0; i < ConstrNumber; ++i)
      if (BaseVector[i] == j) {
        value = RightV[i];
        break;
      }
    sum = static_cast<float>(sum + static_cast<long double>(Goal.Row[j]) * value);
  }
  return sum;
}

int PL::UnitColumnOf(int i, int rows) {
  for (int j = 0; j < VarNumber; ++j) {
    if (X.Ar[i].Row[j] != 1.0f) continue;
    int unit = 1;
    for (int k = 0; unit && k < rows; ++k)
      if (k != i && X.Ar[k].Row[j] != 0.0f) unit = 0;
    if (unit) return j;
  }
  return -1;
}

int PL::CheckVector(int i) { return UnitColumnOf(i, ConstrNumber); }

int PL::ArtifNumber() {
  int missing = 0;
  for (int i = 0; i < ConstrNumber; ++i) {
    BaseVector[i] = CheckVector(i);
    if (BaseVector[i] < 0) ++missing;
  }
  return missing;
}

int PL::TABExpandProblem(int A) {
  (void)A;  // the spare row can take unit columns away, so the rows are counted again
  if (!TmpGoal.Produce(VarNumber)) return 0;
  for (int j = 0; j < VarNumber; ++j) TmpGoal.Row[j] = Goal.Row[j];

  const int spare = ConstrNumber;
  float* spareRow = X.Ar[spare].Row;
  for (int j = 0; j < VarNumber; ++j) spareRow[j] = Goal.Row[j] != 0.0f ? -Goal.Row[j] : 0.0f;

  // A column whose cost now shows in the spare row is no unit column any more:
  // the spare row counts among the rows a unit column must be 0 in.
  std::vector<char> needsColumn(static_cast<size_t>(spare) + 1, 0);
  int added = 0;
  for (int i = 0; i <= spare; ++i) {
    needsColumn[i] = UnitColumnOf(i, spare + 1) < 0 ? 1 : 0;
    added += needsColumn[i];
  }

  const int wide = VarNumber + added;
  if (!Goal.Resize(wide) || !IndxRow.Resize(wide) || !X.ResizeRows(wide) || !TmpX.ResizeRows(wide)) return 0;
  for (int j = 0; j < wide; ++j) Goal.Row[j] = (j >= VarNumber && j <= wide - 2) ? 1.0f : 0.0f;
  int column = VarNumber;
  for (int i = 0; i <= spare; ++i)
    if (needsColumn[i]) X.Ar[i].Row[column++] = 1.0f;

  RightV[spare] = 0.0f;
  OldVarNumber = VarNumber;
  VarNumber = wide;
  BaseVector[spare] = -1;
  ConstrNumber += 1;
  return 1;
}

void PL::ProduceIndexRow() {
  for (int j = 0; j < VarNumber; ++j) IndxRow.Row[j] = 0.0f;
  for (int i = 0; i < ConstrNumber; ++i) {
    const long double cb = CB.Row[i];
    const float* row = X.Ar[i].Row;
    for (int j = 0; j < VarNumber; ++j) IndxRow.Row[j] = static_cast<float>(IndxRow.Row[j] + row[j] * cb);
  }
  for (int j = 0; j < VarNumber; ++j)
    IndxRow.Row[j] = static_cast<float>(static_cast<long double>(IndxRow.Row[j]) - Goal.Row[j]);
  indexRowIsSum_ = 1;
}

int PL::IniFirstIteration() {
  int found = 1;
  for (int i = 0; i < ConstrNumber; ++i) {
    BaseVector[i] = CheckVector(i);
    if (BaseVector[i] < 0) found = 0;
  }
  if (!found) return 0;
  for (int i = 0; i < ConstrNumber; ++i) CB[i] = Goal[BaseVector[i]];
  ProduceIndexRow();
  return 1;
}

int PL::ArtiInBase() {
  const int spare = ConstrNumber - 1;
  const int z = VarNumber - 1;
  for (int i = 0; i < ConstrNumber; ++i) {
    if (BaseVector[i] < OldVarNumber) continue;
    if (i == spare && BaseVector[i] == z) continue;
    return 1;
  }
  return 0;
}

int PL::NextCentral() {
  float best = 0.0f;
  int column = -1;
  for (int j = 0; j < VarNumber; ++j)
    if (IndxRow.Row[j] > best) {
      best = IndxRow.Row[j];
      column = j;
    }
  if (column < 0) return 0;
  CenC = column;

  // In the first phase the spare row keeps its basic variable z.
  const int candidates = firstPhase_ ? ConstrNumber - 1 : ConstrNumber;
  float smallest = kRatioBound;
  int row = -1;
  for (int i = 0; i < candidates; ++i) {
    const float a = X.Ar[i].Row[CenC];
    if (!(a > 0.0f)) continue;
    const float ratio = static_cast<float>(static_cast<long double>(RightV.Row[i]) / a);
    if (ratio < smallest || (breakingCycle_ && row >= 0 && ratio == smallest && LexicographicallyBefore(i, row))) {
      smallest = ratio;
      row = i;
    }
  }
  if (row < 0) return 0;
  CenR = row;
  return 1;
}

bool PL::LexicographicallyBefore(int a, int b) {
  const long double pa = X.Ar[a].Row[CenC];
  const long double pb = X.Ar[b].Row[CenC];
  for (int column : lexColumns_) {
    const float va = static_cast<float>(X.Ar[a].Row[column] / pa);
    const float vb = static_cast<float>(X.Ar[b].Row[column] / pb);
    if (va != vb) return va < vb;
  }
  return false;
}

namespace {
uint64_t MixColumn(int column) {
  uint64_t z = static_cast<uint64_t>(column) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void PL::StartCycleWatch() {
  breakingCycle_ = 0;
  basisHash_ = 0;
  for (int i = 0; i < ConstrNumber; ++i) basisHash_ ^= MixColumn(BaseVector.Row[i]);
  degenerateBases_.clear();
  degenerateBases_.insert(basisHash_);
}

void PL::NoteBasis(int leaving, bool degenerate) {
  basisHash_ ^= MixColumn(leaving) ^ MixColumn(CenC);
  if (!degenerate) {
    // The solution moved: no basis met before can come back.
    breakingCycle_ = 0;
    degenerateBases_.clear();
    degenerateBases_.insert(basisHash_);
    return;
  }
  if (breakingCycle_ || degenerateBases_.insert(basisHash_).second) return;
  // The basis came back: from here the ties of the ratio test are broken
  // lexicographically, relative to this basis, until the solution moves.
  breakingCycle_ = 1;
  lexColumns_.assign(BaseVector.Row, BaseVector.Row + ConstrNumber);
}

void PL::ChangeEl(int i, int j) {
  const long double p = X.Ar[CenR].Row[CenC];
  TmpX.Ar[i].Row[j] = static_cast<float>(X.Ar[i].Row[j] - static_cast<long double>(X.Ar[i].Row[CenC]) *
                                                              X.Ar[CenR].Row[j] / p);
}

void PL::RestoreX() {
  for (int i = 0; i < ConstrNumber; ++i) {
    if (i == CenR) continue;
    for (int j = 0; j < VarNumber; ++j)
      if (j != CenC) X.Ar[i].Row[j] = TmpX.Ar[i].Row[j];
  }
}

void PL::TRTransformAll() {
  float* pivotRow = X.Ar[CenR].Row;
  const long double p = pivotRow[CenC];

  rows_.clear();
  cols_.clear();
  for (int i = 0; i < ConstrNumber; ++i)
    if (i != CenR && X.Ar[i].Row[CenC] != 0.0f) rows_.push_back(i);
  for (int j = 0; j < VarNumber; ++j)
    if (j != CenC && pivotRow[j] != 0.0f) cols_.push_back(j);

  for (int i : rows_) {
    float* row = X.Ar[i].Row;
    const long double a = row[CenC];
    for (int j : cols_) row[j] = static_cast<float>(row[j] - a * pivotRow[j] / p);
  }
  const long double right = RightV.Row[CenR];
  for (int i : rows_) RightV.Row[i] = static_cast<float>(RightV.Row[i] - right * X.Ar[i].Row[CenC] / p);
  RightV.Row[CenR] = static_cast<float>(right / p);

  for (int j : cols_) pivotRow[j] = static_cast<float>(pivotRow[j] / p);
  for (int i = 0; i < ConstrNumber; ++i) X.Ar[i].Row[CenC] = 0.0f;
  pivotRow[CenC] = 1.0f;

  UpDateBaseCB();
  IndexRowAfterPivot();
}

void PL::IndexRowAfterPivot() {
  if (!indexRowIsSum_) {
    ProduceIndexRow();
    return;
  }
  // A column whose pivot-row coefficient was 0 kept every coefficient, and the
  // one CB that changed meets a 0 in it: its sum is the one it had.
  cols_.push_back(CenC);
  for (int j : cols_) IndxRow.Row[j] = 0.0f;
  for (int i = 0; i < ConstrNumber; ++i) {
    const long double cb = CB.Row[i];
    if (cb == 0.0L) continue;  // adds a zero to a sum that is never -0
    const float* row = X.Ar[i].Row;
    for (int j : cols_) IndxRow.Row[j] = static_cast<float>(IndxRow.Row[j] + row[j] * cb);
  }
  for (int j : cols_) IndxRow.Row[j] = static_cast<float>(static_cast<long double>(IndxRow.Row[j]) - Goal.Row[j]);
}

void PL::UpDateBaseCB() {
  BaseVector[CenR] = CenC;
  CB[CenR] = Goal[CenC];
}

int PL::BackToNormal() {
  if (!Goal.Resize(OldVarNumber)) return 0;
  for (int j = 0; j < OldVarNumber; ++j) Goal.Row[j] = TmpGoal[j];
  TmpGoal.Kill();

  const int spare = ConstrNumber - 1;
  for (int i = 0; i < spare; ++i) CB[i] = Goal[BaseVector[i]];
  if (!IndxRow.Resize(OldVarNumber)) return 0;
  // After the pivots of the first phase the spare row holds the true objective's index row.
  for (int j = 0; j < OldVarNumber; ++j) IndxRow.Row[j] = X.Ar[spare].Row[j];
  X.Ar[spare].Zero();
  if (!X.ResizeRows(OldVarNumber) || !TmpX.ResizeRows(OldVarNumber)) return 0;
  VarNumber = OldVarNumber;
  ConstrNumber -= 1;
  for (int i = 0; i < ConstrNumber; ++i) BaseVector[i] = CheckVector(i);
  indexRowIsSum_ = 0;
  return 1;
}

void PL::Pivot() {
  if (PivotHook)
    PivotHook(*this);
  else
    TRTransformAll();
}

int PL::PollForStop(kor::Owner pObj, bool oneMessageAtMost) {
  const int requests = CurrentPlatform().PollStopRequests(oneMessageAtMost);
  int stop = 0;
  for (int k = 0; k < requests; ++k)
    if (Ask1(pObj, kStopQuestion)) stop = 1;
  if (stop) stopped_ = 1;
  return stop;
}

int PL::SolveTR(kor::Owner pObj, kor::Owner pSB) {
  pivots_ = 0;
  stopped_ = 0;
  firstPhase_ = 0;
  const int A = ArtifNumber();
  CurrentPlatform().DispIter(pSB, 1);
  PollForStop(pObj, true);

  int anyGoal = 0;
  for (int j = 0; j < Goal.VarNumber; ++j)
    if (Goal.Row[j] != 0.0f) anyGoal = 1;
  if (!anyGoal) return 0;

  int result = 0;
  if (A > 0) {
    result = TABExpandProblem(A) && IniFirstIteration();
    if (result) {
      firstPhase_ = 1;
      StartCycleWatch();
      int iteration = 1;
      while (!stopped_ && ArtiInBase() && NextCentral()) {
        const int leaving = BaseVector[CenR];
        const bool degenerate = RightV[CenR] == 0.0f;
        Pivot();
        UpDateBaseCB();
        NoteBasis(leaving, degenerate);
        if (++pivots_ % 2 == 0) PollForStop(pObj, false);
        CurrentPlatform().DispIter(pSB, ++iteration);
      }
      // An artificial variable still basic, even at value 0, leaves no basis of the problem's own.
      result = (stopped_ || ArtiInBase()) ? 0 : BackToNormal();
      firstPhase_ = 0;
    }
    if (stopped_) return -1;
  } else {
    result = IniFirstIteration();
  }

  if (result == 1) StartCycleWatch();
  while (result == 1 && !stopped_ && NextCentral()) {
    const int leaving = BaseVector[CenR];
    const bool degenerate = RightV[CenR] == 0.0f;
    Pivot();
    UpDateBaseCB();
    NoteBasis(leaving, degenerate);
    if (++pivots_ % 2 == 0) PollForStop(pObj, false);
  }
  return stopped_ ? -1 : result;
}
