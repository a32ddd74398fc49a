/*
 * Carries out a whole pivot on a tableau, row by row and column by column, and can install itself
 * as the tableau's pivot hook.
 */
#include "solver/dense_reference.h"

#include <vector>

#include "solver/simplex.h"

void DenseReferencePivot(Tableau& pl) {
  const int R = pl.CenR;
  const int C = pl.CenC;
  pl.NormalisePivotRow();
  for (int i = 0; i < pl.rowCount; ++i) {
    if (i == R) continue;
    for (int j = 0; j < pl.columnCount; ++j)
      if (j != C) pl.ChangeEl(i, j);
  }
  for (int i = 0; i < pl.rowCount; ++i)
    if (i != R) pl.UpdateRight(i);
  pl.RestoreX();
  // The loops above skip column C; after the pivot it is a unit column, with its 1 in row R.
  for (int i = 0; i < pl.rowCount; ++i) pl.X.Ar[i].elements[C] = 0.0;
  pl.X.Ar[R].elements[C] = 1.0;
  pl.UpDateBaseCB();
  // Every column but the pivot's, as the dense pass goes.
  std::vector<int>& columns = pl.ColumnsOfPivot();
  columns.clear();
  for (int j = 0; j < pl.columnCount; ++j)
    if (j != C) columns.push_back(j);
  pl.UpdateIndexRow();
}

void UseDenseReference(Tableau& pl) { pl.PivotHook = DenseReferencePivot; }
