#pragma once
// What the post-optimality LP asks of the total error, and where its first solve starts.
#include <vector>

#include "solver/lp_engine.h"

// The right-hand side of the error-sum row for a function of sum of errors F
// and a tolerance Teta: F + Teta with a small margin, because F is the
// optimum rounded to float and a bound just below the true optimum leaves
// the LP without a feasible point.
double PostoptErrorBound(float F, float Teta);

// The start of the first post-optimality LP from the final basis of the pass
// LP whose function it starts from, and its solution x: the pass's rows and
// columns keep their status (its concavity rows and their columns move behind
// the new ones), the new rows enter with their slack columns basic, but for
// the row of the largest error: there z, the largest error, is basic. With z
// at the largest error every slack is at least 0 and the error sum within its
// bound: the basis is primal feasible, and the primal simplex goes on from it.
// alternatives is n, firstNewColumn the column of z (the pass LP's first
// concavity column), concavityRows C, firstErrorColumn that of the first
// error. Empty when pass or x has not the pass LP's size.
LpBasis PostOptimalityStart(const LpBasis& pass, const std::vector<double>& x, int alternatives, int firstNewColumn,
                            int concavityRows, int firstErrorColumn);
