// korplus-cli explain: which reference statements the model breaks, what to
// give up to fit the rest exactly, how far the weights may move among the
// models that fit as well, and what holds for all or some of them.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/disagreements.h"
#include "analysis/fitting_models.h"
#include "analysis/inconsistency.h"
#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/solve_arguments.h"
#include "model/problem.h"
#include "port/platform.h"

namespace {

using Json = nlohmann::ordered_json;

struct ExplainArguments : SolveOptionArguments {
  std::string functionFile;
  double margin = kDefaultMargin;
};

struct Explanation {
  AnalysisProblem snapshot;
  std::vector<Disagreement> disagreements;
  ResolutionReport resolutions;
  WeightReport weights;
  PreferenceReport preferences;
};

const char* RelationText(Relation r) { return r == Relation::Preferred ? ">" : "="; }

const std::string& EntryName(const Explanation& e, int entry) { return e.snapshot.entries[entry].name; }

// The analyses, each reporting to a platform of its own so that their LPs add
// nothing to the solve's progress rows; what they say is passed on afterwards.
// The analyses keep to the library engine unless the command line names one.
bool Analyse(Explanation& e, double margin, EngineKind engine) {
  kor::CollectingPlatform collector;
  {
    kor::ThreadPlatform scope(collector);
    AnalysisControl control;
    control.margin = margin;
    if (engine != EngineKind::Auto) control.engine = engine;
    e.disagreements = FindDisagreements(e.snapshot);
    e.resolutions = ResolveInconsistency(e.snapshot, control);
    e.weights = FindWeightRanges(e.snapshot, control);
    e.preferences = FindPreferences(e.snapshot, control);
  }
  for (const auto& m : collector.collected) kor::CurrentPlatform().Message(m.kind, nullptr, m.text);
  return e.resolutions.status == AnalysisStatus::Done && e.weights.status == AnalysisStatus::Done &&
         e.preferences.status == AnalysisStatus::Done;
}

// The criteria's utilities at their breakpoints for the increments x.
std::vector<std::vector<double>> UtilitiesOf(const AnalysisProblem& p, const std::vector<double>& x) {
  std::vector<std::vector<double>> out;
  for (const auto& c : p.criteria) {
    std::vector<double> u{0.0};
    for (int t = 0; t < c.increments; ++t) u.push_back(u.back() + x[c.firstIncrement + t]);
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

void PrintHuman(const Explanation& e, double margin) {
  std::printf("Disagreements: %zu\n", e.disagreements.size());
  for (const Disagreement& d : e.disagreements)
    std::printf("  %s %s %s    U %.3f and %.3f    gap %.3f\n", EntryName(e, d.first).c_str(), RelationText(d.relation),
                EntryName(e, d.second).c_str(), d.utilityFirst, d.utilitySecond, d.gap);
  std::printf("Resolutions: %zu\n", e.resolutions.sets.size());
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
  std::printf("Weight ranges (sum of errors at most %.6f: optimum %.6f, margin %.6f):\n", e.weights.bound,
              e.weights.optimum, margin);
  const auto average = UtilitiesOf(e.snapshot, e.weights.average);
  for (size_t i = 0; i < e.weights.ranges.size(); ++i) {
    const WeightRange& r = e.weights.ranges[i];
    std::printf("  %-24s min %.3f  max %.3f  current %.3f  average %.3f\n", r.name.c_str(), r.min, r.max, r.current,
                average[i].back());
  }
  const auto& names = e.snapshot.alternatives;
  for (bool necessary : {true, false}) {
    std::printf("%s preference (at least as good as):\n", necessary ? "Necessary" : "Possible");
    ForEachPair(e.preferences, necessary, [&](int a, int b) {
      std::printf("  %s >= %s\n", names[a].name.c_str(), names[b].name.c_str());
    });
  }
}

Json Float(double v) { return JsonFloat(static_cast<float>(v)); }

Json Statement(const Explanation& e, int s) {
  const AnalysisStatement& st = e.snapshot.statements[s];
  return {{"first", EntryName(e, st.upper)}, {"second", EntryName(e, st.upper + 1)},
          {"relation", RelationText(st.relation)}};
}

void PrintJson(const Explanation& e) {
  Json out;
  Json disagreements = Json::array();
  for (const Disagreement& d : e.disagreements)
    disagreements.push_back({{"first", EntryName(e, d.first)},
                             {"second", EntryName(e, d.second)},
                             {"relation", RelationText(d.relation)},
                             {"utility_first", Float(d.utilityFirst)},
                             {"utility_second", Float(d.utilitySecond)},
                             {"gap", Float(d.gap)}});
  out["disagreements"] = disagreements;
  Json resolutions = Json::array();
  for (const auto& set : e.resolutions.sets) {
    Json dropped = Json::array();
    for (int s : set) dropped.push_back(Statement(e, s));
    resolutions.push_back(dropped);
  }
  out["resolutions"] = resolutions;
  Json ranges = Json::array();
  for (const WeightRange& r : e.weights.ranges)
    ranges.push_back({{"criterion", r.name}, {"min", Float(r.min)}, {"max", Float(r.max)}, {"current", Float(r.current)}});
  out["weight_ranges"] = ranges;
  Json average = Json::array();
  const auto utilities = UtilitiesOf(e.snapshot, e.weights.average);
  for (size_t i = 0; i < utilities.size(); ++i) {
    Json u = Json::array();
    for (double v : utilities[i]) u.push_back(Float(v));
    average.push_back({{"criterion", e.snapshot.criteria[i].name}, {"utilities", u}});
  }
  out["average_model"] = average;
  for (bool necessary : {true, false}) {
    Json pairs = Json::array();
    ForEachPair(e.preferences, necessary, [&](int a, int b) {
      pairs.push_back({e.snapshot.alternatives[a].name, e.snapshot.alternatives[b].name});
    });
    out[necessary ? "necessary" : "possible"] = pairs;
  }
  std::printf("%s\n", out.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
}

// The model to explain: the function file's, fitted as the solve options of
// the command line say, or the one a solve run finds (stored in the problem).
int TakeModel(Problem& problem, const ExplainArguments& args, CliPlatform& platform, FittedModel& model) {
  if (!args.functionFile.empty()) {
    if (!LoadFunctionIntoProblem(problem, args.functionFile)) return kExitFailed;
    if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
    model = ModelOfProblem(problem, OptionsOf(args, problem), ModelStatus::Loaded);
    return kExitOk;
  }
  if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
  const RunResult run = RunSolve(problem, args, platform);
  if (!run.report.model) {
    std::fprintf(stderr, "korplus-cli explain: no model was found to explain\n");
    return kExitFailed;
  }
  model = *run.report.model;
  return kExitOk;
}

int Explain(const ExplainArguments& args, CliPlatform& platform) {
  SetAnswers(platform, args, true);
  Problem problem;
  if (const int exit = LoadProblemFile(problem, args, platform); exit != kExitOk) return exit;
  FittedModel model;
  if (const int exit = TakeModel(problem, args, platform, model); exit != kExitOk) return exit;
  Explanation e;
  if (!TakeAnalysisProblem(problem, model, e.snapshot)) {
    std::fprintf(stderr, "korplus-cli explain: fewer than two ranked alternatives or no criterion in use\n");
    return kExitFailed;
  }
  if (!Analyse(e, args.margin, args.engine)) {
    std::fprintf(stderr, "korplus-cli explain: an LP of the analyses could not be solved\n");
    return kExitFailed;
  }
  if (!e.resolutions.proven)
    std::fprintf(stderr, "korplus-cli explain: the search for statements to give up ran out of time; "
                         "the last set shown may not be a smallest one\n");
  if (args.json)
    PrintJson(e);
  else
    PrintHuman(e, args.margin);
  return kExitOk;
}

}  // namespace

void AddExplainCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand(
      "explain", "Explain a model: broken statements, what to give up, weight ranges, necessary and possible preference");
  auto args = std::make_shared<ExplainArguments>();
  AddSolveOptions(command, *args);
  command->add_option("--function", args->functionFile, "explain the model of this function file instead of solving");
  command->add_option("--margin", args->margin, "how far the fitting models' sum of errors may exceed the best one")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command->callback([args, &result, &platform] { result.exitCode = Explain(*args, platform); });
}
