/*
 * Runs one solve on the caller's own problem and shows its progress through the platform. The
 * recorder is tied to a local report, the memory need is checked, one mode runs, and its result
 * passes a verdict unless the mode was the automatic one. That number and the recorder's flags
 * together give the outcome, while modelAccepted stays behind on the problem.
 */
#include "solver/solve_run.h"

#include "port/messages.h"
#include "solver/solve_driver.h"
#include "solver/solve_memory.h"

using kor::CurrentPlatform;

namespace {

// Attaches the report to the problem's recorder for the length of a run.
class Recording {
 public:
  Recording(Problem& problem, SolveReport& report, const LpWatcher& watcher) : recorder_(problem.recorder) {
    recorder_.Attach(&report, watcher);
  }
  // Runs on every way out, the memory refusal included, so the recorder keeps no pointer to the
  // local report.
  ~Recording() { recorder_.Detach(); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  SolveRecorder& recorder_;
};

// The order matters: a failure outranks a stop, and both outrank an accepted result. With funcOK 0
// the run is Rejected if a function was chosen, else Failed.
SolveOutcome OutcomeOf(const SolveRecorder& recorder, const SolveReport& report, int funcOK) {
  if (recorder.HasFailed()) return SolveOutcome::Failed;
  if (recorder.WasStopped()) return SolveOutcome::Stopped;
  if (funcOK == 1) return SolveOutcome::Accepted;
  return report.chosen ? SolveOutcome::Rejected : SolveOutcome::Failed;
}

}  // namespace

SolveReport SolveRun(Problem& problem, kor::Owner mainWindow, kor::Owner progressBar, const SolveRunOptions& options) {
  SolveReport report;
  Recording recording(problem, report, options.lpWatcher);
  CurrentPlatform().SetSolveCaption(progressBar, "Solving the problem!");
  problem.modelAccepted = 0;
  // Every run starts its LPs afresh.
  problem.lpRunner.Reset();

  // A problem too large for the machine is refused before any work, not after it.
  const SolveMemory memory = EstimateSolveMemory(
      problem, options.memoryAvailable >= 0 ? options.memoryAvailable : AvailableMemory());
  if (!memory.Fits()) {
    ShowError(progressBar, NotEnoughMemoryText(memory));
    problem.recorder.Failed();
    CurrentPlatform().SetSolveCaption(progressBar, "");
    report.outcome = SolveOutcome::Failed;
    CurrentPlatform().SetSolveButtonText(progressBar, "&Done");
    return report;
  }

  int a = 0;
  float K = 0.0f;
  float E = 0.0f;
  // Intensities win over a user threshold when both are set; the verdicts below test in the same
  // order.
  if (problem.useIntensities) {
    a = problem.SolveWithIntensities(E, K, mainWindow, progressBar);
  } else if (options.userThreshold) {
    a = problem.SolveWithThreshold(options.threshold, K, mainWindow, progressBar);
  } else {
    a = problem.SolveAutomatic(mainWindow, progressBar);
  }

  CurrentPlatform().SetSolveCaption(progressBar, "");
  if (problem.beepAtEnd) CurrentPlatform().Beep(-1);

  // A run that could not be solved reliably has said so; it offers nothing.
  if (problem.recorder.HasFailed())
    a = 0;
  else if (problem.useIntensities)
    a = IntensityVerdict(a, K, E, progressBar);
  else if (options.userThreshold)
    a = UserThresholdVerdict(problem, a, K, progressBar);

  // Both 0 and -1 give 0, and other values become 1, the one value OutcomeOf takes as accepted.
  problem.modelAccepted = (a != 0 && a != -1) ? 1 : 0;
  report.outcome = OutcomeOf(problem.recorder, report, problem.modelAccepted);
  CurrentPlatform().SetSolveButtonText(progressBar, "&Done");
  return report;
}
