// korplus-cli explain: over the models compatible with the one at hand, whether
// the reference ranking can be reproduced and what to give up when not, which
// statements the model breaks, how far the weights may move, what holds for
// all or some of the models, the ranks each alternative can take and how
// often, and a representative model.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/acceptability.h"
#include "analysis/consistency.h"
#include "analysis/disagreements.h"
#include "analysis/extreme_ranks.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "analysis/representative.h"
#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/solve_arguments.h"
#include "files/xmcda_file.h"
#include "model/problem.h"

namespace {

using Json = nlohmann::ordered_json;

// The analyses --only may name, in the order they run.
const std::vector<std::string> kAnalysisNames = {"disagreements", "resolutions", "weights", "preferences",
                                                 "ranks", "acceptability", "representative"};

struct ExplainArguments : SolveOptionArguments {
  std::string functionFile;
  double margin = kDefaultMargin;
  double discrimination = kDefaultDiscrimination;
  double timeLimit = kDefaultTimeLimit;
  int samples = kDefaultSamples;
  unsigned long long seed = kDefaultSeed;
  std::vector<std::string> only;
};

struct Explanation {
  AnalysisProblem snapshot;
  std::set<std::string> run;
  std::string thresholdSource;
  CompatibleSummary compatible;
  ConsistencyReport consistency;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
  ExtremeRankReport ranks;
  AcceptabilityReport acceptability;
  RepresentativeReport representative;
  bool Runs(const char* name) const { return run.count(name) != 0; }
};

const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }

const std::string& EntryName(const Explanation& e, int entry) { return e.snapshot.entries[entry].name; }
const std::string& AlternativeName(const Explanation& e, int a) { return e.snapshot.alternatives[a].name; }

bool Done(AnalysisStatus status) { return status == AnalysisStatus::Done; }

// The analyses, which report through their control alone. They keep to the
// library engine unless the command line names one.
bool Analyse(Explanation& e, const ExplainArguments& args) {
  bool ok = true;
  AnalysisControl control;
  control.margin = args.margin;
  control.discrimination = args.discrimination;
  control.timeLimit = args.timeLimit;
  control.samples = args.samples;
  control.seed = args.seed;
  if (args.engine != EngineKind::Auto) control.engine = args.engine;
  CompatibleModels compatible(e.snapshot, control);
  ok = compatible.Open();
  e.compatible = compatible.Summary();
  e.consistency = CheckConsistency(e.snapshot, control);
  ok = ok && Done(e.consistency.status);
  if (e.Runs("disagreements")) e.disagreements = FindDisagreements(e.snapshot);
  if (ok && e.Runs("resolutions") && !e.consistency.consistent) {
    e.resolutions = ResolveInconsistency(e.snapshot, control);
    ok = Done(e.resolutions.status);
  }
  if (ok && e.Runs("weights")) {
    e.weights = FindWeightRanges(e.snapshot, control);
    ok = Done(e.weights.status);
  }
  // The extreme ranks lean on the preferences: they settle most pairs.
  if (ok && (e.Runs("preferences") || e.Runs("ranks"))) {
    e.preferences = FindPreferences(e.snapshot, control);
    ok = Done(e.preferences.status);
  }
  if (ok && e.Runs("ranks")) {
    e.ranks = FindExtremeRanks(e.snapshot, control, &e.preferences);
    ok = Done(e.ranks.status);
  }
  if (ok && e.Runs("acceptability")) {
    e.acceptability = SampleAcceptability(e.snapshot, control);
    ok = Done(e.acceptability.status);
  }
  if (ok && e.Runs("representative")) {
    e.representative = FindRepresentative(e.snapshot, control);
    ok = Done(e.representative.status);
  }
  return ok;
}

// The criteria's utilities at their breakpoints for the increments x.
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

template <class Visit>
void ForEachPair(const PreferenceReport& r, bool necessary, Visit visit) {
  for (int a = 0; a < r.alternatives; ++a)
    for (int b = 0; b < r.alternatives; ++b)
      if (a != b && (necessary ? r.Necessary(a, b) : r.Possible(a, b))) visit(a, b);
}

std::string Extremes(const CompatibleSummary& c) {
  if (c.ideal && c.antiIdeal) return ", with the ideal and the anti-ideal";
  if (c.ideal) return ", with the ideal";
  if (c.antiIdeal) return ", with the anti-ideal";
  return "";
}

// What a pairwise table holds beyond this many alternatives is left to --json.
constexpr int kPrintedMatrixLimit = 30;

