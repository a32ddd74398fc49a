/*
 * Turns a finished analysis report into one ordered JSON object and supplies the words for
 * statuses, relations and troubles that go with it. ExplainJson writes the model, the compatible
 * set, the status of the steps and the consistency in any case, then adds the section of a further
 * step only when StepDone holds for it, so a missing section is explained under "analyses".
 * Positions in the report become names through its snapshot, while units, directions and
 * breakpoints come from the Problem; the two are matched by position and must list the criteria in
 * the same order. Nothing here keeps state between calls.
 */
#include "report/explain_json.h"

#include <cmath>

#include "model/problem.h"
#include "report/json_number.h"

namespace {

using Json = nlohmann::ordered_json;

// Narrowing to float first is what gives the short text: 1.0 / 3 prints as 0.33333334 and not with
// all the digits of a double. A NaN or an infinity becomes null in JsonFloat.
Json Float(double v) { return JsonFloat(static_cast<float>(v)); }

// A figure that may be unknown (NaN): null then.
Json MaybeFloat(double v) { return std::isfinite(v) ? Float(v) : Json(nullptr); }

// Binary megabytes: 1572864 bytes give 1.5. The cast comes before the division, so the fraction is
// kept.
double Megabytes(long long bytes) { return static_cast<double>(bytes) / 1048576.0; }

// The index is used unchecked, so it must be a position in the snapshot. The reference points into
// the report and lives no longer than it does.
const std::string& EntryName(const AnalysisReport& r, int entry) { return r.snapshot.entries[entry].name; }
const std::string& AlternativeName(const AnalysisReport& r, int a) { return r.snapshot.alternatives[a].name; }

// A statement stores only its upper entry and relates it to the one right after: upper 2 means
// entries 2 and 3, so upper + 1 must be a valid entry too.
Json Statement(const AnalysisReport& r, int s) {
  const AnalysisStatement& st = r.snapshot.statements[s];
  return {{"first", EntryName(r, st.upper)}, {"second", EntryName(r, st.upper + 1)},
          {"relation", RelationText(st.relation)}};
}

// The criteria of the snapshot with the model x, as solve --json prints a model.
Json ModelJson(const AnalysisReport& r, const Problem& problem, const std::vector<double>& x) {
  Json criteria = Json::array();
  const auto utilities = UtilitiesOf(r.snapshot, x);
  // Row i of the utilities belongs to problem.criteria[i]. The loop ends at the shorter of the
  // snapshot's criteria and those in use, so neither side is read past its end.
  for (size_t i = 0; i < utilities.size() && static_cast<int>(i) < problem.criteriaInUse; ++i) {
    const Criterion& c = problem.criteria[i];
    Json entry;
    entry["name"] = c.name;
    entry["unit"] = c.unit;
    // Direction 1 is a gain; whatever else is stored there prints as a cost.
    entry["kind"] = c.direction == 1 ? "gain" : "cost";
    Json breaks = Json::array(), u = Json::array();
    // Stopping at the shorter of the two keeps both arrays the same length, so that each
    // breakpoint has its utility. A criterion with 3 increments has 4 utilities, the first of them
    // 0.
    for (int t = 0; t < c.Breaks && t < static_cast<int>(utilities[i].size()); ++t) {
      breaks.push_back(JsonFloat(c.breakpoints.elements[t]));
      u.push_back(Float(utilities[i][t]));
    }
    entry["breakpoints"] = breaks;
    entry["utilities"] = u;
    criteria.push_back(entry);
  }
  return criteria;
}

// A memory refusal's figures beside its reason.
void RefusalFigures(const AnalysisMemory& memory, Json& entry) {
  entry["available_mb"] = Float(Megabytes(memory.available));
  // The same count goes under one of two keys, chosen by rankedFits, so a reader of the JSON has
  // to look for both.
  entry[memory.rankedFits ? "ranked_alternatives_that_fit" : "alternatives_that_fit"] = memory.fits;
}

// The result is an object keyed by step name, so a second outcome for the same step would replace
// the first.
Json AnalysesJson(const AnalysisReport& r) {
  Json out = Json::object();
  for (const AnalysisStepOutcome& o : r.steps) {
    Json step = {{"status", AnalysisStatusText(o.status)}, {"memory_mb", Float(Megabytes(o.memory.needed))}};
    if (o.status != AnalysisStatus::Done) step["reason"] = StepTroubleText(o);
    if (o.status == AnalysisStatus::Refused) RefusalFigures(o.memory, step);
    out[AnalysisStepName(o.step)] = step;
    // The pairwise winning of a sample that was done, a table of its own.
    const AcceptabilityReport& a = r.acceptability;
    // The winning table has a status and a memory need of its own: it can be refused although the
    // sample it would be counted from was done.
    if (o.step == AnalysisStep::Acceptability && o.status == AnalysisStatus::Done && a.winningAsked) {
      Json pairs = {{"status", AnalysisStatusText(a.winningStatus)},
                    {"memory_mb", Float(Megabytes(a.winningMemory.needed))}};
      // WinningTroubleText opens with this same test, so a reason written here is never empty.
      if (!a.HasWinning()) pairs["reason"] = WinningTroubleText(a);
      if (a.winningStatus == AnalysisStatus::Refused) RefusalFigures(a.winningMemory, pairs);
      out["pairwise_winning"] = pairs;
    }
  }
  return out;
}

// The sampling figures are written before the test of the choice, so they appear even when the
// shares were not asked for. An effective size or R-hat that is not finite prints as null.
void AcceptabilityJson(const AnalysisReport& r, Json& out) {
  const AcceptabilityReport& a = r.acceptability;
  const SamplingSummary& s = a.sampling;
  out["sampling"] = {{"space", SampleSpaceText(s.space)},
                     {"chains", s.chains},
                     {"samples", a.samples},
                     {"effective_samples", MaybeFloat(s.effectiveSamples)},
                     {"max_rhat", MaybeFloat(s.maxRhat)},
                     {"dimensions", s.dimensions},
                     {"timed_out", s.timedOut}};
  if (!r.choice.Has(AnalysisStep::Acceptability)) return;
  // Each alternative's shares from the best rank the sample reached to the worst.
  Json shares = Json::array();
  for (int i = 0; i < a.alternatives; ++i) {
    // The shares start at the band's best rank, not at rank 1: shares 0.25 and 0.75 with
    // first_rank 3 mean rank 3 in a quarter of the sample and rank 4 in the rest.
    const RankBand& band = a.ranks[i];
    Json row = Json::array();
    for (double v : band.shares) row.push_back(Float(v));
    shares.push_back({{"alternative", AlternativeName(r, i)}, {"first_rank", band.Best()}, {"shares", row}});
  }
  out["samples"] = a.samples;
  out["rank_acceptability"] = shares;
  if (a.HasWinning()) {
    // Both orders of a pair get a row, so 4 alternatives give 12 rows.
    Json winning = Json::array();
    for (int i = 0; i < a.alternatives; ++i)
      for (int j = 0; j < a.alternatives; ++j)
        if (i != j)
          winning.push_back(
              {{"first", AlternativeName(r, i)}, {"second", AlternativeName(r, j)}, {"share", Float(a.Winning(i, j))}});
    out["pairwise_winning"] = winning;
  }
}

}  // namespace

