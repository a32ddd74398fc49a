#pragma once
// What a solve run found, as a value: the outcome, the chosen function's
// figures and one row per LP as the progress dialog showed it.
#include <functional>
#include <string>
#include <vector>

#include "solver/lp_engine.h"

// The numbers follow the program's results: 1 accepted, 0 not, -1 stopped by the user.
enum class SolveOutcome {
  Accepted = 1,  // the function in the criteria is an accepted model
  Rejected = 0,  // a function was found but not accepted
  Stopped = -1,  // the user stopped the run
  Failed = -2,   // no function: an LP could not be built or solved
};

// One pass of the threshold search, or one post-optimality LP.
struct SolveStepReport {
  int number = 0;          // 1-based within its list
  float threshold = 0;     // the threshold or tolerance the row was opened with; negative for none
  bool solved = false;     // its LP was solved and the solution checked
  bool hasKendall = false; // the row's coefficient was shown
  float kendall = 0;
  bool hasObjective = false;
  float objective = 0;     // the LP's objective when its coefficient was shown
  double lpObjective = 0;  // the optimum of the row's LP, unrounded, when solved
  int iterations = 0;      // as the progress display counted them; 0 when it showed none
  EngineKind engine = EngineKind::Auto;  // the engine whose solution was taken; Auto when none
};

struct SolveReport {
  SolveOutcome outcome = SolveOutcome::Failed;
  bool hasFunction = false;  // the criteria hold a function solved in this run
  bool chosen = false;       // the mode chose its function: the three figures below are its own
  float kendall = 0;
  float error = 0;           // the chosen function's sum of errors
  bool hasThreshold = false;
  float threshold = 0;
  std::vector<SolveStepReport> passes;
  std::vector<SolveStepReport> postopt;
  std::vector<EngineKind> engines;  // every engine whose solution was taken, in the order first used
};

// Sees an LP of a run before it is solved, with its name (pass1, postopt2, …).
using LpWatcher = std::function<void(const std::string& name, const LpData& lp)>;

// Where a solve run keeps its report while the modes run; the problem holds
// one, attached to a report only for the length of a run.
class SolveRecorder {
 public:
  void Attach(SolveReport* report, LpWatcher watcher);
  void Detach() { Attach(nullptr, {}); }

  // A new row (NextStep), the move to the post-optimality rows (PrepPost), the
  // coefficient shown in the current row (DispKendall) with its LP's objective.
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