void PrintHuman(const Explanation& e) {
  const CompatibleSummary& c = e.compatible;
  std::printf("Compatible models: sum of errors at threshold %.6f (%s%s) at most %.6f: best %.6f, margin %.6f\n",
              c.threshold, e.thresholdSource.c_str(), Extremes(c).c_str(), c.bound, c.bestError, c.margin);
  std::printf("  the current model's sum of errors %.6f: %s\n", c.currentError,
              c.currentIncluded() ? "among them" : "not among them");
  if (e.consistency.consistent)
    std::printf("Consistency: every statement can be reproduced, with gaps up to %.3f\n", e.consistency.epsilon);
  else
    std::printf("Consistency: the ranking is inconsistent: no model keeps every statement, gaps at most %.3f\n",
                std::max(0.0, e.consistency.epsilon));
  if (e.Runs("disagreements")) {
    std::printf("Disagreements: %zu\n", e.disagreements.size());
    for (const Disagreement& d : e.disagreements)
      std::printf("  %s %s %s    U %.3f and %.3f    gap %.3f    %s\n", EntryName(e, d.first).c_str(),
                  RelationText(d.relation), EntryName(e, d.second).c_str(), d.utilityFirst, d.utilitySecond, d.gap,
                  DisagreementKindText(d.kind));
  }
  if (e.Runs("resolutions")) {
    std::printf("Resolutions: %zu%s\n", e.resolutions.sets.size(),
                e.resolutions.proven ? "" : " (the time ran out: the last may not be a smallest set)");
    for (size_t k = 0; k < e.resolutions.sets.size(); ++k) {
      std::printf("  %zu. drop", k + 1);
      const char* separator = " ";
      for (int s : e.resolutions.sets[k]) {
        const AnalysisStatement& st = e.snapshot.statements[s];
        std::printf("%s%s %s %s", separator, EntryName(e, st.upper).c_str(), RelationText(st.relation),
                    EntryName(e, st.upper + 1).c_str());
        separator = "; ";
      }
      std::printf("\n");
    }
  }
  if (e.Runs("weights")) {
    std::printf("Weight ranges (sum of errors at most %.6f: optimum %.6f, margin %.6f):\n", e.weights.bound,
                e.weights.optimum, c.margin);
    const auto average = UtilitiesOf(e.snapshot, e.weights.average);
    for (size_t i = 0; i < e.weights.ranges.size(); ++i) {
      const WeightRange& r = e.weights.ranges[i];
      std::printf("  %-24s min %.3f  max %.3f  current %.3f  average %.3f\n", r.name.c_str(), r.min, r.max,
                  r.current, average[i].back());
    }
  }
  if (e.Runs("preferences"))
    for (bool necessary : {true, false}) {
      std::printf("%s preference (at least as good as):\n", necessary ? "Necessary" : "Possible");
      ForEachPair(e.preferences, necessary, [&](int a, int b) {
        std::printf("  %s >= %s\n", AlternativeName(e, a).c_str(), AlternativeName(e, b).c_str());
      });
    }
  if (e.Runs("ranks")) {
    std::printf("Extreme ranks%s:\n", e.ranks.proven ? "" : " (the time ran out: some may reach further)");
    for (const ExtremeRank& r : e.ranks.ranks)
      std::printf("  %-24s best %d  worst %d\n", AlternativeName(e, r.alternative).c_str(), r.best, r.worst);
  }
  if (e.Runs("acceptability")) {
    const AcceptabilityReport& a = e.acceptability;
    std::printf("Rank acceptability (%d sampled models; shares of rank 1, 2, ...):\n", a.samples);
    for (int i = 0; i < a.alternatives; ++i) {
      std::printf("  %-24s", AlternativeName(e, i).c_str());
      for (int r = 0; r < a.alternatives; ++r) std::printf(" %.3f", a.RankShare(i, r));
      std::printf("\n");
    }
    std::printf("Pairwise winning (share of the models placing the first before the second):\n");
    if (a.alternatives > kPrintedMatrixLimit)
      std::printf("  %d alternatives: see --json\n", a.alternatives);
    else
      for (int i = 0; i < a.alternatives; ++i)
        for (int j = 0; j < a.alternatives; ++j)
          if (i != j)
            std::printf("  %s before %s    %.3f\n", AlternativeName(e, i).c_str(), AlternativeName(e, j).c_str(),
                        a.Winning(i, j));
  }
  if (e.Runs("representative")) {
    std::printf("Representative model (least gap of the strict statements %.6f):\n", e.representative.leastGap);
    const auto utilities = UtilitiesOf(e.snapshot, e.representative.model);
    for (size_t i = 0; i < utilities.size(); ++i) {
      std::printf("  %-24s", e.snapshot.criteria[i].name.c_str());
      for (double u : utilities[i]) std::printf(" %.3f", u);
      std::printf("\n");
    }
  }
}

