#pragma once
// One solve of a problem: the progress dialog's Solve button, for the desktop
// program and korplus-cli alike. The session works on its own copy of the
// problem, owns the LP, the tableau, the column layout, the extreme
// alternatives and the run's recorder, and hands back what it found as a
// report carrying the fitted model; the caller stores an accepted model in
// the problem (AdoptModel).
#include <memory>

#include "model/problem.h"
#include "solver/lp_runner.h"
#include "solver/solve_control.h"
#include "solver/solve_options.h"
#include "solver/solve_report.h"

class WorkingProblem;

// The check before a solve, run once by the caller before it opens a session:
// brings the criteria in use forward and tells through control why a problem
// cannot be solved ("Too small number of alternatives ", "Too small number of
// activated criteria"). Whether it can.
bool CheckSolvable(Problem& problem, const SolveControl& control = {});

class SolveSession {
 public:
  SolveSession(const Problem& problem, const SolveOptions& options, SolveControl control = {});
  ~SolveSession();
  SolveSession(const SolveSession&) = delete;
  SolveSession& operator=(const SolveSession&) = delete;

  // Runs the mode the options choose, asks the acceptance question of the
  // mode through the control, and reports. Run once per session, on a
  // problem that passed CheckSolvable (one that did not ends Failed, silently).
  SolveReport Run();
  // Opens the engines' sessions with opener (the tests wrap the engines' sessions).
  void OpenEnginesWith(LpRunner::Opener opener);

 private:
  std::unique_ptr<WorkingProblem> work_;
  SolveControl control_;
  SolveOptions options_;
};
