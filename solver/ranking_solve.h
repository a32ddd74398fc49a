#pragma once
// How a run solves its LPs, and the work of each kind of LP: a pass LP and a
// post-optimality LP, formed from the run's formulation and solved checked,
// each from a start of its own.
#include <memory>

#include "solver/formulation.h"
#include "solver/lp_jobs.h"
#include "solver/lp_runner.h"

// The engine a run asks for and how the engines' sessions open.
struct LpSolveSetup {
  EngineKind engine = EngineKind::Auto;
  LpRunner::Opener opener;  // empty: the engines' own sessions
};

// From this many entries a pass LP the library solves starts from the
// weights of the optimum of the pass LP of every other entry (solved the same
// way), the errors as small as those weights allow: it takes a third to a
// quarter of the time of a solve from scratch (bench/engine_bench).
inline constexpr int kCoarseStartEntries = 150;

// The work of the pass LP of formulation by parameters.
LpWork PassLpWork(std::shared_ptr<const RankingFormulation> formulation, FormulationParameters parameters,
                  LpSolveSetup setup);

// The work of the post-optimality LP of sum of errors F + teta over the pass
// LP by parameters, started from the pass's solve from (its basis with z, the
// largest error, at the largest error of its solution).
LpWork PostOptimalityLpWork(std::shared_ptr<const RankingFormulation> formulation, FormulationParameters parameters,
                            float F, float teta, std::shared_ptr<const LpOutcome> from, LpSolveSetup setup);
