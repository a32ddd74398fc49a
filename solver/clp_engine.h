#pragma once
// The library engine: COIN-OR CLP behind the LP seam. A session keeps its
// model and basis: after new right-hand sides the dual simplex, after new costs
// the primal simplex, goes on from the last basis.
#include <memory>

#include "solver/lp_engine.h"

std::unique_ptr<LpSession> OpenClpLp(const LpData& lp);
