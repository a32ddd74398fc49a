// One LP of a solve mode: shown to the run's watcher, solved by the runner
// with the run's engine option, checked, and recorded in the run's report;
// and the run's messages and progress, through its control.
#include <cmath>

#include "port/messages.h"
#include "solver/solve_driver.h"
#include "solver/working_problem.h"

namespace {

// How far the weights of a solution may sum away from 1.
constexpr double kWeightTolerance = 1e-6;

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

const SolveControl& WorkingProblem::Control() const { return control_ ? *control_ : NoControl(); }

int WorkingProblem::Message(kor::MessageKind kind, const std::string& text) const {
  return Control().Message(kind, text);
}
void WorkingProblem::Tell(const std::string& text) const { Message(kor::MessageKind::Information, text); }
void WorkingProblem::TellError(const std::string& text) const { Message(kor::MessageKind::Error, text); }
int WorkingProblem::Ask(const std::string& text) const {
  return Message(kor::MessageKind::Question, text) == 1 ? 1 : 0;
}
void WorkingProblem::Beep(int type) const { Call(Control().progress.beep, type); }

int WorkingProblem::SolveLp() {
  recorder.Watch(Lp);

  // The increments of the utilities are the model's weights: they sum to 1.
  const int weights = firstSurplusColumn;
  auto weightsSumToOne = [weights](const std::vector<double>& x) {
    double sum = 0.0;
    for (int j = 0; j < weights && j < static_cast<int>(x.size()); ++j) sum += x[j];
    return std::fabs(sum - 1.0) <= kWeightTolerance;
  };
  // The iteration the engines showed last is the row's count.
  int shown = 0;
  const SolveControl& control = Control();
  LpProgress progress;
  progress.iterated = [&shown, &control](int iteration) {
    shown = iteration;
    Call(control.progress.iteration, iteration);
  };
  progress.stop = [&control](bool first) { return control.ShouldStop(first); };
  const LpRun run = lpRunner.Solve(Lp, engineKind, progress, &tableau, weightsSumToOne);
  if (run.noMemory) Message(kor::MessageKind::SystemError, kNoMemoryForData);
  recorder.Solved(run.status == LpStatus::Optimal, run.engine, shown, lpRunner.Objective());
  if (run.status == LpStatus::Stopped) recorder.Stopped();
  if (run.unreliable) {
    recorder.Failed();
    TellError(kNotSolvedReliably);
    return -1;
  }
  return static_cast<int>(run.status);
}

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
  recorder.Kendall(kendall, lpRunner.GoalValue());
}
