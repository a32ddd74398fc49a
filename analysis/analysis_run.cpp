/*
 * Takes a snapshot and a choice of analyses, runs them one after another and gathers everything in
 * a single report. The constructor turns the choice into an ordered list, adding steps that others
 * lean on, and Run walks that list, passing earlier results to later steps. One table supplies the
 * running order, the names, the kind used for the memory estimate and the progress weights. A
 * refused or failed step does not end the run, while a cancelled one does. The report's queries
 * read only the recorded outcomes, so a step never reached has none.
 */
#include "analysis/analysis_run.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace {

struct StepName {
  AnalysisStep step;
  const char* name;
  AnalysisKind kind;
  double weight;  // its share of the progress bar, roughly its share of the time
};

// Rows must stay in the order of the enum, because Named indexes by its value, and the constructor
// walks them to set the running order. The weights need not add up to 100, since Run divides by
// the sum over the steps it takes.
constexpr StepName kStepNames[kAnalysisSteps] = {
    {AnalysisStep::Consistency, "consistency", AnalysisKind::Consistency, 1},
    {AnalysisStep::Disagreements, "disagreements", AnalysisKind::Disagreements, 1},
    {AnalysisStep::Resolutions, "resolutions", AnalysisKind::Resolutions, 15},
    {AnalysisStep::Weights, "weights", AnalysisKind::Weights, 5},
    {AnalysisStep::Preferences, "preferences", AnalysisKind::Preferences, 25},
    {AnalysisStep::Ranks, "ranks", AnalysisKind::Ranks, 20},
    {AnalysisStep::Acceptability, "acceptability", AnalysisKind::Acceptability, 30},
    {AnalysisStep::Representative, "representative", AnalysisKind::Representative, 3},
};

const StepName& Named(AnalysisStep step) { return kStepNames[static_cast<int>(step)]; }

}  // namespace

const char* AnalysisStepName(AnalysisStep step) { return Named(step).name; }

bool AnalysisStepNamed(const std::string& name, AnalysisStep& step) {
  for (const StepName& s : kStepNames)
    if (name == s.name) {
      step = s.step;
      return true;
    }
  return false;
}

AnalysisChoice AnalysisChoice::All() {
  AnalysisChoice c;
  for (const StepName& s : kStepNames)
    if (s.step != AnalysisStep::Consistency) c.steps.push_back(s.step);
  return c;
}

// Answers true for the consistency even when the list is empty, which is how the constructor comes
// to include it in every run.
bool AnalysisChoice::Has(AnalysisStep step) const {
  return step == AnalysisStep::Consistency || std::find(steps.begin(), steps.end(), step) != steps.end();
}

// The pointer leads into the report's own list, so it holds only while that list is neither
// changed nor destroyed.
const AnalysisStepOutcome* AnalysisReport::Outcome(AnalysisStep step) const {
  for (const AnalysisStepOutcome& o : steps)
    if (o.step == step) return &o;
  return nullptr;
}

bool AnalysisReport::StepDone(AnalysisStep step) const {
  const AnalysisStepOutcome* o = Outcome(step);
  return o && o->status == AnalysisStatus::Done;
}

// A refused step makes this false just as a failed one does; a report without outcomes gives true
// unless it was cancelled.
bool AnalysisReport::AllDone() const {
  return !cancelled && std::all_of(steps.begin(), steps.end(),
                                   [](const AnalysisStepOutcome& o) { return o.status == AnalysisStatus::Done; });
}

AnalysisRun::AnalysisRun(AnalysisProblem snapshot, AnalysisChoice choice, const AnalysisControl& control)
    : snapshot_(std::move(snapshot)), choice_(std::move(choice)), control_(control) {
  control_.progress = nullptr;
  // The extreme ranks lean on the preferences, which settle most of their
  // pairs; the suggestions on the sample.
  for (const StepName& s : kStepNames) {
    bool run = choice_.Has(s.step);
    // Choosing ranks alone therefore runs consistency, preferences and ranks.
    if (s.step == AnalysisStep::Preferences) run = run || choice_.Has(AnalysisStep::Ranks);
    if (s.step == AnalysisStep::Acceptability) run = run || choice_.suggestions > 0;
    // Pushed in table order and once per row, so the order of the caller's list and any duplicates
    // in it have no effect.
    if (run) steps_.push_back(s.step);
  }
}

