#pragma once
// One solve for a script, as korplus-cli's solve runs it: the main window's
// check of the problem, then the progress dialog's Solve button, on a copy of
// the problem that keeps the model found. Every question of the run is
// answered Yes (the model offered is accepted); the messages come back with
// the report. Runs on the calling thread and reports to a platform of its own.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "python/script_messages.h"
#include "solver/solve_control.h"
#include "solver/solve_options.h"
#include "solver/solve_report.h"

class Problem;

// The options of a solve as a script gives them.
struct ScriptSolveOptions {
  std::optional<float> threshold;  // a threshold of the user's (0 < threshold <= 1)
  bool concave = false;
  bool ideal = false;
  bool antiIdeal = false;
  bool rankingIntensities = false;         // with the intensities the ranking holds
  std::optional<std::vector<float>> intensities;  // with these intensities, one per class from the best
  EngineKind engine = EngineKind::Auto;
  double timeLimit = 0;  // seconds; 0 for none
  int jobs = 0;          // LPs solved at once: 0 one per core, 1 one after the other
};

// Puts the options into problem (a copy of the script's, whose ranking says
// whether it holds intensities: hasIntensities) and gives the solve options
// for it; the reason when the options are refused.
std::optional<std::string> PrepareSolve(Problem& problem, bool hasIntensities, const ScriptSolveOptions& script,
                                        SolveOptions& options);

// How the caller watches and stops the run: its progress and the stop flag
// (a stop is a confirmed stop request).
struct ScriptSolveWatch {
  SolveProgressCallbacks progress;
  const std::atomic<bool>* stop = nullptr;
};

struct ScriptSolveRun {
  std::string mode;        // "auto", "threshold" or "intensities"
  bool checked = false;    // the problem passed the check before the solve
  bool timedOut = false;   // the time limit stopped it
  SolveReport report;
  std::unique_ptr<Problem> problem;  // the prepared problem, holding the model found
  std::vector<ScriptMessage> messages;
};

// Solves the prepared problem (taken over by the run).
ScriptSolveRun RunScriptSolve(std::unique_ptr<Problem> problem, const SolveOptions& options, double timeLimit,
                              const ScriptSolveWatch& watch);
