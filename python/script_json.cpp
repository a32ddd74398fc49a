#include "python/script_json.h"

#include <cmath>
#include <cstdlib>

#include "files/number_text.h"
#include "model/final_ranking.h"
#include "model/problem.h"

namespace {

Json OptionalFloat(bool has, float v) { return has ? JsonFloat(v) : Json(nullptr); }
Json Float(double v) { return JsonFloat(static_cast<float>(v)); }

const char* KindOf(const Criterion& c) { return c.CrKind == 1 ? "gain" : "cost"; }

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

const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }

const std::string& EntryName(const Explanation& e, int entry) { return e.snapshot.entries[entry].name; }
const std::string& AlternativeName(const Explanation& e, int a) { return e.snapshot.alternatives[a].name; }

Json Statement(const Explanation& e, int s) {
  const AnalysisStatement& st = e.snapshot.statements[s];
  return {{"first", EntryName(e, st.upper)}, {"second", EntryName(e, st.upper + 1)},
          {"relation", RelationText(st.relation)}};
}

template <class Visit>
void ForEachPair(const PreferenceReport& r, bool necessary, Visit visit) {
  for (int a = 0; a < r.alternatives; ++a)
    for (int b = 0; b < r.alternatives; ++b)
      if (a != b && (necessary ? r.Necessary(a, b) : r.Possible(a, b))) visit(a, b);
}

// The criteria of the snapshot with the increments x, as a model is printed.
Json IncrementsModelJson(const Explanation& e, const Problem& problem, const std::vector<double>& x) {
  Json criteria = Json::array();
  const auto utilities = UtilitiesOf(e.snapshot, x);
  for (size_t i = 0; i < utilities.size() && static_cast<int>(i) < problem.criteriaInUse; ++i) {
    const Criterion& c = problem.criteria[i];
    Json entry;
    entry["name"] = c.CritName;
    entry["unit"] = c.CritUnit;
    entry["kind"] = KindOf(c);
    Json breaks = Json::array(), u = Json::array();
    for (int t = 0; t < c.Breaks && t < static_cast<int>(utilities[i].size()); ++t) {
      breaks.push_back(JsonFloat(c.breakpoints.Row[t]));
      u.push_back(Float(utilities[i][t]));
    }
    entry["breakpoints"] = breaks;
    entry["utilities"] = u;
    criteria.push_back(entry);
  }
  return criteria;
}

}  // namespace

Json JsonFloat(float value) {
  if (!std::isfinite(value)) return nullptr;
  return std::strtod(FloatText(value).c_str(), nullptr);
}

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
    entry["name"] = c.CritName;
    entry["unit"] = c.CritUnit;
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

namespace {

// How an analysis that ran ended, as explain --json says it.
const char* StatusText(AnalysisStatus status) {
  switch (status) {
    case AnalysisStatus::Done: return "done";
    case AnalysisStatus::Failed: return "failed";
    case AnalysisStatus::Cancelled: return "cancelled";
    case AnalysisStatus::Refused: return "refused";
  }
  return "";
}

std::string StepTrouble(const AnalysisStepOutcome& o) {
  switch (o.status) {
    case AnalysisStatus::Done: return "";
    case AnalysisStatus::Refused: return "not run for lack of memory: " + NotEnoughMemoryForAnalysisText(o.memory);
    case AnalysisStatus::Cancelled: return "cancelled";
    case AnalysisStatus::Failed: return o.outOfMemory ? "it ran out of memory" : "an LP of it could not be solved";
  }
  return "";
}

bool StepDone(const Explanation& e, AnalysisStep step) {
  for (const AnalysisStepOutcome& o : e.steps)
    if (o.step == step) return o.status == AnalysisStatus::Done;
  return false;
}

}  // namespace

