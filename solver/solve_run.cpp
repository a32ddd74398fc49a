#include "solver/solve_run.h"

#include "solver/solve_driver.h"

using kor::CurrentPlatform;

int SolveRun(MAIN& problem, kor::Owner mainWindow, kor::Owner progressBar, const SolveRunOptions& options) {
  CurrentPlatform().SetSolveCaption(progressBar, "Solving the problem!");
  problem.FuncOK = 0;

  int a = 0;
  float K = 0.0f;
  float E = 0.0f;
  if (problem.USESCALE) {
    a = problem.ScaleSolve(E, K, mainWindow, progressBar);
  } else if (options.userThreshold) {
    a = problem.UserSolve(options.threshold, K, mainWindow, progressBar);
  } else {
    a = problem.GlobalSOLVE(mainWindow, progressBar);
  }

  CurrentPlatform().SetSolveCaption(progressBar, "");
  if (problem.BeepAfterAll) CurrentPlatform().Beep(-1);

  if (problem.USESCALE)
    a = IntensityVerdict(a, K, E, progressBar);
  else if (options.userThreshold)
    a = UserThresholdVerdict(a, K, progressBar);

  problem.FuncOK = (a != 0 && a != -1) ? 1 : 0;
  CurrentPlatform().SetSolveButtonText(progressBar, "&Done");
  return problem.FuncOK;
}