const char* AnalysisStatusText(AnalysisStatus status) {
  // With no default label a compiler can warn when a new status has no word here; the return below
  // the switch answers for a value without a case.
  switch (status) {
    case AnalysisStatus::Done: return "done";
    case AnalysisStatus::Failed: return "failed";
    case AnalysisStatus::Cancelled: return "cancelled";
    case AnalysisStatus::Refused: return "refused";
  }
  return "";
}

std::string StepTroubleText(const AnalysisStepOutcome& o) {
  switch (o.status) {
    case AnalysisStatus::Done: return "";
    case AnalysisStatus::Refused: return "not run for lack of memory: " + NotEnoughMemoryForAnalysisText(o.memory);
    case AnalysisStatus::Cancelled: return "cancelled";
    // Failure has two causes told apart by outOfMemory; without that flag it is put down to an LP.
    case AnalysisStatus::Failed: return o.outOfMemory ? "it ran out of memory" : "an LP of it could not be solved";
  }
  return "";
}

std::string WinningTroubleText(const AcceptabilityReport& a) {
  // A table that is there needs no excuse, so this comes before the tests of why it might be
  // missing. The refusal is tested next because its text carries the memory figures.
  if (a.HasWinning()) return "";
  if (a.winningStatus == AnalysisStatus::Refused)
    return "not counted for lack of memory: " + NotEnoughMemoryForAnalysisText(a.winningMemory);
  if (a.winningTimedOut) return "not counted: the time limit ended it before every pair was counted";
  return "not counted";
}

const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }

// Sums the increments of each criterion from 0: increments 0.1, 0.2 and 0.3 give utilities 0, 0.1,
// 0.3 and 0.6. A position past the end of x adds 0, so an empty x yields flat zero rows of the
// usual length instead of a read out of bounds.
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