Json ExplainJson(const Explanation& e, const Problem& problem) {
  Json out;
  const CompatibleSummary& c = e.compatible;
  out["model"] = {{"found", true}, {"accepted", e.accepted}};
  out["compatible"] = {{"threshold", Float(c.threshold)},       {"threshold_source", e.thresholdSource},
                       {"ideal", c.ideal},                      {"anti_ideal", c.antiIdeal},
                       {"margin", Float(c.margin)},             {"best_error", Float(c.bestError)},
                       {"current_error", c.currentError >= 0 ? Float(c.currentError) : Json(nullptr)},
                       {"bound", Float(c.bound)},               {"current_inside", c.currentInside}};
  Json analyses = Json::object();
  for (const AnalysisStepOutcome& o : e.steps) {
    Json step = {{"status", StatusText(o.status)}, {"memory_mb", Float(o.memory.needed / 1048576.0)}};
    if (o.status != AnalysisStatus::Done) step["reason"] = StepTrouble(o);
    if (o.status == AnalysisStatus::Refused) {
      step["available_mb"] = Float(o.memory.available / 1048576.0);
      step[o.memory.rankedFits ? "ranked_alternatives_that_fit" : "alternatives_that_fit"] = o.memory.fits;
    }
    analyses[AnalysisStepName(o.step)] = step;
  }
  out["analyses"] = analyses;
  Json consistency = {{"epsilon", e.consistency.epsilon ? Float(*e.consistency.epsilon) : Json(nullptr)},
                      {"consistent", e.consistency.consistent}};
  if (!e.consistency.epsilon && StepDone(e, AnalysisStep::Consistency))
    consistency["reason"] = NoEpsilonReasonText(e.consistency.reason);
  out["consistency"] = consistency;
  if (StepDone(e, AnalysisStep::Disagreements)) {
    Json disagreements = Json::array();
    for (const Disagreement& d : e.disagreements)
      disagreements.push_back({{"first", EntryName(e, d.first)},
                               {"second", EntryName(e, d.second)},
                               {"relation", RelationText(d.relation)},
                               {"kind", DisagreementKindText(d.kind)},
                               {"utility_first", Float(d.utilityFirst)},
                               {"utility_second", Float(d.utilitySecond)},
                               {"gap", Float(d.gap)}});
    out["disagreements"] = disagreements;
  }
  if (StepDone(e, AnalysisStep::Resolutions)) {
    Json resolutions = Json::array();
    for (const auto& set : e.resolutions.sets) {
      Json dropped = Json::array();
      for (int s : set) dropped.push_back(Statement(e, s));
      resolutions.push_back(dropped);
    }
    out["resolutions"] = resolutions;
    out["resolutions_proven"] = e.resolutions.proven;
    out["resolutions_lower_bound"] = e.resolutions.lowerBound;
  }
  if (StepDone(e, AnalysisStep::Weights)) {
    Json ranges = Json::array();
    for (const WeightRange& r : e.weights.ranges)
      ranges.push_back(
          {{"criterion", r.name}, {"min", Float(r.min)}, {"max", Float(r.max)}, {"current", Float(r.current)}});
    out["weight_ranges"] = ranges;
    Json average = Json::array();
    const auto utilities = UtilitiesOf(e.snapshot, e.weights.average);
    for (size_t i = 0; i < utilities.size(); ++i) {
      Json u = Json::array();
      for (double v : utilities[i]) u.push_back(Float(v));
      average.push_back({{"criterion", e.snapshot.criteria[i].name}, {"utilities", u}});
    }
    out["average_model"] = average;
  }
  if (e.Runs("preferences") && StepDone(e, AnalysisStep::Preferences))
    for (bool necessary : {true, false}) {
      Json pairs = Json::array();
      ForEachPair(e.preferences, necessary,
                  [&](int a, int b) { pairs.push_back({AlternativeName(e, a), AlternativeName(e, b)}); });
      out[necessary ? "necessary" : "possible"] = pairs;
    }
  if (StepDone(e, AnalysisStep::Ranks)) {
    Json ranks = Json::array();
    for (const ExtremeRank& r : e.ranks.ranks)
      ranks.push_back({{"alternative", AlternativeName(e, r.alternative)}, {"best", r.best}, {"worst", r.worst}});
    out["extreme_ranks"] = ranks;
    out["extreme_ranks_proven"] = e.ranks.proven;
  }
  if (StepDone(e, AnalysisStep::Acceptability)) {
    const AcceptabilityReport& a = e.acceptability;
    const SamplingSummary& sampling = a.sampling;
    auto maybe = [](double v) { return std::isfinite(v) ? Float(v) : Json(nullptr); };
    out["sampling"] = {{"space", SampleSpaceText(sampling.space)},
                       {"chains", sampling.chains},
                       {"samples", a.samples},
                       {"effective_samples", maybe(sampling.effectiveSamples)},
                       {"max_rhat", maybe(sampling.maxRhat)},
                       {"dimensions", sampling.dimensions},
                       {"timed_out", sampling.timedOut}};
    if (e.Runs("acceptability")) {
      Json shares = Json::array(), winning = Json::array();
      for (int i = 0; i < a.alternatives; ++i) {
        Json row = Json::array();
        for (int r = 0; r < a.alternatives; ++r) row.push_back(Float(a.RankShare(i, r)));
        shares.push_back({{"alternative", AlternativeName(e, i)}, {"shares", row}});
        for (int j = 0; j < a.alternatives; ++j)
          if (i != j)
            winning.push_back(
                {{"first", AlternativeName(e, i)}, {"second", AlternativeName(e, j)}, {"share", Float(a.Winning(i, j))}});
      }
      out["samples"] = a.samples;
      out["rank_acceptability"] = shares;
      out["pairwise_winning"] = winning;
    }
  }
  if (StepDone(e, AnalysisStep::Representative)) out["representative"] = IncrementsModelJson(e, problem, e.representative.model);
  return out;
}
