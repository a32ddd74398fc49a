#pragma once
// The reference pivot: the plain dense pass over the whole tableau through
// TmpX and over the whole index row. It is
// slow on purpose and kept as the yardstick that Tableau::TRTransformAll, which
// leaves alone what a pivot cannot change, must match bit for bit; the tests
// and bench/solve_bench run it through Tableau::PivotHook.
class Tableau;

void DenseReferencePivot(Tableau& pl);

// Makes pl pivot with the dense reference from now on.
void UseDenseReference(Tableau& pl);
