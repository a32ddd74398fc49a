#include "solver/lp_runner.h"

#include <algorithm>
#include <utility>

#include "solver/clp_engine.h"
#include "solver/tableau_engine.h"

std::unique_ptr<LpSession> LpRunner::OpenEngine(EngineKind engine, const LpData& lp, Tableau* tableau) {
  return engine == EngineKind::Library ? OpenClpLp(lp) : OpenTableauLp(lp, tableau);
}

void LpRunner::OpenWith(Opener opener) {
  Reset();
  opener_ = std::move(opener);
}

LpSession& LpRunner::SessionFor(EngineKind kind, const LpData& lp, Tableau* tableau) {
  Warm& warm = warm_[kind == EngineKind::Library ? 1 : 0];
  if (warm.session && SameMatrix(warm.lp, lp)) {
    for (int i = 0; i < lp.rows; ++i)
      if (warm.lp.rhs[i] != lp.rhs[i]) warm.session->SetRhs(i, lp.rhs[i]);
    if (warm.lp.cost != lp.cost) warm.session->SetCost(lp.cost);
    warm.lp.rhs = lp.rhs;
    warm.lp.cost = lp.cost;
    return *warm.session;
  }
  warm.session = opener_(kind, lp, tableau);
  warm.lp = lp;
  return *warm.session;
}

LpRun LpRunner::Solve(const LpData& lp, EngineKind kind, const LpProgress& progress, Tableau* tableau,
                      const Acceptance& accept) {
  const bool automatic = kind == EngineKind::Auto;
  EngineKind engine = automatic ? ChooseEngine(lp) : kind;
  LpRun run;
  bool anySolution = false;
  for (int attempt = 0; attempt < (automatic ? 2 : 1); ++attempt, engine = OtherEngine(engine)) {
    const LpResult result = SessionFor(engine, lp, tableau).Solve(progress);
    run.iterations += result.iterations;
    run.noMemory = run.noMemory || result.noMemory;
    if (result.status == LpStatus::Stopped) {
      run.status = LpStatus::Stopped;
      return run;
    }
    if (result.status != LpStatus::Optimal) continue;
    anySolution = true;
    if (!CheckSolution(lp, result.x) || (accept && !accept(result.x))) continue;
    Keep(lp, result.x);
    run.status = LpStatus::Optimal;
    run.engine = engine;
    return run;
  }
  // No engine found a solution at all: the LP has none, which its caller may expect.
  run.unreliable = anySolution;
  return run;
}

void LpRunner::Keep(const LpData& lp, const std::vector<double>& x) {
  solution_.resize(x.size());
  // Within the check's tolerance a value may lie just below 0: the model reads it as 0.
  std::transform(x.begin(), x.end(), solution_.begin(), [](double v) { return std::max(v, 0.0); });
  objective_ = ObjectiveOf(lp, solution_);
  goalValue_ = static_cast<float>(objective_);
}

void LpRunner::Reset() {
  for (Warm& warm : warm_) {
    warm.session.reset();
    warm.lp = LpData{};
  }
  solution_.clear();
  goalValue_ = 0.0f;
  objective_ = 0.0;
}
