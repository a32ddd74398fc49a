#pragma once
// A set of marginal utility functions of the criteria in use, each stored with
// the Kendall coefficient of the ranking and the LP's objective value at the
// moment it was stored. The layout of a slot is fixed when the set is produced:
// the criteria in use and their breakpoint counts must not change meanwhile.
#include <vector>

#include "model/array.h"

class WorkingProblem;

class FunctionSet {
 public:
  // Slot f: for criterion i and breakpoint t = 1 … B-1, utilities[t] at CritIndex[i] + t - 1.
  std::vector<CheckedArray<float>> functions;
  CheckedArray<int> CritIndex;
  CheckedArray<float> kendall;
  CheckedArray<float> Error;
  WorkingProblem* Data = nullptr;
  int valueCount = 0;
  int activeFunction = 0;
  int functionCount = 0;
  int CritNumber = 0;

  FunctionSet() = default;
  FunctionSet(const FunctionSet&) = delete;
  FunctionSet& operator=(const FunctionSet&) = delete;

  int Produce(int FNumber, WorkingProblem* Prob);
  int LoadFirstFunction();
  int LoadNextFunction();
  int ImportFunction(int FunNr);

 private:
  void Release();
};

// The slot a set of stored coefficients chooses: the first one with the greatest
// coefficient (slot 0 unless a later one is strictly greater).
int ChooseBestFunction(const CheckedArray<float>& kendall, int stored);
