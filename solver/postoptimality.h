#pragma once
// What the post-optimality LP asks of the total error.

// The right-hand side of the error-sum row for a function of sum of errors F
// and a tolerance Teta: F + Teta with a small margin, because F is the
// optimum rounded to float and a bound just below the true optimum leaves
// the LP without a feasible point.
double PostoptErrorBound(float F, float Teta);
