#pragma once
// The library engine: COIN-OR CLP behind the LP seam. A session keeps its
// model and basis: after new right-hand sides the dual simplex, after new costs
// the primal simplex, goes on from the last basis.
#include <memory>

#include "solver/lp_engine.h"

std::unique_ptr<LpSession> OpenClpLp(const LpData& lp);

// Solves lp by the dual simplex from the slack basis, reporting through
// progress as a session does: x and the rows' duals when optimal.
LpResult SolveBoundedLp(const BoundedLp& lp, const LpProgress& progress);
