#pragma once
// One linear program in equality form, minimised by a dense-tableau primal simplex.
#include "model/array.h"
#include "port/platform.h"

class PL {
 public:
  Arr X;     // the tableau: ConstrNumber + 1 rows (the last one spare) of VarNumber coefficients
  Arr TmpX;  // work copy of the same dimensions
  int VarNumber = 0;
  int ConstrNumber = 0;
  int OldVarNumber = 0;
  Arr1D<float> CB;
  Arr1D<float> IndxRow;
  Arr1D<float> RightV;
  Arr1D<float> Goal;
  Arr1D<float> TmpGoal;
  Arr1D<int> BaseVector;
  int CenC = 0;
  int CenR = 0;

  PL() = default;
  PL(const PL&) = delete;
  PL& operator=(const PL&) = delete;

  int NewProblem(int R, int C);
  void KillProblem();
  int SetRight(int i, float v);
  int SetGoal(int j, float v);
  int SolveTR(kor::Owner pObj, kor::Owner pSB);
  float TakeGoalValue();
};
