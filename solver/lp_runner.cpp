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

std::vector<EngineKind> LpRunner::EnginesFor(const LpData& lp, EngineKind kind) {
  if (kind != EngineKind::Auto) return {kind};
  const EngineKind first = ChooseEngine(lp);
  // The tableau's time and memory grow with rows times columns: above the
  // size at which Auto stops choosing it, it is no fallback.
  if (first == EngineKind::Library) return {first};
  return {first, OtherEngine(first)};
}

LpRun LpRunner::Solve(const LpData& lp, EngineKind kind, const LpProgress& progress, Tableau* tableau,
                      const Acceptance& accept) {
  LpRun run;
  bool anySolution = false;
  LpBasis start = std::move(start_);
  start_ = LpBasis{};
  std::vector<double> point = std::move(point_);
  point_.clear();
  for (EngineKind engine : EnginesFor(lp, kind)) {
    LpSession& session = SessionFor(engine, lp, tableau);
    if (!start.Empty()) session.StartFrom(start);
    if (!point.empty()) session.StartAt(point);
    // Every engine has a first way; the library a second one when the first answer fails its check.
    for (int way = 0; way < 2; ++way) {
      const LpResult result = way == 0 ? session.Solve(progress) : session.SolveAnotherWay(progress);
      run.iterations += result.iterations;
      run.noMemory = run.noMemory || result.noMemory;
      if (result.status == LpStatus::Stopped) {
        run.status = LpStatus::Stopped;
        return run;
      }
      if (result.status != LpStatus::Optimal) {
        // An LP the engine finds no solution for has none by that engine's account.
        if (!anySolution) break;
        continue;
      }
      anySolution = true;
      if (!CheckSolution(lp, result.x) || (accept && !accept(result.x))) continue;
      Keep(lp, result.x);
      basis_ = session.FinalBasis();
      run.status = LpStatus::Optimal;
      run.engine = engine;
      return run;
    }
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
  basis_ = LpBasis{};
  start_ = LpBasis{};
  point_.clear();
  goalValue_ = 0.0f;
  objective_ = 0.0;
}
