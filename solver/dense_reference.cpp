#include "solver/dense_reference.h"

#include "solver/simplex.h"

void DenseReferencePivot(PL& pl) {
  const int R = pl.CenR;
  const int C = pl.CenC;
  const long double p = pl.X.Ar[R].Row[C];
  for (int i = 0; i < pl.ConstrNumber; ++i) {
    if (i == R) continue;
    for (int j = 0; j < pl.VarNumber; ++j)
      if (j != C) pl.ChangeEl(i, j);
  }
  const long double right = pl.RightV[R];
  for (int i = 0; i < pl.ConstrNumber; ++i)
    if (i != R) pl.RightV[i] = static_cast<float>(pl.RightV[i] - right * pl.X.Ar[i].Row[C] / p);
  pl.RightV[R] = static_cast<float>(right / p);
  pl.RestoreX();
  for (int j = 0; j < pl.VarNumber; ++j) pl.X.Ar[R].Row[j] = static_cast<float>(pl.X.Ar[R].Row[j] / p);
  for (int i = 0; i < pl.ConstrNumber; ++i) pl.X.Ar[i].Row[C] = 0.0f;
  pl.X.Ar[R].Row[C] = 1.0f;
  pl.UpDateBaseCB();
  pl.ProduceIndexRow();
}

void UseDenseReference(PL& pl) { pl.PivotHook = DenseReferencePivot; }
