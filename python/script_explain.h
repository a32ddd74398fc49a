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

#include "analysis/acceptability.h"
#include "analysis/analysis_run.h"
#include "analysis/consistency.h"
#include "analysis/disagreements.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/representative.h"
#include "python/script_messages.h"

class Problem;

// The analyses that may be asked for, in the order they run.
const std::vector<std::string>& AnalysisNames();

struct ScriptExplainOptions {
  std::set<std::string> run;  // the analyses to run (names of AnalysisNames())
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

struct Explanation {
  AnalysisProblem snapshot;
  std::set<std::string> run;
  std::string thresholdSource;  // how the threshold of the model's LP was found
  CompatibleSummary compatible;
  ConsistencyReport consistency;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
  ExtremeRankReport ranks;
  AcceptabilityReport acceptability;
  RepresentativeReport representative;
  std::vector<ScriptMessage> messages;
  std::string reached;  // the analysis under way when the run ended
  bool accepted = true;                      // the model was accepted (set by the caller)
  std::vector<AnalysisStepOutcome> steps;    // every analysis that ran, as the run ended it
  bool Runs(const char* name) const { return run.count(name) != 0; }
};

enum class ExplainOutcome {
  Done,
  NoModel,     // fewer than two ranked alternatives or no criterion in use
  Failed,      // an LP of the analyses could not be solved
  Cancelled,   // the cancel flag was set
};

// Analyses model, which problem holds (ProblemWithModel), into e (its run
// and thresholdSource set by the caller).
ExplainOutcome RunScriptExplain(Problem& problem, const FittedModel& model, const ScriptExplainOptions& options,
                                Explanation& e);

// The words korplus-cli uses for an explanation that did not come about.
const char* ExplainOutcomeText(ExplainOutcome outcome);

// The criteria's utilities at their breakpoints for the increments x.
std::vector<std::vector<double>> UtilitiesOf(const AnalysisProblem& p, const std::vector<double>& x);
