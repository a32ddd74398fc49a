/*
 * Holds the state of one run and the steps the solve modes are built from. A formulation is made
 * from the run's own copy of the problem, ShowLp keeps an LP's outcome in last, and TakeSolution
 * turns that outcome into the criteria's utilities. Extreme alternatives have to join the ranking
 * before the formulation is made, since it counts the ranking's entries. Messages and progress go
 * out through the control, and the Show methods also write to the recorder.
 */
#include "solver/working_problem.h"

#include <algorithm>
#include <new>
#include <utility>

#include "model/problem_snapshot.h"
#include "port/messages.h"
#include "solver/solve_driver.h"

namespace {

// Below this many ranking entries the LPs are solved in turn: they take less
// time than a thread takes to start.
constexpr int kSideBySideEntries = 40;

// Without a control of its own a run tells nobody and is never asked to stop.
const SolveControl& NoControl() {
  static const SolveControl none;
  return none;
}

template <class F, class... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

}  // namespace

WorkingProblem::WorkingProblem(const Problem& original, const SolveOptions& runOptions) : options(runOptions) {
  // Restoring from a snapshot gives the run its own problem, so the caller's const original is not
  // changed by solving.
  ProblemSnapshot::Of(original).RestoreInto(problem);
  setup.engine = options.engine;
  chosenThreshold_ = options.threshold;
}

const SolveControl& WorkingProblem::Control() const { return control_ ? *control_ : NoControl(); }

int WorkingProblem::AddExtremeAlternatives() {
  extremes.clear();
  if (!options.ideal && !options.antiIdeal) return 1;
  try {
    // Both slots are made even if one option is set, so that 0 is the ideal and 1 the anti-ideal
    // in either case.
    extremes = std::vector<Alternative>(2);
    extremes[0].ProduceUnnamed(problem.criteriaInUse);
    extremes[1].ProduceUnnamed(problem.criteriaInUse);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    const Criterion& c = problem.criteria[i];
    const float top = c.ScaleTop();
    const float bottom = c.ScaleBottom();
    const bool cost = c.CrKind == 0;
    // For a cost criterion less is better: with bottom 10 and top 50 the ideal gets 10 and the
    // anti-ideal 50; otherwise it is the reverse.
    extremes[0][i] = cost ? bottom : top;
    extremes[1][i] = cost ? top : bottom;
  }
  problem.ranking.AppendExtremes(options.ideal, options.antiIdeal);
  return 1;
}

void WorkingProblem::RemoveExtremeAlternatives() {
  extremes.clear();
  problem.ranking.DeleteExtremes();
  // Takes back what Formulation counted in: with both extremes, 12 entries become 10 again. It
  // goes by the options alone, so call it once for each time the extremes were added and counted.
  problem.alternativesInUse -= (options.ideal ? 1 : 0) + (options.antiIdeal ? 1 : 0);
}

std::shared_ptr<const RankingFormulation> WorkingProblem::Formulation() {
  problem.alternativesInUse = problem.ranking.entryCount;
  return std::make_shared<const RankingFormulation>(problem, extremes, options.concave);
}

FormulationParameters WorkingProblem::ParametersAt(float threshold) const {
  return {threshold, options.mode == ThresholdMode::Intensities};
}

int WorkingProblem::ThreadsForLps(const RankingFormulation& formulation) const {
  // 39 entries give one thread, 40 give threads_.
  return formulation.Entries() < kSideBySideEntries ? 1 : threads_;
}

// Returns 0 and leaves the utilities as they were when the last LP has no solution.
int WorkingProblem::TakeSolution() {
  if (!last || !last->Solved()) return 0;
  const std::vector<double>& x = last->x;
  const int increments = last->layout.increments;
  if (increments < 1) {
    Message(kor::MessageKind::SystemError, "Problem with memory!");
    return 0;
  }
  // The column runs on across the criteria, one per segment. With 3 breaks and increments 0.1 and
  // 0.3 the utilities are 0, 0.1 and 0.4, and the next criterion starts at column 2. This must
  // match the order in which the formulation lays out its increments.
  int column = 0;
  for (int i = 0; i < problem.criteriaInUse; ++i) {
    Criterion& c = problem.criteria[i];
    c.Defined = 1;
    c.utilities[0] = 0.0f;
    for (int t = 1; t < c.Breaks; ++t, ++column) {
      const float value = column < static_cast<int>(x.size()) ? static_cast<float>(x[column]) : 0.0f;
      c.utilities[t] = static_cast<float>(c.utilities[t - 1] + value);
    }
  }
  recorder.FunctionTaken();
  return 1;
}

int WorkingProblem::ComputeUtilities() {
  // The extreme entries take their evaluations from the extreme alternatives.
  return problem.ComputeEntryUtilities(&extremes);
}

int WorkingProblem::CleanRanking() {
  return problem.CleanRanking([this](const std::string& text) { Message(kor::MessageKind::SystemInfo, text); });
}

// The recorder writes to its current row, so ShowStep has to open the row first. Returns the LP's
// status as a number, or -1 for an unreliable solution.
int WorkingProblem::ShowLp(LpJobs& jobs, int job) {
  const SolveControl& control = Control();
  LpProgress display;
  display.iterated = [&control](int iteration) { Call(control.progress.iteration, iteration); };
  display.stop = [&control](bool first) { return control.ShouldStop(first); };
  auto outcome = std::make_shared<LpOutcome>(jobs.Show(job, [this](const LpData& lp) { recorder.Watch(lp); }, display));
  const LpRun& run = outcome->run;
  if (run.noMemory) Message(kor::MessageKind::SystemError, kNoMemoryForData);
  recorder.Solved(run.status == LpStatus::Optimal, run.engine, outcome->shown, outcome->objective);
  if (run.status == LpStatus::Stopped) recorder.Stopped();
  // Kept whatever the status, so an LP that fails also replaces the earlier outcome; TakeSolution
  // therefore checks Solved.
  last = outcome;
  if (run.unreliable) {
    // This mark makes the session drop the mode's result and report Failed. The user is told here,
    // so the session adds no message.
    recorder.Failed();
    TellError(kNotSolvedReliably);
    return -1;
  }
  return static_cast<int>(run.status);
}

int WorkingProblem::Message(kor::MessageKind kind, const std::string& text) const {
  return Control().Message(kind, text);
}
void WorkingProblem::Tell(const std::string& text) const { Message(kor::MessageKind::Information, text); }
void WorkingProblem::TellError(const std::string& text) const { Message(kor::MessageKind::Error, text); }
int WorkingProblem::Ask(const std::string& text) const {
  // Only the answer 1 is a yes; any other reply counts as no.
  return Message(kor::MessageKind::Question, text) == 1 ? 1 : 0;
}
void WorkingProblem::Beep(int type) const { Call(Control().progress.beep, type); }

void WorkingProblem::ShowStep(float threshold) {
  Call(Control().progress.step, threshold);
  recorder.Step(threshold);
}

void WorkingProblem::ShowPostopt() {
  Call(Control().progress.postoptimality);
  recorder.Post();
}

void WorkingProblem::ShowKendall(float kendall) {
  Call(Control().progress.kendall, kendall);
  // The objective is read at the time of the call, so show a coefficient while its own row and LP
  // are still the current ones.
  recorder.Kendall(kendall, GoalValue());
}
