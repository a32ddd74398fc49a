/*
 * Copies utilities between the problem's criteria and a row of equal slots, so that several
 * functions can be kept and one put back. Produce comes first, as it fixes the offsets both
 * directions use. The Load methods then fill the slots in order from the criteria, and
 * ImportFunction writes one back.
 */
#include "solver/function_set.h"

#include <new>

#include "solver/working_problem.h"

void FunctionSet::Release() {
  functions.clear();
  CritIndex.Kill();
  kendall.Kill();
  Error.Kill();
  valueCount = activeFunction = CritNumber = 0;
}

int FunctionSet::Produce(int FNumber, WorkingProblem* Prob) {
  Release();
  Data = Prob;
  functionCount = FNumber;
  const int m = Prob->problem.criteriaInUse;
  int ok = FNumber > 0 && m > 0 && CritIndex.Produce(m) && kendall.Produce(FNumber) && Error.Produce(FNumber);
  if (ok) {
    CritIndex[0] = 0;
    // utilities[0] is not stored, so Breaks of 3 and 4 give offsets 0 and 2 and a valueCount of 2
    // + 4 - 1 + 1 = 6, one above the five values used.
    for (int i = 1; i < m; ++i) CritIndex[i] = CritIndex[i - 1] + Prob->problem.criteria[i - 1].Breaks - 1;
    valueCount = CritIndex[m - 1] + Prob->problem.criteria[m - 1].Breaks - 1 + 1;
    try {
      functions.resize(static_cast<size_t>(FNumber));
    } catch (const std::bad_alloc&) {
      ok = 0;
    }
    for (int f = 0; ok && f < FNumber; ++f) ok = functions[f].Produce(valueCount);
  }
  if (!ok) {
    // A set that is not complete holds nothing: every store and import refuses.
    Release();
    functionCount = 0;
    return 0;
  }
  CritNumber = m;
  return 1;
}

int FunctionSet::LoadFirstFunction() {
  activeFunction = 0;
  return LoadNextFunction();
}

int FunctionSet::LoadNextFunction() {
  if (activeFunction >= functionCount) return 0;
  Arr1D<float>& slot = functions[activeFunction];
  for (int i = 0; i < CritNumber; ++i) {
    Criterion& c = Data->problem.criteria[i];
    for (int t = 1; t < c.Breaks; ++t) slot[CritIndex[i] + t - 1] = c.utilities[t];
  }
  kendall[activeFunction] = Data->problem.ranking.Kendall();
  Error[activeFunction] = Data->GoalValue();
  ++activeFunction;
  return 1;
}

// Only the utilities are written back; the ranking and its coefficient are not recomputed here.
int FunctionSet::ImportFunction(int FunNr) {
  if (FunNr < 0 || FunNr >= functionCount) return 0;
  Arr1D<float>& slot = functions[FunNr];
  for (int i = 0; i < CritNumber; ++i) {
    Criterion& c = Data->problem.criteria[i];
    for (int t = 1; t < c.Breaks; ++t) c.utilities[t] = slot[CritIndex[i] + t - 1];
  }
  return 1;
}

// Coefficients 0.8, 0.9, 0.9 choose slot 1.
int ChooseBestFunction(const Arr1D<float>& kendall, int stored) {
  int best = 0;
  for (int f = 1; f < stored; ++f)
    if (kendall[f] > kendall[best]) best = f;
  return best;
}
