#include "solver/ranking_solve.h"

#include <cmath>
#include <utility>
#include <vector>

#include "solver/clp_engine.h"
#include "solver/postoptimality.h"
#include "solver/simplex.h"

namespace {

// How far the weights of a solution may sum away from 1.
constexpr double kWeightTolerance = 1e-6;

// The progress of one LP whose solve runs in steps (the coarser LPs first):
// the iterations count on from step to step, and only the very first poll is
// the first one. Once a poll has stopped the solve the display stays where it
// was, whatever the engine does before it returns: the iteration a run
// reports is the one shown at the poll that stopped it.
class SteppedProgress {
 public:
  explicit SteppedProgress(const LpProgress& outer) : outer_(outer) {}
  // The progress of the next step.
  LpProgress Step() {
    offset_ = shown_;
    LpProgress step;
    step.iterated = [this](int iteration) {
      if (stopped_) return;
      shown_ = offset_ + iteration;
      outer_.Iterated(shown_);
    };
    step.stop = [this](bool first) {
      const bool firstOfAll = first && !polled_;
      polled_ = true;
      if (outer_.Stop(firstOfAll)) stopped_ = true;
      return stopped_;
    };
    return step;
  }
  int Shown() const { return shown_; }

 private:
  const LpProgress& outer_;
  int offset_ = 0;
  int shown_ = 0;
  bool polled_ = false;
  bool stopped_ = false;
};

LpRunner::Acceptance WeightsSumToOne(int weights) {
  // The increments of the utilities are the model's weights: they sum to 1.
  return [weights](const std::vector<double>& x) {
    double sum = 0.0;
    for (int j = 0; j < weights && j < static_cast<int>(x.size()); ++j) sum += x[j];
    return std::fabs(sum - 1.0) <= kWeightTolerance;
  };
}

// Solves lp (checked) from the start given, if any.
LpOutcome SolveFormed(const FormedLp& lp, EngineKind engine, const LpSolveSetup& setup, const LpProgress& progress,
                      LpBasis startBasis, std::vector<double> startPoint) {
  LpRunner runner;
  if (setup.opener) runner.OpenWith(setup.opener);
  Tableau tableau;
  if (!startBasis.Empty()) runner.StartFrom(std::move(startBasis));
  if (!startPoint.empty()) runner.StartAt(std::move(startPoint));
  LpOutcome outcome;
  outcome.run = runner.Solve(lp.lp, engine, progress, &tableau, WeightsSumToOne(lp.layout.increments));
  outcome.layout = lp.layout;
  if (outcome.Solved()) {
    outcome.x = runner.Solution();
    outcome.objective = runner.Objective();
    outcome.basis = runner.FinalBasis();
  }
  return outcome;
}

bool LibraryFirst(const LpData& lp, EngineKind engine) {
  return LpRunner::EnginesFor(lp, engine).front() == EngineKind::Library;
}

// The weights of the optimum of formulation's pass LP, solved by the library
// from the weights of its coarser one when it is large; empty when it was not
// solved; stopped when a poll stopped it.
std::vector<double> OptimalWeights(const RankingFormulation& formulation, const FormulationParameters& parameters,
                                   const LpSolveSetup& setup, SteppedProgress& progress, bool& stopped) {
  std::vector<double> weights;
  if (formulation.Entries() >= kCoarseStartEntries) {
    weights = OptimalWeights(formulation.Coarser(), parameters, setup, progress, stopped);
    if (stopped) return {};
  }
  // Formed once the coarser ones are gone: the memory of one level at a time.
  const FormedLp lp = formulation.PassLp(parameters);
  if (!lp.Formed()) return {};
  std::vector<double> start;
  if (!weights.empty()) start = formulation.StartingPoint(lp, weights);
  const LpOutcome outcome = SolveFormed(lp, EngineKind::Library, setup, progress.Step(), {}, std::move(start));
  if (outcome.run.status == LpStatus::Stopped) stopped = true;
  if (!outcome.Solved()) return {};
  return std::vector<double>(outcome.x.begin(), outcome.x.begin() + lp.layout.increments);
}

// The pass LP, its ranking rows all equalities, solved by the dual of its
// offset form: the weights from that optimum, the errors as small as they
// allow, checked against the pass LP. Not solved when that point fails the
// check (the pass LP is solved the ordinary way then), Stopped by a poll.
LpOutcome SolveByOffsetDual(const RankingFormulation& formulation, const FormedLp& pass, const BoundedLp& dual,
                            const LpProgress& progress) {
  LpOutcome outcome;
  outcome.layout = pass.layout;
  const LpResult solved = SolveBoundedLp(dual, progress);
  outcome.run.iterations = solved.iterations;
  outcome.run.status = solved.status == LpStatus::Stopped ? LpStatus::Stopped : LpStatus::NoSolution;
  if (solved.status != LpStatus::Optimal) return outcome;
  const std::vector<double> weights = formulation.WeightsOfOffsetDual(pass, solved);
  if (weights.empty()) return outcome;
  std::vector<double> x = formulation.StartingPoint(pass, weights);
  if (!CheckSolution(pass.lp, x) || !WeightsSumToOne(pass.layout.increments)(x)) return outcome;
  outcome.run.status = LpStatus::Optimal;
  outcome.run.engine = EngineKind::Library;
  outcome.x = std::move(x);
  outcome.objective = ObjectiveOf(pass.lp, outcome.x);
  return outcome;
}

LpOutcome StoppedAt(int shown) {
  LpOutcome outcome;
  outcome.run.status = LpStatus::Stopped;
  outcome.shown = shown;
  return outcome;
}

}  // namespace

