#pragma once
// The solve run: what the progress dialog's Solve button does, for the desktop
// program and korplus-cli alike.
#include "model/problem.h"
#include "port/platform.h"

struct SolveRunOptions {
  bool userThreshold = false;
  float threshold = 0.0f;
};

// The progress dialog's Solve button: runs the mode the options choose and returns FuncOK.
int SolveRun(MAIN& problem, kor::Owner mainWindow, kor::Owner progressBar, const SolveRunOptions& options);
