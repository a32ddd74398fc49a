#pragma once
// The tableau engine: the dense-tableau simplex Tableau behind the LP seam. It
// solves every LP cold, from the data it was opened on.
#include <memory>

#include "solver/lp_engine.h"

class Tableau;

// A session that loads lp into tableau (or into a tableau of its own when
// tableau is null) before each solve; a shared tableau keeps its pivot hook.
std::unique_ptr<LpSession> OpenTableauLp(const LpData& lp, Tableau* tableau);

// Loads lp into pl: its coefficients, right-hand sides and costs.
// 0 when the tableau cannot be allocated (the session reports noMemory).
int LoadTableau(Tableau& pl, const LpData& lp);