LpWork PassLpWork(std::shared_ptr<const RankingFormulation> formulation, FormulationParameters parameters,
                  LpSolveSetup setup) {
  return [formulation = std::move(formulation), parameters, setup = std::move(setup)](const LpFormed& formed,
                                                                                      const LpProgress& progress) {
    auto lp = std::make_shared<FormedLp>(formulation->PassLp(parameters));
    if (!lp->Formed()) return LpOutcome{};
    formed(std::shared_ptr<const LpData>(lp, &lp->lp));
    SteppedProgress stepped(progress);
    // Opened with the engines' own sessions only: a session of the caller's sees the pass LP itself.
    if (LibraryFirst(lp->lp, setup.engine) && !setup.opener) {
      const BoundedLp dual = formulation->OffsetDual(*lp);
      if (dual.rows > 0) {
        LpOutcome outcome = SolveByOffsetDual(*formulation, *lp, dual, stepped.Step());
        outcome.shown = stepped.Shown();
        if (outcome.Solved() || outcome.run.status == LpStatus::Stopped) return outcome;
      }
    }
    std::vector<double> start;
    if (formulation->Entries() >= kCoarseStartEntries && LibraryFirst(lp->lp, setup.engine)) {
      bool stopped = false;
      const std::vector<double> weights =
          OptimalWeights(formulation->Coarser(), parameters, setup, stepped, stopped);
      if (stopped) return StoppedAt(stepped.Shown());
      if (!weights.empty()) start = formulation->StartingPoint(*lp, weights);
    }
    LpOutcome outcome = SolveFormed(*lp, setup.engine, setup, stepped.Step(), {}, std::move(start));
    outcome.shown = stepped.Shown();
    return outcome;
  };
}

LpWork PostOptimalityLpWork(std::shared_ptr<const RankingFormulation> formulation, FormulationParameters parameters,
                            float F, float teta, std::shared_ptr<const LpOutcome> from, LpSolveSetup setup) {
  return [formulation = std::move(formulation), parameters, F, teta, from = std::move(from),
          setup = std::move(setup)](const LpFormed& formed, const LpProgress& progress) {
    auto lp = std::make_shared<FormedLp>(formulation->PostOptimalityLp(parameters, F, teta));
    if (!lp->Formed()) return LpOutcome{};
    formed(std::shared_ptr<const LpData>(lp, &lp->lp));
    const int n = lp->layout.alternatives;
    const int C = lp->lp.rows - 3 * n - 1;
    const int V = lp->lp.cols - 2 * n - 2 - C;
    LpBasis start;
    if (from && C >= 0 && V >= 0) start = PostOptimalityStart(from->basis, from->x, n, V, C, lp->layout.firstErrorColumn);
    SteppedProgress stepped(progress);
    LpOutcome outcome = SolveFormed(*lp, setup.engine, setup, stepped.Step(), std::move(start), {});
    outcome.shown = stepped.Shown();
    return outcome;
  };
}