AnalysisReport AnalysisRun::Run(const std::function<void(const AnalysisProgress&)>& progress) {
  AnalysisReport report;
  report.snapshot = snapshot_;
  report.settings = control_;
  // The report may outlive the caller's cancel flag, so it keeps no link to it.
  report.settings.cancel = nullptr;
  report.choice = choice_;
  const AnalysisProblem& p = report.snapshot;

  double total = 0, before = 0;
  for (AnalysisStep step : steps_) total += Named(step).weight;
  std::mutex progressLock;
  AnalysisProgress where;
  auto tell = [&](int done, int of) {
    if (!progress) return;
    // Held through the callback as well, so calls from several threads never overlap; a slow
    // callback holds up the threads that report.
    std::lock_guard<std::mutex> lock(progressLock);
    where.done = done;
    where.total = of;
    // With consistency and weights chosen the total is 6; at 5 of 20 in the weights, before is 1
    // and part 0.25, giving (1 + 0.25 * 5) / 6 = 0.375.
    const double part = of > 0 ? std::clamp(static_cast<double>(done) / of, 0.0, 1.0) : 0.0;
    where.fraction = total > 0 ? (before + part * Named(where.step).weight) / total : 1.0;
    progress(where);
  };

  {
    // Opened only for its summary and closed before the steps begin. If it fails, compatibleKnown
    // stays false and the steps still run.
    CompatibleModels set(p, control_);
    report.compatibleKnown = set.Open();
    report.compatible = set.Summary();
  }
  for (AnalysisStep step : steps_) {
    if (control_.Cancelled()) {
      report.cancelled = true;
      break;
    }
    AnalysisStepOutcome outcome;
    outcome.step = step;
    outcome.memory = EstimateAnalysisMemory(Named(step).kind, p, control_);
    where.step = step;
    where.memory = outcome.memory;
    tell(0, 1);
    AnalysisControl control = control_;
    control.progress = [&tell](int done, int of) { tell(done, of); };
    if (!outcome.memory.Fits()) {
      outcome.status = AnalysisStatus::Refused;
    } else {
      try {
        switch (step) {
          case AnalysisStep::Consistency:
            report.consistency = CheckConsistency(p, control);
            outcome.status = report.consistency.status;
            break;
          case AnalysisStep::Disagreements:
            report.disagreements = FindDisagreements(p);
            outcome.status = AnalysisStatus::Done;
            break;
          case AnalysisStep::Resolutions:
            // A consistent ranking has nothing to give up.
            if (report.StepDone(AnalysisStep::Consistency) && report.consistency.consistent) {
              report.resolutions = ResolutionReport{};
              report.resolutions.status = AnalysisStatus::Done;
            } else {
              // Also reached when the consistency check was refused or failed, as it then settles
              // nothing.
              report.resolutions = ResolveInconsistency(p, control);
            }
            outcome.status = report.resolutions.status;
            break;
          case AnalysisStep::Weights:
            report.weights = FindWeightRanges(p, control);
            outcome.status = report.weights.status;
            break;
          case AnalysisStep::Preferences:
            report.preferences = FindPreferences(p, control);
            outcome.status = report.preferences.status;
            break;
          case AnalysisStep::Ranks:
            report.ranks = FindExtremeRanks(p, control, &report.preferences);
            outcome.status = report.ranks.status;
            break;
          case AnalysisStep::Acceptability:
            // The last argument tells a sample that was asked for from one taken only for the
            // suggestions.
            report.acceptability = SampleAcceptability(p, control, choice_.Has(AnalysisStep::Acceptability));
            outcome.status = report.acceptability.status;
            // Suggestions need a finished sample, but make do without the extreme ranks, which are
            // passed only when that step ended done.
            if (outcome.status == AnalysisStatus::Done && choice_.suggestions > 0)
              report.suggestions = SuggestNextToRank(p, report.acceptability,
                                                     report.StepDone(AnalysisStep::Ranks) ? &report.ranks : nullptr,
                                                     choice_.suggestions);
            break;
          case AnalysisStep::Representative:
            report.representative = FindRepresentative(p, control);
            outcome.status = report.representative.status;
            break;
        }
      } catch (const std::bad_alloc&) {
        // Caught per step, so one that passed its estimate and still ran out is recorded and the
        // next one gets its turn.
        outcome.status = AnalysisStatus::Failed;
        outcome.outOfMemory = true;
      }
    }
    // The interrupted step is still recorded below before the loop ends.
    if (outcome.status == AnalysisStatus::Cancelled) report.cancelled = true;
    report.steps.push_back(outcome);
    tell(1, 1);
    // Advanced only after the closing tell, which would otherwise count this step's weight twice.
    before += Named(step).weight;
    if (report.cancelled) break;
  }
  return report;
}
