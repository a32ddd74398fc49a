#include "python/script_explain.h"

#include "model/problem.h"
#include "port/platform.h"

namespace {

bool Finished(AnalysisStatus status) { return status == AnalysisStatus::Done; }

}  // namespace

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

std::vector<std::vector<double>> UtilitiesOf(const AnalysisProblem& p, const std::vector<double>& x) {
  std::vector<std::vector<double>> out;
  for (const auto& c : p.criteria) {
    std::vector<double> u{0.0};
    for (int t = 0; t < c.increments; ++t)
      u.push_back(u.back() + (c.firstIncrement + t < static_cast<int>(x.size()) ? x[c.firstIncrement + t] : 0.0));
    out.push_back(u);
  }
  return out;
}

ExplainOutcome RunScriptExplain(Problem& problem, const FittedModel& model, const ScriptExplainOptions& options,
                                Explanation& e) {
  if (!TakeAnalysisProblem(problem, model, e.snapshot)) return ExplainOutcome::NoModel;
  ScriptPlatform platform;
  bool ok = true;
  {
    kor::ThreadPlatform scope(platform);
    AnalysisControl control;
    control.margin = options.margin;
    control.discrimination = options.discrimination;
    control.timeLimit = options.timeLimit;
    control.samples = options.samples;
    control.seed = options.seed;
    control.cancel = options.cancel;
    // The analyses keep to the library engine unless the script names one.
    if (options.engine != EngineKind::Auto) control.engine = options.engine;
    std::string stage;
    control.progress = [&](int done, int total) {
      if (options.progress) options.progress(stage, done, total);
    };
    const auto begin = [&](const char* name) {
      stage = e.reached = name;
      if (options.progress) options.progress(stage, 0, 1);
    };
    e.reached = "compatible models";
    CompatibleModels compatible(e.snapshot, control);
    ok = compatible.Open();
    e.compatible = compatible.Summary();
    e.consistency = CheckConsistency(e.snapshot, control);
    ok = ok && Finished(e.consistency.status);
    if (e.Runs("disagreements")) e.disagreements = FindDisagreements(e.snapshot);
    if (ok && e.Runs("resolutions") && !e.consistency.consistent) {
      begin("resolutions");
      e.resolutions = ResolveInconsistency(e.snapshot, control);
      ok = Finished(e.resolutions.status);
    }
    if (ok && e.Runs("weights")) {
      begin("weights");
      e.weights = FindWeightRanges(e.snapshot, control);
      ok = Finished(e.weights.status);
    }
    // The extreme ranks lean on the preferences: they settle most pairs.
    if (ok && (e.Runs("preferences") || e.Runs("ranks"))) {
      begin("preferences");
      e.preferences = FindPreferences(e.snapshot, control);
      ok = Finished(e.preferences.status);
    }
    if (ok && e.Runs("ranks")) {
      begin("ranks");
      e.ranks = FindExtremeRanks(e.snapshot, control, &e.preferences);
      ok = Finished(e.ranks.status);
    }
    if (ok && e.Runs("acceptability")) {
      begin("acceptability");
      e.acceptability = SampleAcceptability(e.snapshot, control);
      ok = Finished(e.acceptability.status);
    }
    if (ok && e.Runs("representative")) {
      begin("representative");
      e.representative = FindRepresentative(e.snapshot, control);
      ok = Finished(e.representative.status);
    }
  }
  e.messages = std::move(platform.messages);
  if (options.cancel && options.cancel->load()) return ExplainOutcome::Cancelled;
  return ok ? ExplainOutcome::Done : ExplainOutcome::Failed;
}
