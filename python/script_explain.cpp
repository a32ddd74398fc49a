#include "python/script_explain.h"

#include "analysis/analysis_run.h"
#include "model/problem.h"

const std::vector<std::string>& AnalysisNames() {
  static const std::vector<std::string> names = {"disagreements", "resolutions", "weights", "preferences",
                                                 "ranks", "acceptability", "representative"};
  return names;
}

const char* ExplainOutcomeText(ExplainOutcome outcome) {
  switch (outcome) {
    case ExplainOutcome::NoModel: return "fewer than two ranked alternatives or no criterion in use";
    case ExplainOutcome::Failed: return "an LP of the analyses could not be solved";
    case ExplainOutcome::Cancelled: return "the analyses were stopped";
    case ExplainOutcome::Done: break;
  }
  return "";
}

ExplainOutcome RunScriptExplain(Problem& problem, const FittedModel& model, const ScriptExplainOptions& options,
                                Explanation& e) {
  AnalysisProblem snapshot;
  if (!TakeAnalysisProblem(problem, model, snapshot)) return ExplainOutcome::NoModel;
  AnalysisControl control;
  control.margin = options.margin;
  control.discrimination = options.discrimination;
  control.timeLimit = options.timeLimit;
  control.samples = options.samples;
  control.seed = options.seed;
  control.cancel = options.cancel;
  // The analyses keep to the library engine unless the script names one.
  if (options.engine != EngineKind::Auto) control.engine = options.engine;
  AnalysisChoice choice;
  for (const std::string& name : options.run) {
    AnalysisStep step;
    if (AnalysisStepNamed(name, step)) choice.steps.push_back(step);
  }
  choice.suggestions = options.suggest;
  // Without an accepted model, whether the ranking can hold at all and what
  // to give up is what matters, as explain has it.
  if (!e.accepted && !choice.Has(AnalysisStep::Resolutions)) choice.steps.push_back(AnalysisStep::Resolutions);
  e.reached = "compatible models";
  // The one run of the analyses, as explain and the Analysis window take it.
  e.report = AnalysisRun(std::move(snapshot), choice, control).Run([&](const AnalysisProgress& where) {
    e.reached = AnalysisStepName(where.step);
    if (options.progress) options.progress(e.reached, where.done, where.total);
  });
  const AnalysisReport& report = e.report;
  if (report.cancelled || (options.cancel && options.cancel->load())) return ExplainOutcome::Cancelled;
  return report.compatibleKnown && report.AllDone() ? ExplainOutcome::Done : ExplainOutcome::Failed;
}
