#pragma once
// One run of the analyses of a model, as the command line's explain and the
// Analysis window both take it: the steps chosen, each stating its memory
// before it starts (and refused when it would not fit), their progress and
// the stop polled through the control, and one report value at the end, the
// snapshot they ranged over included, so that whoever shows it needs nothing
// else.
#include <functional>
#include <string>
#include <vector>

#include "analysis/acceptability.h"
#include "analysis/analysis_control.h"
#include "analysis/analysis_memory.h"
#include "analysis/analysis_problem.h"
#include "analysis/compatible_models.h"
#include "analysis/consistency.h"
#include "analysis/disagreements.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/representative.h"

// The steps, in the order they run. Consistency always runs.
enum class AnalysisStep {
  Consistency,
  Disagreements,
  Resolutions,
  Weights,
  Preferences,
  Ranks,
  Acceptability,
  Representative,
};
inline constexpr int kAnalysisSteps = 8;

// "consistency", "disagreements", "resolutions", "weights", "preferences",
// "ranks", "acceptability", "representative": the names the command line's
// --only takes.
const char* AnalysisStepName(AnalysisStep step);
// The step of that name; false when there is none.
bool AnalysisStepNamed(const std::string& name, AnalysisStep& step);

struct AnalysisChoice {
  std::vector<AnalysisStep> steps;  // besides the consistency, which always runs
  int suggestions = 0;              // alternatives to suggest ranking next (the sample runs for them)

  static AnalysisChoice All();
  bool Has(AnalysisStep step) const;
};

// How one step of the run ended.
struct AnalysisStepOutcome {
  AnalysisStep step = AnalysisStep::Consistency;
  AnalysisStatus status = AnalysisStatus::Failed;
  AnalysisMemory memory;     // as stated before it started
  bool outOfMemory = false;  // it started and then ran out of memory all the same
};

struct AnalysisReport {
  AnalysisProblem snapshot;       // what the analyses ranged over, with every name
  AnalysisControl settings;       // the margin, discrimination, time limit, samples and seed they took (no callbacks)
  AnalysisChoice choice;
  CompatibleSummary compatible;
  bool compatibleKnown = false;   // the compatible set's LPs were solved
  ConsistencyReport consistency;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
  ExtremeRankReport ranks;
  AcceptabilityReport acceptability;
  std::vector<Suggestion> suggestions;
  RepresentativeReport representative;
  std::vector<AnalysisStepOutcome> steps;  // every step that ran, in order
  bool cancelled = false;

  // The outcome of a step, or null when it did not run.
  const AnalysisStepOutcome* Outcome(AnalysisStep step) const;
  bool Ran(AnalysisStep step) const { return Outcome(step) != nullptr; }
  bool StepDone(AnalysisStep step) const;
  // Every step that ran ended done.
  bool AllDone() const;
};

// Where the run is: the step, the part of it done, and its memory.
struct AnalysisProgress {
  AnalysisStep step = AnalysisStep::Consistency;
  int done = 0;
  int total = 0;
  AnalysisMemory memory;
  // The share of the whole run done, in [0, 1].
  double fraction = 0;
};

class AnalysisRun {
 public:
  // control's cancel flag, threads, engine and figures are taken; its progress callback is not.
  AnalysisRun(AnalysisProblem snapshot, AnalysisChoice choice, const AnalysisControl& control);

  // The steps that will run, in order.
  const std::vector<AnalysisStep>& Steps() const { return steps_; }
  // Runs them on the calling thread (each may share its work among others).
  // progress is called from the analysing threads, one call at a time.
  AnalysisReport Run(const std::function<void(const AnalysisProgress&)>& progress = {});

 private:
  AnalysisProblem snapshot_;
  AnalysisChoice choice_;
  AnalysisControl control_;
  std::vector<AnalysisStep> steps_;
};
