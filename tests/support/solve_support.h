#pragma once
// A solve run on a problem as the desktop program and korplus-cli run one: a
// session with the options the problem's test fields hold, and the model it
// found stored back into the problem (adopted when accepted), with the
// threshold it was fitted at.
#include "model/problem.h"
#include "solver/fitted_model.h"
#include "solver/solve_session.h"
#include "support/fake_platform.h"

// A problem with the solve options beside it, as the solve options dialog
// keeps them beside the document's problem. Intensities are asked as the
// ranking files ask them, by Problem::useIntensities.
struct SolvableProblem : Problem {
  int concaveFunctions = 0;
  int useIdeal = 0;
  int useAntiIdeal = 0;
  int beepAtEnd = 0;
  EngineKind engineKind = EngineKind::Auto;
  int jobs = 0;         // the machine's cores unless a test asks otherwise
  float threshold = 0;  // for intensities, the one rows without a usable intensity ask
};

// The mode of a run beside the problem's own options.
struct RunMode {
  bool userThreshold = false;
  float threshold = 0.0f;
  LpWatcher lpWatcher;
  LpRunner::Opener opener;  // when set, opens the engines' sessions
};

inline SolveOptions OptionsOf(const SolvableProblem& problem, const RunMode& mode = {}) {
  SolveOptions options;
  options.concave = problem.concaveFunctions != 0;
  options.ideal = problem.useIdeal != 0;
  options.antiIdeal = problem.useAntiIdeal != 0;
  options.sound = problem.beepAtEnd != 0;
  options.engine = problem.engineKind;
  options.jobs = problem.jobs;
  if (problem.useIntensities) {
    options.mode = ThresholdMode::Intensities;
    options.threshold = problem.threshold;
  } else if (mode.userThreshold) {
    options.mode = ThresholdMode::UserThreshold;
    options.threshold = mode.threshold;
  }
  return options;
}

// mainWindow owns the stop question, bar the messages and the progress.
inline SolveReport SolveAndStore(SolvableProblem& problem, kor::Owner mainWindow, kor::Owner bar,
                                 const RunMode& mode = {}) {
  SolveControl control = PlatformSolveControl(bar, bar, mainWindow);
  control.lpWatcher = mode.lpWatcher;
  SolveSession session(problem, OptionsOf(problem, mode), control);
  if (mode.opener) session.OpenEnginesWith(mode.opener);
  const SolveReport report = session.Run();
  const bool accepted = report.outcome == SolveOutcome::Accepted;
  if (report.model) {
    if (accepted)
      AdoptModel(problem, *report.model);
    else
      StoreModel(problem, *report.model);
    problem.threshold = report.model->threshold;
  }
  problem.modelAccepted = accepted ? 1 : 0;
  return report;
}
