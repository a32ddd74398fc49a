#pragma once
// The reference pivot: the plain dense pass over the whole tableau through
// TmpX and over the whole index row. It is
// slow on purpose and kept as the yardstick that PL::TRTransformAll, which
// leaves alone what a pivot cannot change, must match bit for bit; the tests
// and bench/solve_bench run it through PL::PivotHook.
class PL;

void DenseReferencePivot(PL& pl);

// Makes pl pivot with the dense reference from now on.
void UseDenseReference(PL& pl);
