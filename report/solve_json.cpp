/*
 * Renders the report of a solve as one ordered JSON object: the rows of its passes and postopt
 * steps, the outcome, the figures of the chosen model, then the model's criteria and the final
 * ranking. SolveJson puts it together from the smaller writers. A figure the run did not produce
 * is null and a run without a model gets empty arrays, so the top-level keys are the same for each
 * run.
 */
#include "report/solve_json.h"

#include "model/problem.h"
#include "report/json_number.h"
#include "solver/lp_engine.h"

using Json = nlohmann::ordered_json;

namespace {

Json OptionalFloat(bool has, float v) { return has ? JsonFloat(v) : Json(nullptr); }

// Both lists share one row type: the threshold field prints as "threshold" for a pass and as
// "tolerance" for a postopt row. Only for a pass does a negative value mean that there is none.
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
  // The engine and the LP objective are read only for a solved row; otherwise both are null.
  entry["engine"] = row.solved ? Json(EngineName(row.engine)) : Json(nullptr);
  // In full, to be compared with what another solver finds for the LP written by --write-lp.
  entry["lp_objective"] = row.solved ? Json(row.lpObjective) : Json(nullptr);
  return entry;
}

}  // namespace

const char* SolveOutcomeText(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::Accepted: return "accepted";
    case SolveOutcome::Rejected: return "rejected";
    case SolveOutcome::Stopped: return "stopped";
    // Failed leaves the switch and shares the final return with a value that has no case.
    case SolveOutcome::Failed: break;
  }
  return "failed";
}

Json ModelCriteriaJson(const FittedModel& model, const Problem& problem) {
  Json criteria = Json::array();
  for (const FittedFunction& f : model.functions) {
    // A function whose position is not in the problem is skipped, so the array can be shorter than
    // model.functions.
    if (f.criterion < 0 || f.criterion >= problem.criterionCount) continue;
    const Criterion& c = problem.criteria[f.criterion];
    Json entry;
    entry["name"] = c.name;
    entry["unit"] = c.unit;
    entry["kind"] = c.direction == 1 ? "gain" : "cost";
    Json breaks = Json::array(), utilities = Json::array();
    for (float b : f.breakpoints) breaks.push_back(JsonFloat(b));
    for (float u : f.utilities) utilities.push_back(JsonFloat(u));
    entry["breakpoints"] = breaks;
    entry["utilities"] = utilities;
    criteria.push_back(entry);
  }
  return criteria;
}

Json FinalRankingJson(const std::vector<FinalRankingLine>& lines) {
  Json ranking = Json::array();
  for (const FinalRankingLine& line : lines)
    ranking.push_back(
        {{"rank", line.rank}, {"name", line.name}, {"utility", JsonFloat(line.utility)}, {"reference", line.reference}});
  return ranking;
}

Json SolveJson(const std::string& mode, const SolveReport& report, Json messages, Problem& problem) {
  Json out;
  out["mode"] = mode;
  Json passes = Json::array(), postopt = Json::array();
  for (const auto& row : report.passes) passes.push_back(StepJson(row, true));
  for (const auto& row : report.postopt) postopt.push_back(StepJson(row, false));
  out["passes"] = passes;
  out["postopt"] = postopt;
  out["messages"] = std::move(messages);
  out["accepted"] = report.outcome == SolveOutcome::Accepted;
  out["outcome"] = SolveOutcomeText(report.outcome);
  out["kendall"] = OptionalFloat(report.chosen, report.kendall);
  // The threshold needs both flags: a chosen model may come without one, while kendall and error
  // depend on the choice alone.
  out["threshold"] = OptionalFloat(report.chosen && report.hasThreshold, report.threshold);
  out["error"] = OptionalFloat(report.chosen, report.error);
  Json engines = Json::array();
  for (EngineKind kind : report.engines) engines.push_back(EngineName(kind));
  out["engines"] = engines;
  out["criteria"] = report.model ? ModelCriteriaJson(*report.model, problem) : Json::array();
  // The criteria come from the report's model but the ranking is computed from problem, so problem
  // must already hold that same model or the two sections would disagree.
  out["ranking"] = report.model ? FinalRankingJson(ComputeFinalRanking(problem)) : Json::array();
  return out;
}