Json Float(double v) { return JsonFloat(static_cast<float>(v)); }

Json Statement(const Explanation& e, int s) {
  const AnalysisStatement& st = e.snapshot.statements[s];
  return {{"first", EntryName(e, st.upper)}, {"second", EntryName(e, st.upper + 1)},
          {"relation", RelationText(st.relation)}};
}

// The criteria of the snapshot with the model x, as solve --json prints a model.
Json ModelJson(const Explanation& e, const Problem& problem, const std::vector<double>& x) {
  Json criteria = Json::array();
  const auto utilities = UtilitiesOf(e.snapshot, x);
  for (size_t i = 0; i < utilities.size() && static_cast<int>(i) < problem.criteriaInUse; ++i) {
    const Criterion& c = problem.criteria[i];
    Json entry;
    entry["name"] = c.CritName;
    entry["unit"] = c.CritUnit;
    entry["kind"] = c.CrKind == 1 ? "gain" : "cost";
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

void PrintJson(const Explanation& e, const Problem& problem) {
  Json out;
  const CompatibleSummary& c = e.compatible;
  out["compatible"] = {{"threshold", Float(c.threshold)},   {"threshold_source", e.thresholdSource},
                       {"ideal", c.ideal},                  {"anti_ideal", c.antiIdeal},
                       {"margin", Float(c.margin)},         {"best_error", Float(c.bestError)},
                       {"current_error", Float(c.currentError)}, {"bound", Float(c.bound)}};
  out["consistency"] = {{"epsilon", Float(e.consistency.epsilon)}, {"consistent", e.consistency.consistent}};
  if (e.Runs("disagreements")) {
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
  if (e.Runs("resolutions")) {
    Json resolutions = Json::array();
    for (const auto& set : e.resolutions.sets) {
      Json dropped = Json::array();
      for (int s : set) dropped.push_back(Statement(e, s));
      resolutions.push_back(dropped);
    }
    out["resolutions"] = resolutions;
    out["resolutions_proven"] = e.resolutions.proven;
  }
  if (e.Runs("weights")) {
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
  if (e.Runs("preferences"))
    for (bool necessary : {true, false}) {
      Json pairs = Json::array();
      ForEachPair(e.preferences, necessary,
                  [&](int a, int b) { pairs.push_back({AlternativeName(e, a), AlternativeName(e, b)}); });
      out[necessary ? "necessary" : "possible"] = pairs;
    }
  if (e.Runs("ranks")) {
    Json ranks = Json::array();
    for (const ExtremeRank& r : e.ranks.ranks)
      ranks.push_back({{"alternative", AlternativeName(e, r.alternative)}, {"best", r.best}, {"worst", r.worst}});
    out["extreme_ranks"] = ranks;
    out["extreme_ranks_proven"] = e.ranks.proven;
  }
  if (e.Runs("acceptability")) {
    const AcceptabilityReport& a = e.acceptability;
    Json shares = Json::array(), winning = Json::array();
    for (int i = 0; i < a.alternatives; ++i) {
      Json row = Json::array();
      for (int r = 0; r < a.alternatives; ++r) row.push_back(Float(a.RankShare(i, r)));
      shares.push_back({{"alternative", AlternativeName(e, i)}, {"shares", row}});
      for (int j = 0; j < a.alternatives; ++j)
        if (i != j)
          winning.push_back({{"first", AlternativeName(e, i)}, {"second", AlternativeName(e, j)}, {"share", Float(a.Winning(i, j))}});
    }
    out["samples"] = a.samples;
    out["rank_acceptability"] = shares;
    out["pairwise_winning"] = winning;
  }
  if (e.Runs("representative")) out["representative"] = ModelJson(e, problem, e.representative.model);
  std::printf("%s\n", out.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
}

// The model to explain: the function file's, fitted as the solve options of
// the command line say; else the model an XMCDA problem brought, at the
// threshold it was fitted at when the file keeps it; else the one a solve run
// finds (stored in the problem).
int TakeModel(Problem& problem, const ExplainArguments& args, CliPlatform& platform, const XmcdaFound& found,
              FittedModel& model, std::string& source) {
  if (args.functionFile.empty() && found.model) {
    if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
    // A threshold given replaces the LP the file keeps, extreme entries included.
    XmcdaFound kept = found;
    if (args.threshold) kept.fit.reset();
    model = ImportedModel(problem, kept, OptionsOf(args, problem));
    source = args.threshold ? "given" : found.fit ? "fitted" : "the automatic search's first";
    return kExitOk;
  }
  if (!args.functionFile.empty()) {
    if (!LoadFunctionIntoProblem(problem, args.functionFile)) return kExitFailed;
    if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
    model = ModelOfProblem(problem, OptionsOf(args, problem), ModelStatus::Loaded);
    source = args.threshold ? "given" : "the automatic search's first";
    return kExitOk;
  }
  if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
  const RunResult run = RunSolve(problem, args, platform);
  if (!run.report.model) {
    std::fprintf(stderr, "korplus-cli explain: no model was found to explain\n");
    return kExitFailed;
  }
  model = *run.report.model;
  source = args.threshold ? "given" : "fitted";
  return kExitOk;
}

// --only's names, each checked; every analysis when none is named.
bool ChooseAnalyses(const std::vector<std::string>& only, std::set<std::string>& run) {
  if (only.empty()) {
    run.insert(kAnalysisNames.begin(), kAnalysisNames.end());
    return true;
  }
  for (const std::string& name : only) {
    if (std::find(kAnalysisNames.begin(), kAnalysisNames.end(), name) == kAnalysisNames.end()) {
      std::fprintf(stderr, "korplus-cli explain: --only: no analysis is called '%s'\n", name.c_str());
      return false;
    }
    run.insert(name);
  }
  return true;
}

int Explain(const ExplainArguments& args, CliPlatform& platform) {
  Explanation e;
  if (!ChooseAnalyses(args.only, e.run)) return kExitUsage;
  SetAnswers(platform, args, true);
  Problem problem;
  XmcdaFound found;
  if (const int exit = LoadProblemFile(problem, args, platform, &found); exit != kExitOk) return exit;
  FittedModel model;
  if (const int exit = TakeModel(problem, args, platform, found, model, e.thresholdSource); exit != kExitOk) return exit;
  if (model.options.mode == ThresholdMode::Intensities) e.thresholdSource = "intensities, else " + e.thresholdSource;
  if (!TakeAnalysisProblem(problem, model, e.snapshot)) {
    std::fprintf(stderr, "korplus-cli explain: fewer than two ranked alternatives or no criterion in use\n");
    return kExitFailed;
  }
  if (!Analyse(e, args)) {
    std::fprintf(stderr, "korplus-cli explain: an LP of the analyses could not be solved\n");
    return kExitFailed;
  }
  if (e.Runs("resolutions") && !e.resolutions.proven)
    std::fprintf(stderr, "korplus-cli explain: the search for statements to give up ran out of time; "
                         "the last set shown may not be a smallest one\n");
  if (args.json)
    PrintJson(e, problem);
  else
    PrintHuman(e);
  return kExitOk;
}

}  // namespace

void AddExplainCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand(
      "explain",
      "Explain a model over the models compatible with it: consistency and what to give up, broken statements, "
      "weight ranges, necessary and possible preference, extreme ranks, rank acceptability, a representative model");
  auto args = std::make_shared<ExplainArguments>();
  AddSolveOptions(command, *args);
  command->add_option("--function", args->functionFile, "explain the model of this function file instead of solving "
                      "(an XMCDA problem that holds its functions is explained without solving, at the "
                      "threshold it was fitted at)");
  command->add_option("--margin", args->margin, "how far the compatible models' sum of errors may exceed the best one")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command->add_option("--discrimination", args->discrimination,
                      "a ranking no model reproduces with gaps above this is inconsistent")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command->add_option("--time-limit", args->timeLimit,
                      "seconds the search for statements to give up may take; the extreme ranks, ten times as long")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  command->add_option("--samples", args->samples, "how many compatible models to sample for the acceptability")
      ->check(CLI::Range(1, 10000000))
      ->capture_default_str();
  command->add_option("--seed", args->seed, "the seed of the sample: the same seed gives the same sample")
      ->capture_default_str();
  command->add_option("--only", args->only,
                      "run only these analyses: disagreements, resolutions, weights, preferences, ranks, "
                      "acceptability, representative")
      ->delimiter(',');
  command->callback([args, &result, &platform] { result.exitCode = Explain(*args, platform); });
}
