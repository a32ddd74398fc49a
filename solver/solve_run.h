#pragma once
// The solve run: what the progress dialog's Solve button does, for the desktop
// program and korplus-cli alike.
#include <functional>
#include <string>

#include "model/problem.h"
#include "port/platform.h"
#include "solver/solve_report.h"

struct SolveRunOptions {
  bool userThreshold = false;
  float threshold = 0.0f;
  // When set, sees every LP of the run before it is solved, named pass1 …
  // pass4, postopt1 … postopt3 after the row it belongs to.
  LpWatcher lpWatcher;
  // The bytes the run may take; below 0, what the machine has free when the run starts.
  long long memoryAvailable = -1;
};

// The progress dialog's Solve button: runs the mode the options choose, sets
// modelAccepted and reports what the run found.
SolveReport SolveRun(Problem& problem, kor::Owner mainWindow, kor::Owner progressBar, const SolveRunOptions& options);
