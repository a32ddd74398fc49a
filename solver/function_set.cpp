#include "solver/function_set.h"

#include <new>

#include "model/problem.h"

void MultiKOR::Release() {
  FUN.clear();
  CritIndex.Kill();
  Kendal.Kill();
  Error.Kill();
  NumOfValues = ActFun = CritNumber = 0;
}

int MultiKOR::Produce(int FNumber, MAIN* Prob) {
  Release();
  Data = Prob;
  FunNumber = FNumber;
  const int m = Prob->UCrNumber;
  int ok = FNumber > 0 && m > 0 && CritIndex.Produce(m) && Kendal.Produce(FNumber) && Error.Produce(FNumber);
  if (ok) {
    CritIndex[0] = 0;
    for (int i = 1; i < m; ++i) CritIndex[i] = CritIndex[i - 1] + Prob->Crit[i - 1].Breaks - 1;
    NumOfValues = CritIndex[m - 1] + Prob->Crit[m - 1].Breaks - 1 + 1;
    try {
      FUN.resize(static_cast<size_t>(FNumber));
    } catch (const std::bad_alloc&) {
      ok = 0;
    }
    for (int f = 0; ok && f < FNumber; ++f) ok = FUN[f].Produce(NumOfValues);
  }
  if (!ok) {
    // A set that is not complete holds nothing: every store and import refuses.
    Release();
    FunNumber = 0;
    return 0;
  }
  CritNumber = m;
  return 1;
}

int MultiKOR::LoadFirstFunction() {
  ActFun = 0;
  return LoadNextFunction();
}

int MultiKOR::LoadNextFunction() {
  if (ActFun >= FunNumber) return 0;
  Arr1D<float>& slot = FUN[ActFun];
  for (int i = 0; i < CritNumber; ++i) {
    CRIT& c = Data->Crit[i];
    for (int t = 1; t < c.Breaks; ++t) slot[CritIndex[i] + t - 1] = c.UTValue[t];
  }
  Kendal[ActFun] = Data->KOROrd.GiveKendall();
  Error[ActFun] = Data->Solver.GoalValue();
  ++ActFun;
  return 1;
}

int MultiKOR::ImportFunction(int FunNr) {
  if (FunNr < 0 || FunNr >= FunNumber) return 0;
  Arr1D<float>& slot = FUN[FunNr];
  for (int i = 0; i < CritNumber; ++i) {
    CRIT& c = Data->Crit[i];
    for (int t = 1; t < c.Breaks; ++t) c.UTValue[t] = slot[CritIndex[i] + t - 1];
  }
  return 1;
}

int ChooseBestFunction(const Arr1D<float>& kendall, int stored) {
  int best = 0;
  for (int f = 1; f < stored; ++f)
    if (kendall[f] > kendall[best]) best = f;
  return best;
}
