#pragma once
// What a solve run found, as a value: the outcome, the chosen function's
// figures, the fitted model and one row per LP as the progress dialog showed it.
#include <optional>
#include <vector>

#include "solver/fitted_model.h"
#include "solver/lp_engine.h"

// The numbers follow the program's results: 1 accepted, 0 not, -1 stopped by the user.
enum class SolveOutcome {
  Accepted = 1,  // the run's model was accepted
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
  bool hasFunction = false;  // an LP of the run was solved and its function taken
  bool chosen = false;       // the mode chose its function: the three figures below are its own
  float kendall = 0;
  float error = 0;           // the chosen function's sum of errors
  bool hasThreshold = false;
  float threshold = 0;
  std::vector<SolveStepReport> passes;
  std::vector<SolveStepReport> postopt;
  std::vector<EngineKind> engines;  // every engine whose solution was taken, in the order first used
  // The function the run ended with (when hasFunction), accepted or not; the
  // caller adopts an accepted one into its problem.
  std::optional<FittedModel> model;
};
