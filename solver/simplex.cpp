#include "solver/simplex.h"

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
