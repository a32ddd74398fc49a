#include "python/script_json.h"

#include "model/final_ranking.h"
#include "model/problem.h"

namespace {

Json OptionalFloat(bool has, float v) { return has ? JsonFloat(v) : Json(nullptr); }

const char* KindOf(const Criterion& c) { return c.direction == 1 ? "gain" : "cost"; }

Json StepJson(const SolveStepReport& row, bool pass) {
  Json entry;
  if (pass) {
    entry["pass"] = row.number;
    entry["threshold"] = row.threshold < 0 ? Json(nullptr) : JsonFloat(row.threshold);
  } else {
    entry["tolerance"] = JsonFloat(row.threshold);
  }
  entry["kendall"] = OptionalFloat(row.hasKendall, row.kendall);
  entry["iterations"] = row.iterations;
  entry["objective"] = OptionalFloat(row.hasObjective, row.objective);
  entry["engine"] = row.solved ? Json(EngineName(row.engine)) : Json(nullptr);
  entry["lp_objective"] = row.solved ? Json(row.lpObjective) : Json(nullptr);
  return entry;
}

const char* OutcomeName(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::Accepted: return "accepted";
    case SolveOutcome::Rejected: return "rejected";
    case SolveOutcome::Stopped: return "stopped";
    case SolveOutcome::Failed: break;
  }
  return "failed";
}

}  // namespace

Json MessagesJson(const std::vector<ScriptMessage>& messages) {
  Json out = Json::array();
  for (const ScriptMessage& m : messages) {
    Json entry;
    entry["caption"] = m.caption;
    entry["text"] = m.text;
    entry["answer"] = m.answer < 0 ? Json(nullptr) : Json(m.answer == 1 ? "yes" : "no");
    out.push_back(entry);
  }
  return out;
}

Json ModelJson(const FittedModel& model, const Problem& problem) {
  Json criteria = Json::array();
  for (const FittedFunction& f : model.functions) {
    if (f.criterion < 0 || f.criterion >= problem.criterionCount) continue;
    const Criterion& c = problem.criteria[f.criterion];
    Json entry;
    entry["name"] = c.name;
    entry["unit"] = c.unit;
    entry["kind"] = KindOf(c);
    Json breaks = Json::array(), utilities = Json::array();
    for (float b : f.breakpoints) breaks.push_back(JsonFloat(b));
    for (float u : f.utilities) utilities.push_back(JsonFloat(u));
    entry["breakpoints"] = breaks;
    entry["utilities"] = utilities;
    criteria.push_back(entry);
  }
  return criteria;
}

Json FinalRankingJson(Problem& problem) {
  Json ranking = Json::array();
  for (const FinalRankingLine& line : ComputeFinalRanking(problem))
    ranking.push_back(
        {{"rank", line.rank}, {"name", line.name}, {"utility", JsonFloat(line.utility)}, {"reference", line.reference}});
  return ranking;
}

Json SolveJson(const std::string& mode, const SolveReport& report, const std::vector<ScriptMessage>& messages,
               Problem& problem) {
  Json out;
  out["mode"] = mode;
  Json passes = Json::array(), postopt = Json::array();
  for (const auto& row : report.passes) passes.push_back(StepJson(row, true));
  for (const auto& row : report.postopt) postopt.push_back(StepJson(row, false));
  out["passes"] = passes;
  out["postopt"] = postopt;
  out["messages"] = MessagesJson(messages);
  out["accepted"] = report.outcome == SolveOutcome::Accepted;
  out["outcome"] = OutcomeName(report.outcome);
  out["kendall"] = OptionalFloat(report.chosen, report.kendall);
  out["threshold"] = OptionalFloat(report.chosen && report.hasThreshold, report.threshold);
  out["error"] = OptionalFloat(report.chosen, report.error);
  Json engines = Json::array();
  for (EngineKind kind : report.engines) engines.push_back(EngineName(kind));
  out["engines"] = engines;
  out["criteria"] = report.model ? ModelJson(*report.model, problem) : Json::array();
  out["ranking"] = report.model ? FinalRankingJson(problem) : Json::array();
  return out;
}

Json ExplainJson(const Explanation& e, const Problem& problem) {
  return ExplainJson(e.report, ExplainedModel{e.thresholdSource, true, e.accepted}, problem);
}
