#include "model/problem.h"

#include <algorithm>
#include <vector>

#include "port/messages.h"

float MAIN::EntryValue(int cr, int al) { return AltOfEntry(KOROrd.RealIndex[al])[cr]; }

int MAIN::EntryExists(int k) {
  const int alt = KOROrd.RealIndex[k];
  if (alt == kIdealIndex || alt == kAntiIdealIndex) return IDEAL.size() == 2 ? 1 : 0;
  return alt >= 0 && alt < AlNumber ? 1 : 0;
}

int MAIN::CalcUtilitys() {
  // Criterion by criterion over the entries that exist, each entry's sum
  // taken in the order of the criteria as one entry at a time would.
  const int n = KOROrd.AltNumber;
  std::vector<int> entries;
  entries.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    if (EntryExists(k)) entries.push_back(k);
  const int count = static_cast<int>(entries.size());
  std::vector<float> sums(static_cast<size_t>(count), 0.0f), x(static_cast<size_t>(count)), ut(x.size());
  for (int i = 0; i < UCrNumber; ++i) {
    for (int e = 0; e < count; ++e) x[e] = EntryValue(i, entries[e]);
    Crit[i].GetUTs(x.data(), count, ut.data());
    for (int e = 0; e < count; ++e) sums[e] = sums[e] + ut[e];
  }
  for (int k = 0; k < n; ++k) KOROrd.UTY[k] = 0.0f;
  for (int e = 0; e < count; ++e) KOROrd.UTY[entries[e]] = sums[e];
  return 1;
}

float MAIN::UTForAlt(int A) {
  float sum = 0.0f;
  for (int i = 0; i < UCrNumber; ++i) sum = static_cast<float>(sum + Crit[i].GetUT(Alt[A][i]));
  return sum;
}

double& MAIN::CoefficientOf(int row, int col) {
  // The rows are written one after the other: a coefficient of this row, if
  // there is one, lies among the last entries.
  for (auto it = Lp.entries.rbegin(); it != Lp.entries.rend() && it->row == row; ++it)
    if (it->col == col) return it->value;
  Lp.entries.push_back({row, col, 0.0});
  return Lp.entries.back().value;
}

void MAIN::AddVAR(int Cons, int Var, float Val) {
  double& x = CoefficientOf(Cons, Var);
  const long double old = static_cast<float>(x);
  x = static_cast<float>(Plus ? old + Val : old - Val);
}

void MAIN::DropZeroCoefficients() {
  std::erase_if(Lp.entries, [](const LpEntry& e) { return e.value == 0.0; });
}

int MAIN::WeekIndex(int Cons) {
  int before = 0;
  for (int k = 0; k < Cons; ++k) before += Pref(k);
  return FirstWeek + before;
}

int MAIN::GetJIK(int cr, int al) { return Crit[cr].GetLeftBreak(EntryValue(cr, al)); }

float MAIN::GetTIK(int cr, int al) { return Crit[cr].LeftShare(GetJIK(cr, al), EntryValue(cr, al)); }

void MAIN::SetUprim(int Cons, int K) {
  for (int i = 0; i < UCrNumber; ++i) {
    const int j = GetJIK(i, K);
    const float q = GetTIK(i, K);
    for (int t = 0; t < j; ++t) AddVAR(Cons, wij(i, t), 1.0f);
    AddVAR(Cons, wij(i, j), static_cast<float>(1.0L - q));
  }
  AddVAR(Cons, ErrIndex(K, 1), 1.0f);
  AddVAR(Cons, ErrIndex(K, 0), -1.0f);
}

int MAIN::SetConstr(int k) {
  Plus = 1;
  SetUprim(k, k);
  Plus = 0;
  SetUprim(k, k + 1);
  Lp.rhs[k] = Pref(k) ? RightVAL : 0.0f;
  return 1;
}

