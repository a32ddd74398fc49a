#pragma once
// The analyses of a model for a script, as korplus-cli's explain runs them:
// over the models compatible with it, the consistency of the ranking and what
// to give up, the pairs the model breaks, the weight ranges, the necessary and
// possible preference, the extreme ranks, the rank acceptability and a
// representative model. Runs on the calling thread; the analyses report to a
// platform of their own.
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "python/script_messages.h"

class Problem;

// The analyses that may be asked for, in the order they run.
const std::vector<std::string>& AnalysisNames();

struct ScriptExplainOptions {
  std::set<std::string> run;  // the analyses to run (names of AnalysisNames())
  int suggest = 0;            // the unranked alternatives to suggest ranking next
  double margin = kDefaultMargin;
  double discrimination = kDefaultDiscrimination;
  double timeLimit = kDefaultTimeLimit;
  int samples = kDefaultSamples;
  unsigned long long seed = kDefaultSeed;
  EngineKind engine = EngineKind::Auto;  // Auto: the analyses' own choice
  const std::atomic<bool>* cancel = nullptr;
  // The analysis under way and its share done (0 when it begins).
  std::function<void(const std::string& analysis, int done, int total)> progress;
};

// The one run's report, with where its model came from and what it said.
struct Explanation {
  AnalysisReport report;
  std::string thresholdSource;  // how the threshold of the model's LP was found
  bool accepted = true;         // the model was accepted (set by the caller)
  std::vector<ScriptMessage> messages;
  std::string reached;  // the analysis under way when the run ended
  // The analysis was asked for and done.
  bool Shows(AnalysisStep step) const { return report.choice.Has(step) && report.StepDone(step); }
};

enum class ExplainOutcome {
  Done,
  NoModel,     // fewer than two ranked alternatives or no criterion in use
  Failed,      // an LP of the analyses could not be solved
  Cancelled,   // the cancel flag was set
};

// Analyses model, which problem holds (ProblemWithModel), into e (its
// thresholdSource and accepted set by the caller).
ExplainOutcome RunScriptExplain(Problem& problem, const FittedModel& model, const ScriptExplainOptions& options,
                                Explanation& e);

// The words korplus-cli uses for an explanation that did not come about.
const char* ExplainOutcomeText(ExplainOutcome outcome);

