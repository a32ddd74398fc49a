/*
 * Turns a script's options into a solve and runs it on the calling thread. PrepareSolve comes
 * first: it refuses options that contradict each other or the ranking, then fills the SolveOptions
 * and sets the problem's intensity flags. RunScriptSolve takes over that problem, checks it,
 * solves it only when the check passes, puts the model found into it and hands it back with the
 * report and the messages.
 */
#include "python/script_solve.h"

#include "model/problem.h"
#include "port/messages.h"
#include "python/script_problem.h"
#include "solver/solve_session.h"

std::optional<std::string> PrepareSolve(Problem& problem, bool hasIntensities, const ScriptSolveOptions& script,
                                        SolveOptions& options) {
  // Cleared before the checks, so a refused call also leaves the problem without an accepted
  // model.
  problem.useIntensities = 0;
  problem.modelAccepted = 0;
  if (problem.ranking.entryCount < 2)
    return std::string("a reference ranking of at least two alternatives is needed: set problem.ranking or read one");
  if (script.threshold && (script.rankingIntensities || script.intensities))
    return std::string("a threshold and intensities exclude each other");
  // Written as a negated range so that NaN is refused too, since both comparisons are false for
  // it; 0 is refused and 1 is accepted.
  if (script.threshold && !(*script.threshold > 0.0f && *script.threshold <= 1.0f))
    return std::string("threshold: the threshold must lie in (0, 1]");
  if (script.rankingIntensities && !hasIntensities)
    return std::string("intensities: the ranking holds no preference intensities");
  if (script.intensities)
    if (auto fault = SetClassIntensities(problem, *script.intensities)) return "intensities: " + *fault;
  options = SolveOptions{};
  options.concave = script.concave;
  options.ideal = script.ideal;
  options.antiIdeal = script.antiIdeal;
  options.engine = script.engine;
  options.jobs = script.jobs;
  if (script.rankingIntensities || script.intensities) {
    problem.ranking.intensitiesOn = 1;
    problem.useIntensities = 1;
    options.mode = ThresholdMode::Intensities;
  } else if (script.threshold) {
    options.mode = ThresholdMode::UserThreshold;
    options.threshold = *script.threshold;
  }
  return std::nullopt;
}

ScriptSolveRun RunScriptSolve(std::unique_ptr<Problem> problem, const SolveOptions& options, double timeLimit,
                              const ScriptSolveWatch& watch) {
  ScriptSolveRun run;
  run.mode = options.mode == ThresholdMode::Intensities     ? "intensities"
             : options.mode == ThresholdMode::UserThreshold ? "threshold"
                                                            : "auto";
  // Declared outside the block because the message callback refers to it and its messages are
  // moved out after the scope has ended.
  ScriptPlatform platform;
  {
    kor::ThreadPlatform scope(platform);
    SolveControl control;
    control.message = [&platform](kor::MessageKind kind, const std::string& text) {
      return platform.Message(kind, nullptr, text);
    };
    control.progress = watch.progress;
    control.stop = watch.stop;
    if (timeLimit > 0.0)
      control.deadline = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeLimit));
    run.checked = CheckSolvable(*problem, control) != 0;
    if (run.checked) {
      run.report = SolveSession(*problem, options, control).Run();
      // A stopped run counts as timed out only when the deadline has passed and the caller's flag
      // is not set; with both, the caller's stop wins.
      run.timedOut = run.report.outcome == SolveOutcome::Stopped && control.deadline &&
                     std::chrono::steady_clock::now() >= *control.deadline &&
                     !(watch.stop && watch.stop->load());
      if (run.report.model) {
        if (run.report.outcome == SolveOutcome::Accepted)
          AdoptModel(*problem, *run.report.model);
        else
          StoreModel(*problem, *run.report.model);
      }
      problem->MarkUsableAlternatives();
    }
  }
  run.messages = std::move(platform.messages);
  run.problem = std::move(problem);
  return run;
}
