#pragma once
// Where a solve session keeps its report while the modes run.
#include "solver/lp_engine.h"
#include "solver/solve_control.h"
#include "solver/solve_report.h"

class SolveRecorder {
 public:
  void Attach(SolveReport* report, LpWatcher watcher);
  void Detach() { Attach(nullptr, {}); }

  // A new row, the move to the post-optimality rows, the coefficient shown in
  // the current row with its LP's objective.
  void Step(float threshold);
  void Post() { postopt_ = true; }
  void Kendall(float kendall, float objective);
  // The current row's LP: solved or not, by which engine, with the iterations shown.
  void Solved(bool solved, EngineKind engine, int iterations, double objective);
  void FunctionTaken();
  void Chose(float kendall, float error, bool hasThreshold, float threshold);
  void Stopped() { stopped_ = true; }
  void Failed() { failed_ = true; }

  bool WasStopped() const { return stopped_; }
  bool HasFailed() const { return failed_; }
  // Shows the current row's LP to the run's watcher: pass1 … pass4, postopt1 … postopt3.
  void Watch(const LpData& lp) const;

 private:
  SolveStepReport* Current();

  SolveReport* report_ = nullptr;
  LpWatcher watcher_;
  bool postopt_ = false;
  bool stopped_ = false;
  bool failed_ = false;
};
