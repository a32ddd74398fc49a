/*
 * Takes one solve from its checks to its report. It turns away a problem that is too small or
 * needs too much memory, sets the thread count, lets the working problem run the chosen mode and
 * turns the mode's result into a verdict. The recorder fills the report's rows and figures while
 * the mode runs; the outcome and the fitted model are added at the end from what it left there.
 */
#include "solver/solve_session.h"

#include "model/reference_fit.h"
#include "solver/solve_driver.h"
#include "solver/lp_jobs.h"
#include "solver/solve_memory.h"
#include "solver/working_problem.h"

namespace {

// Attaches the report to the recorder for the length of a run.
class Recording {
 public:
  // The report is a local of Run, so the recorder may hold its address only while Run lasts; the
  // destructor lets go of it on each return path.
  Recording(SolveRecorder& recorder, SolveReport& report, const LpWatcher& watcher) : recorder_(recorder) {
    recorder_.Attach(&report, watcher);
  }
  ~Recording() { recorder_.Detach(); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  SolveRecorder& recorder_;
};

// The order decides: a failure outranks a stop, and both outrank the mode's own result. A run not
// accepted counts as Rejected only if a function was chosen.
SolveOutcome OutcomeOf(const SolveRecorder& recorder, const SolveReport& report, int accepted) {
  if (recorder.HasFailed()) return SolveOutcome::Failed;
  if (recorder.WasStopped()) return SolveOutcome::Stopped;
  if (accepted == 1) return SolveOutcome::Accepted;
  return report.chosen ? SolveOutcome::Rejected : SolveOutcome::Failed;
}

ModelStatus StatusOf(ThresholdMode mode) {
  switch (mode) {
    case ThresholdMode::UserThreshold:
      return ModelStatus::UserThreshold;
    case ThresholdMode::Intensities:
      return ModelStatus::Intensities;
    case ThresholdMode::Automatic:
      break;
  }
  return ModelStatus::DefaultThreshold;
}

template <class F, class... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

// The function the working problem ended with, as a model fitted by options.
FittedModel ModelOfRun(WorkingProblem& work, const SolveOptions& options, const SolveReport& report) {
  // Without a chosen function, kendall and error stay as ModelOfProblem set them.
  FittedModel model = ModelOfProblem(work.problem, options, StatusOf(options.mode));
  model.threshold = work.ChosenThreshold();
  model.hasThreshold = report.hasThreshold;
  if (report.chosen) {
    model.kendall = report.kendall;
    model.error = report.error;
  }
  return model;
}

}  // namespace

bool CheckSolvable(Problem& problem, const SolveControl& control) {
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  if (problem.alternativeCount < 2) {
    control.Message(kor::MessageKind::SystemInfo, "Too small number of alternatives ");
    return false;
  }
  if (problem.criteriaInUse < 2) {
    control.Message(kor::MessageKind::SystemInfo, "Too small number of activated criteria");
    return false;
  }
  return true;
}

// The working problem gets a pointer to the member, not to the moved-from parameter. The session
// cannot be copied, so that address holds.
SolveSession::SolveSession(const Problem& problem, const SolveOptions& options, SolveControl control)
    : work_(std::make_unique<WorkingProblem>(problem, options)), control_(std::move(control)), options_(options) {
  work_->SetControl(&control_);
}

// Defined here because the header only declares WorkingProblem, and unique_ptr needs the whole
// type to delete it.
SolveSession::~SolveSession() = default;

void SolveSession::OpenEnginesWith(LpRunner::Opener opener) { work_->setup.opener = std::move(opener); }

SolveReport SolveSession::Run() {
  WorkingProblem& work = *work_;
  Problem& problem = work.problem;
  SolveReport report;
  // A problem that did not pass the check has nothing to solve.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  // Ends with the report's default outcome, Failed, before a callback is called.
  if (problem.alternativeCount < 2 || problem.criteriaInUse < 2) return report;

  Recording recording(work.recorder, report, control_.lpWatcher);
  const SolveProgressCallbacks& progress = control_.progress;
  Call(progress.caption, "Solving the problem!");
  problem.modelAccepted = 0;

  // A problem too large for the machine is refused before any work, not after
  // it; one that fits takes as many threads as its LPs fit in memory side by side.
  const SolveMemory memory = EstimateSolveMemory(
      problem, options_, control_.memoryAvailable >= 0 ? control_.memoryAvailable : AvailableMemory());
  // With 1000 MB available, 232 needed and 200 per LP, the spare 768 MB hold 3 more LPs, so at
  // most 4 threads run.
  work.SetThreads(ThreadsThatFit(memory, ThreadsFor(options_.jobs)));
  // An available figure of 0 means unknown and counts as fitting.
  if (!memory.Fits()) {
    work.TellError(NotEnoughMemoryText(memory));
    work.recorder.Failed();
    Call(progress.caption, "");
    report.outcome = SolveOutcome::Failed;
    Call(progress.buttonText, "&Done");
    return report;
  }

  int a = 0;
  float K = 0.0f;
  float E = 0.0f;
  switch (options_.mode) {
    case ThresholdMode::Intensities:
      a = work.SolveWithIntensities(E, K);
      break;
    case ThresholdMode::UserThreshold:
      a = work.SolveWithThreshold(options_.threshold, K);
      break;
    case ThresholdMode::Automatic:
      a = work.SolveAutomatic();
      break;
  }

  Call(progress.caption, "");
  // Sounds before the verdicts, so the beep comes ahead of their question.
  if (options_.sound) work.Beep(-1);

  // A run that could not be solved reliably has said so; it offers nothing.
  if (work.recorder.HasFailed())
    a = 0;
  else if (options_.mode == ThresholdMode::Intensities)
    a = IntensityVerdict(work, a, K, E);
  else if (options_.mode == ThresholdMode::UserThreshold)
    a = UserThresholdVerdict(work, a, K);

  // Both 0 and -1 (stopped) leave the model unaccepted. The automatic mode has no verdict above,
  // so its result arrives here unchanged.
  problem.modelAccepted = (a != 0 && a != -1) ? 1 : 0;
  report.outcome = OutcomeOf(work.recorder, report, problem.modelAccepted);
  // A rejected function is handed back too; the outcome tells the caller whether to adopt it.
  if (report.hasFunction) report.model = ModelOfRun(work, options_, report);
  Call(progress.buttonText, "&Done");
  return report;
}