int MAIN::PrepareLayout(int& P, int& C) {
  AltInUse = KOROrd.AltNumber;
  Lp = LpData{};
  UCrNumber = CritForUse();
  const int n = AltInUse;
  const int m = UCrNumber;
  // A ranking without entries or a problem without criteria in use has no LP,
  // and neither has a ranking that names an alternative the problem lacks.
  if (n < 1 || m < 1) return 0;
  for (int k = 0; k < n; ++k)
    if (!EntryExists(k)) return 0;
  C = 0;
  if (Concave)
    for (int i = 0; i < m; ++i)
      if (Crit[i].Breaks > 2) C += Crit[i].Breaks - 2;
  P = 0;
  if (!USESCALE)
    for (int k = 0; k + 1 < n; ++k) P += Pref(k);
  if (!WIJ.Produce(m)) return 0;
  WIJ[0] = 0;
  for (int i = 1; i < m; ++i) WIJ[i] = WIJ[i - 1] + Crit[i - 1].Breaks - 1;
  FirstWeek = WIJ[m - 1] + Crit[m - 1].Breaks - 1;
  FirstError = FirstWeek + P;
  return 1;
}

void MAIN::SetRankingRows() {
  const int n = AltInUse;
  for (int k = 0; k + 1 < n; ++k) {
    SetConstr(k);
    if (!USESCALE && Pref(k)) CoefficientOf(k, WeekIndex(k)) = -1.0f;
  }
  for (int j = 0; j < FirstWeek; ++j) Lp.Add(n - 1, j, 1.0f);
  Lp.rhs[n - 1] = 1.0f;
}

void MAIN::SetConcavityRows(int firstRow, int firstColumn) {
  if (!Concave) return;
  int c = 0;
  for (int i = 0; i < UCrNumber; ++i)
    for (int t = 0; t + 2 < Crit[i].Breaks; ++t, ++c) {
      Lp.Add(firstRow + c, wij(i, t), 1.0f);
      Lp.Add(firstRow + c, wij(i, t + 1), -1.0f);
      Lp.Add(firstRow + c, firstColumn + c, -1.0f);
    }
}

int MAIN::FormKORStar() {
  int P = 0, C = 0;
  if (!PrepareLayout(P, C)) return 0;
  const int n = AltInUse;
  Lp.Resize(n + C, 2 * n + FirstWeek + P + C);
  SetRankingRows();
  for (int j = FirstError; j < FirstError + 2 * n; ++j) Lp.cost[j] = 1.0f;
  SetConcavityRows(n, FirstError + 2 * n);
  VerifyRight();
  DropZeroCoefficients();
  return 1;
}

void MAIN::VerifyRight() {
  if (!USESCALE || !KOROrd.ScaleOn) return;
  const int n = AltInUse;
  float D = 0.0f;
  for (int k = 0; k + 1 < n; ++k)
    if (Pref(k)) D = static_cast<float>(D + static_cast<float>(KOROrd.SCALE[k] - KOROrd.SCALE[k + 1]));
  if (D > 1.0f) return;
  for (int k = 0; k + 1 < n; ++k) {
    if (!Pref(k)) continue;
    const float d = static_cast<float>(KOROrd.SCALE[k] - KOROrd.SCALE[k + 1]);
    if (d > 0.0f) Lp.rhs[k] = d;
  }
}

float MAIN::ErrorSum() {
  const std::vector<double>& x = Solver.Solution();
  double sum = 0.0;
  for (int j = FirstError; j < FirstError + 2 * AltInUse && j < static_cast<int>(x.size()); ++j) sum += x[j];
  return static_cast<float>(sum);
}

int MAIN::TakeSolution(int WijNumber) {
  Arr1D<float> value;
  if (WijNumber < 1 || !value.Produce(WijNumber)) {
    ErroR("Problem with memory!");
    return 0;
  }
  const std::vector<double>& x = Solver.Solution();
  const int solved = std::min(WijNumber, static_cast<int>(x.size()));
  for (int b = 0; b < solved; ++b) value[b] = static_cast<float>(x[b]);
  for (int i = 0; i < UCrNumber; ++i) {
    CRIT& c = Crit[i];
    c.Defined = 1;
    c.UTValue[0] = 0.0f;
    for (int t = 1; t < c.Breaks; ++t) c.UTValue[t] = static_cast<float>(c.UTValue[t - 1] + value[wij(i, t - 1)]);
  }
  Recorder.FunctionTaken();
  return 1;
}