Json ExplainJson(const AnalysisReport& r, const ExplainedModel& model, const Problem& problem) {
  Json out;
  const CompatibleSummary& c = r.compatible;
  out["model"] = {{"found", model.found}, {"accepted", model.accepted}};
  // A negative current error prints as null, and without a found model current_inside is false
  // whatever the summary holds.
  out["compatible"] = {{"threshold", Float(c.threshold)},   {"threshold_source", model.thresholdSource},
                       {"ideal", c.ideal},                  {"anti_ideal", c.antiIdeal},
                       {"margin", Float(c.margin)},         {"best_error", Float(c.bestError)},
                       {"current_error", c.currentError >= 0 ? Float(c.currentError) : Json(nullptr)},
                       {"bound", Float(c.bound)},           {"current_inside", model.found && c.currentInside}};
  out["analyses"] = AnalysesJson(r);
  Json consistency = {{"epsilon", r.consistency.epsilon ? Float(*r.consistency.epsilon) : Json(nullptr)},
                      {"consistent", r.consistency.consistent}};
  // The reason for a missing epsilon is given only if the step was done; otherwise its entry under
  // "analyses" already tells why.
  if (!r.consistency.epsilon && r.StepDone(AnalysisStep::Consistency))
    consistency["reason"] = NoEpsilonReasonText(r.consistency.reason);
  out["consistency"] = consistency;
  if (r.StepDone(AnalysisStep::Disagreements)) {
    Json disagreements = Json::array();
    for (const Disagreement& d : r.disagreements)
      disagreements.push_back({{"first", EntryName(r, d.first)},
                               {"second", EntryName(r, d.second)},
                               {"relation", RelationText(d.relation)},
                               {"kind", DisagreementKindText(d.kind)},
                               {"utility_first", Float(d.utilityFirst)},
                               {"utility_second", Float(d.utilitySecond)},
                               {"gap", Float(d.gap)}});
    out["disagreements"] = disagreements;
  }
  if (r.StepDone(AnalysisStep::Resolutions)) {
    Json resolutions = Json::array();
    // Each set is one way out of the conflict, a list of positions in the snapshot's statements,
    // which Statement spells out by name.
    for (const auto& set : r.resolutions.sets) {
      Json dropped = Json::array();
      for (int s : set) dropped.push_back(Statement(r, s));
      resolutions.push_back(dropped);
    }
    out["resolutions"] = resolutions;
    out["resolutions_proven"] = r.resolutions.proven;
    out["resolutions_lower_bound"] = r.resolutions.lowerBound;
  }
  if (r.StepDone(AnalysisStep::Weights)) {
    Json ranges = Json::array();
    for (const WeightRange& w : r.weights.ranges)
      ranges.push_back(
          {{"criterion", w.name}, {"min", Float(w.min)}, {"max", Float(w.max)}, {"current", Float(w.current)}});
    out["weight_ranges"] = ranges;
    Json average = Json::array();
    // The average is a vector of increments like a model, so it goes through the same summing. The
    // rows follow snapshot.criteria one for one, which makes index i valid for the names below.
    const auto utilities = UtilitiesOf(r.snapshot, r.weights.average);
    for (size_t i = 0; i < utilities.size(); ++i) {
      Json u = Json::array();
      for (double v : utilities[i]) u.push_back(Float(v));
      average.push_back({{"criterion", r.snapshot.criteria[i].name}, {"utilities", u}});
    }
    out["average_model"] = average;
  }
  // The step must be chosen as well as done, the same pair of conditions that guards the shares in
  // AcceptabilityJson.
  if (r.choice.Has(AnalysisStep::Preferences) && r.StepDone(AnalysisStep::Preferences))
    for (bool necessary : {true, false}) {
      // Pairs are ordered, each an array of two names; a tie can put both [A, B] and [B, A] in the
      // list.
      Json pairs = Json::array();
      const PreferenceReport& p = r.preferences;
      for (int a = 0; a < p.alternatives; ++a)
        for (int b = 0; b < p.alternatives; ++b)
          if (a != b && (necessary ? p.Necessary(a, b) : p.Possible(a, b)))
            pairs.push_back({AlternativeName(r, a), AlternativeName(r, b)});
      out[necessary ? "necessary" : "possible"] = pairs;
    }
  if (r.StepDone(AnalysisStep::Ranks)) {
    Json ranks = Json::array();
    for (const ExtremeRank& k : r.ranks.ranks)
      ranks.push_back({{"alternative", AlternativeName(r, k.alternative)}, {"best", k.best}, {"worst", k.worst}});
    out["extreme_ranks"] = ranks;
    out["extreme_ranks_proven"] = r.ranks.proven;
  }
  if (r.StepDone(AnalysisStep::Acceptability)) {
    AcceptabilityJson(r, out);
    // With no suggestions asked for the key is left out; when some were asked for but none found,
    // it holds an empty array.
    if (r.choice.suggestions > 0) {
      Json suggestions = Json::array();
      for (const Suggestion& g : r.suggestions)
        suggestions.push_back({{"alternative", AlternativeName(r, g.alternative)},
                               {"best", g.best},
                               {"worst", g.worst},
                               {"entropy", Float(g.entropy)}});
      out["suggestions"] = suggestions;
    }
  }
  if (r.StepDone(AnalysisStep::Representative)) out["representative"] = ModelJson(r, problem, r.representative.model);
  return out;
}
