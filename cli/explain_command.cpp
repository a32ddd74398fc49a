// korplus-cli explain: over the models compatible with the one at hand, whether
// the reference ranking can be reproduced and what to give up when not, which
// statements the model breaks, how far the weights may move, what holds for
// all or some of the models, the ranks each alternative can take and how
// often, which alternatives to rank next, and a representative model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/solve_arguments.h"
#include "files/xmcda_file.h"
#include "model/problem.h"
#include "report/explain_json.h"

namespace {

// The analyses --only may name, in the order they run.
const std::vector<AnalysisStep> kChoosable = {AnalysisStep::Disagreements, AnalysisStep::Resolutions,
                                              AnalysisStep::Weights,       AnalysisStep::Preferences,
                                              AnalysisStep::Ranks,         AnalysisStep::Acceptability,
                                              AnalysisStep::Representative};

// What explain takes beyond the shared solve options. The initial values double as the defaults
// shown in the help; suggest 0 asks for no list, and an empty only means every analysis.
struct ExplainArguments : SolveOptionArguments {
  std::string functionFile;
  double margin = kDefaultMargin;
  double discrimination = kDefaultDiscrimination;
  double analysisTime = kDefaultTimeLimit;
  int samples = kDefaultSamples;
  unsigned long long seed = kDefaultSeed;
  int suggest = 0;
  std::vector<std::string> only;
};

// What explain shows besides the report: where its model came from and whether it was accepted.
struct Explanation {
  // Holds its own snapshot of the problem, from which the text output takes its names; the indices
  // in the report count in that snapshot's lists.
  AnalysisReport report;
  // The words printed in brackets after the threshold, such as "given" or "fitted"; Explain may
  // put "intensities, else " in front.
  std::string thresholdSource;
  bool accepted = true;        // a loaded model counts as the user's own
  bool modelFound = true;      // false: the solve found none, only the ranking is analysed
  bool Runs(AnalysisStep step) const { return report.Ran(step); }
};

// Entries and alternatives are separate lists with their own numbering, so an index of one must
// not be passed to the function of the other.
const std::string& EntryName(const Explanation& e, int entry) { return e.report.snapshot.entries[entry].name; }
const std::string& AlternativeName(const Explanation& e, int a) { return e.report.snapshot.alternatives[a].name; }

template <class Visit>
void ForEachPair(const PreferenceReport& r, bool necessary, Visit visit) {
  // Visits ordered pairs: a before b and b before a are tested separately, so 3 alternatives give
  // up to 6 visits. It runs row by row, which keeps the printed order stable.
  for (int a = 0; a < r.alternatives; ++a)
    for (int b = 0; b < r.alternatives; ++b)
      if (a != b && (necessary ? r.Necessary(a, b) : r.Possible(a, b))) visit(a, b);
}

// The text starts with a comma because PrintCompatible puts it straight after the threshold's
// source, as in "(fitted, with the ideal)".
std::string Extremes(const CompatibleSummary& c) {
  if (c.ideal && c.antiIdeal) return ", with the ideal and the anti-ideal";
  if (c.ideal) return ", with the ideal";
  if (c.antiIdeal) return ", with the anti-ideal";
  return "";
}

// The step's trouble on its own line, or false to go on with its figures.
bool PrintTrouble(const Explanation& e, AnalysisStep step, const char* title) {
  const AnalysisStepOutcome* o = e.report.Outcome(step);
  // A step without an outcome gives false as well, just like one that is done. False alone does
  // not prove that there are figures, so PrintHuman first checks that an optional step ran or was
  // asked for.
  if (!o || o->status == AnalysisStatus::Done) return false;
  std::printf("%s: %s\n", title, StepTroubleText(*o).c_str());
  return true;
}

// What a pairwise table holds beyond this many alternatives is left to --json.
constexpr int kPrintedMatrixLimit = 30;

void PrintCompatible(const Explanation& e) {
  const CompatibleSummary& c = e.report.compatible;
  std::printf("Compatible models: sum of errors at threshold %.6f (%s%s) at most %.6f: best %.6f, margin %.6f\n",
              c.threshold, e.thresholdSource.c_str(), Extremes(c).c_str(), c.bound, c.bestError, c.margin);
  // Without a model there is no current sum of errors to compare with the bound, so that line is
  // replaced and not printed with a meaningless figure.
  if (!e.modelFound)
    std::printf("  no model was found: only the ranking itself is analysed\n");
  else
    std::printf("  the current model (%s)'s sum of errors %.6f: %s\n", e.accepted ? "accepted" : "not accepted",
                c.currentError, c.currentInside ? "it is one of them" : "it is not one of them");
}

void PrintConsistency(const Explanation& e) {
  const ConsistencyReport& c = e.report.consistency;
  if (PrintTrouble(e, AnalysisStep::Consistency, "Consistency")) return;
  // epsilon is optional: without a value there is only a reason to print. With one, the consistent
  // flag decides the wording, and a negative gap is shown as 0: an epsilon of -0.02 prints 0.000.
  if (!c.epsilon)
    std::printf("Consistency: the ranking is inconsistent: %s\n", NoEpsilonReasonText(c.reason));
  else if (c.consistent)
    std::printf("Consistency: every statement can be reproduced, with gaps up to %.3f\n", *c.epsilon);
  else
    std::printf("Consistency: the ranking is inconsistent: no model keeps every statement, gaps at most %.3f\n",
                std::max(0.0, *c.epsilon));
}

void PrintResolutions(const Explanation& e) {
  if (PrintTrouble(e, AnalysisStep::Resolutions, "Resolutions")) return;
  const ResolutionReport& r = e.report.resolutions;
  // Three degrees of certainty: the search finished; it ran out of time but knows that no set
  // smaller than lowerBound exists; or it ran out of time with no such bound worth printing.
  if (r.proven)
    std::printf("Resolutions: %zu\n", r.sets.size());
  else if (r.lowerBound > 0)
    std::printf("Resolutions: %zu (the time ran out: the last may not be a smallest set; none gives up fewer than %d "
                "statements)\n",
                r.sets.size(), r.lowerBound);
  else
    std::printf("Resolutions: %zu (the time ran out: the last may not be a smallest set)\n", r.sets.size());
  for (size_t k = 0; k < r.sets.size(); ++k) {
    std::printf("  %zu. drop", k + 1);
    // The first statement follows "drop" after a space, the later ones after a semicolon, so a set
    // of two reads "1. drop X; Y".
    const char* separator = " ";
    for (int s : r.sets[k]) {
      // A statement ties an entry to the one right below it, so storing upper is enough: upper 3
      // speaks of entries 3 and 4.
      const AnalysisStatement& st = e.report.snapshot.statements[s];
      std::printf("%s%s %s %s", separator, EntryName(e, st.upper).c_str(), RelationText(st.relation),
                  EntryName(e, st.upper + 1).c_str());
      separator = "; ";
    }
    std::printf("\n");
  }
}

void PrintAcceptability(const Explanation& e) {
  // Trouble with the sample ends the whole section, the suggestions included, since they rest on
  // the same sample.
  if (PrintTrouble(e, AnalysisStep::Acceptability, "Rank acceptability")) return;
  const AcceptabilityReport& a = e.report.acceptability;
  const SamplingSummary& s = a.sampling;
  // This text stays when the largest R-hat is not finite. The warning further down is written as a
  // negated comparison so that it holds for NaN too: an unknown R-hat also brings the note on
  // disagreeing chains.
  char rhat[64] = "unknown (too few models)";
  if (std::isfinite(s.maxRhat)) std::snprintf(rhat, sizeof rhat, "%.3f", s.maxRhat);
  std::printf("Sampling: %d models over the %s (%d dimensions), %d chains; effective sample size %.0f, "
              "largest R-hat %s%s%s\n",
              a.samples, SampleSpaceText(s.space), s.dimensions, s.chains, s.effectiveSamples, rhat,
              s.timedOut ? "; the time limit ended it early" : "",
              !(s.maxRhat <= kRhatWarning) ? "; the chains disagree: the shares are not to be trusted" : "");
  // The step having run does not mean its tables were asked for. When the choice lacks it, only
  // the sampling line above and the suggestions below are printed.
  if (e.report.choice.Has(AnalysisStep::Acceptability)) {
    std::printf("Rank acceptability (from the best rank each reached, the shares of it and of the ranks after):\n");
    for (int i = 0; i < a.alternatives; ++i) {
      // The shares start at the best rank reached, not at rank 1: best 3 with shares 0.2 and 0.8
      // means 20% of the models at rank 3 and 80% at rank 4.
      const RankBand& band = a.ranks[i];
      std::printf("  %-24s from %d:", AlternativeName(e, i).c_str(), band.Best());
      for (double share : band.shares) std::printf(" %.3f", share);
      std::printf("\n");
    }
    std::printf("Pairwise winning (share of the models placing the first before the second, a tie counting half):\n");
    // The table can be absent although the sample succeeded; then its own reason is shown. At the
    // limit of 30 alternatives it takes 30 * 29 = 870 lines, beyond that only a pointer to --json.
    if (!a.HasWinning())
      std::printf("  %s\n", WinningTroubleText(a).c_str());
    else if (a.alternatives > kPrintedMatrixLimit)
      std::printf("  %d alternatives: see --json\n", a.alternatives);
    else
      for (int i = 0; i < a.alternatives; ++i)
        for (int j = 0; j < a.alternatives; ++j)
          if (i != j)
            std::printf("  %s before %s    %.3f\n", AlternativeName(e, i).c_str(), AlternativeName(e, j).c_str(),
                        a.Winning(i, j));
  }
  // suggestions is the number asked for with --suggest, 0 for none; the list itself may be shorter
  // or empty.
  if (e.report.choice.suggestions > 0) {
    std::printf("Rank next (the models agree least on their place):\n");
    if (e.report.suggestions.empty()) std::printf("  every alternative is ranked\n");
    for (const Suggestion& s : e.report.suggestions)
      std::printf("  %-24s ranks %d to %d    entropy %.3f bits\n", AlternativeName(e, s.alternative).c_str(), s.best,
                  s.worst, s.entropy);
  }
}

// Prints the report in a fixed order, whatever order --only named the analyses in. The first two
// sections are always there, because the others are read against them; each further one appears if
// its step ran and gives way to a single line if that step had trouble.
void PrintHuman(const Explanation& e) {
  const AnalysisReport& r = e.report;
  PrintCompatible(e);
  PrintConsistency(e);
  if (e.Runs(AnalysisStep::Disagreements) && !PrintTrouble(e, AnalysisStep::Disagreements, "Disagreements")) {
    std::printf("Disagreements: %zu\n", r.disagreements.size());
    for (const Disagreement& d : r.disagreements)
      std::printf("  %s %s %s    U %.3f and %.3f    gap %.3f    %s\n", EntryName(e, d.first).c_str(),
                  RelationText(d.relation), EntryName(e, d.second).c_str(), d.utilityFirst, d.utilitySecond, d.gap,
                  DisagreementKindText(d.kind));
  }
  if (e.Runs(AnalysisStep::Resolutions)) PrintResolutions(e);
  if (e.Runs(AnalysisStep::Weights) && !PrintTrouble(e, AnalysisStep::Weights, "Weight ranges")) {
    std::printf("Weight ranges (sum of errors at most %.6f: optimum %.6f, margin %.6f):\n", r.weights.bound,
                r.weights.optimum, r.compatible.margin);
    // The average column is the last utility of each criterion's function in the average model. It
    // is looked up by position, so the weight ranges and UtilitiesOf must list the criteria in the
    // same order.
    const auto average = UtilitiesOf(r.snapshot, r.weights.average);
    for (size_t i = 0; i < r.weights.ranges.size(); ++i) {
      const WeightRange& w = r.weights.ranges[i];
      std::printf("  %-24s min %.3f  max %.3f  current %.3f%s  average %.3f\n", w.name.c_str(), w.min, w.max,
                  w.current, r.compatible.currentInside ? "" : " (not a compatible model)", average[i].back());
    }
  }
  // Goes by what was asked for and not by what ran, so the long pair lists stay out if the step
  // ran without being chosen.
  if (r.choice.Has(AnalysisStep::Preferences) &&
      !PrintTrouble(e, AnalysisStep::Preferences, "Necessary and possible preference"))
    for (bool necessary : {true, false}) {
      std::printf("%s preference (at least as good as):\n", necessary ? "Necessary" : "Possible");
      ForEachPair(r.preferences, necessary, [&](int a, int b) {
        std::printf("  %s >= %s\n", AlternativeName(e, a).c_str(), AlternativeName(e, b).c_str());
      });
    }
  if (e.Runs(AnalysisStep::Ranks) && !PrintTrouble(e, AnalysisStep::Ranks, "Extreme ranks")) {
    std::printf("Extreme ranks%s:\n", r.ranks.proven ? "" : " (the time ran out: some may reach further)");
    for (const ExtremeRank& k : r.ranks.ranks)
      std::printf("  %-24s best %d  worst %d\n", AlternativeName(e, k.alternative).c_str(), k.best, k.worst);
  }
  if (e.Runs(AnalysisStep::Acceptability)) PrintAcceptability(e);
  if (e.Runs(AnalysisStep::Representative) && !PrintTrouble(e, AnalysisStep::Representative, "Representative model")) {
    std::printf("Representative model (least gap of the strict statements %.6f):\n", r.representative.leastGap);
    // One row of utilities per criterion, matched by position with the snapshot's criteria, whose
    // names head the rows.
    const auto utilities = UtilitiesOf(r.snapshot, r.representative.model);
    for (size_t i = 0; i < utilities.size(); ++i) {
      std::printf("  %-24s", r.snapshot.criteria[i].name.c_str());
      for (double u : utilities[i]) std::printf(" %.3f", u);
      std::printf("\n");
    }
  }
}

void PrintJson(const Explanation& e, const Problem& problem) {
  const nlohmann::ordered_json out =
      ExplainJson(e.report, ExplainedModel{e.thresholdSource, e.modelFound, e.accepted}, problem);
  std::printf("%s\n", out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

// The model to explain: the function file's, fitted as the solve options of
// the command line say; else the model an XMCDA problem brought, at the
// threshold it was fitted at when the file keeps it; else the one a solve run
// finds (stored in the problem), accepted or not.
int TakeModel(Problem& problem, const ExplainArguments& args, CliPlatform& platform, const XmcdaFound& found,
              FittedModel& model, Explanation& e) {
  std::string& source = e.thresholdSource;
  // A function file named on the command line wins over a model that came with the XMCDA problem.
  if (args.functionFile.empty() && found.model) {
    // The ranking and the options go into the problem first, because the model below is built from
    // that problem. The same order holds in the other two branches.
    if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
    // A threshold given replaces the LP the file keeps, extreme entries included.
    XmcdaFound kept = found;
    // found is the caller's and const, so the fit is dropped from a copy.
    if (args.threshold) kept.fit.reset();
    model = ImportedModel(problem, kept, OptionsOf(args, problem));
    // With a threshold of 0.01 on the command line this reads "given"; without one, "fitted" if
    // the file kept its LP, else the automatic search's first.
    source = args.threshold ? "given" : found.fit ? "fitted" : "the automatic search's first";
    return kExitOk;
  }
  if (!args.functionFile.empty()) {
    if (!LoadFunctionIntoProblem(problem, args.functionFile)) return kExitFailed;
    if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
    // accepted and modelFound keep their initial true here, so a loaded model can end with exit
    // code 0 without any solve.
    model = ModelOfProblem(problem, OptionsOf(args, problem), ModelStatus::Loaded);
    source = args.threshold ? "given" : "the automatic search's first";
    return kExitOk;
  }
  if (const int exit = ApplyRankingAndOptions(problem, args, platform, "explain"); exit != kExitOk) return exit;
  const RunResult run = RunSolve(problem, args, platform);
  // Set before the return for a missing model, so that the outcome of the run reaches Explain in
  // both cases.
  e.accepted = run.Accepted();
  if (!run.report.model) {
    // No model at all: the ranking is still there to be checked, at the
    // threshold given or the automatic search's first.
    e.modelFound = false;
    model = ModelOfProblem(problem, OptionsOf(args, problem), ModelStatus::None);
    source = args.threshold ? "given" : "the automatic search's first";
    return kExitOk;
  }
  model = *run.report.model;
  source = args.threshold ? "given" : "fitted";
  return kExitOk;
}

// --only's names, each checked; every analysis when none is named.
bool ChooseAnalyses(const std::vector<std::string>& only, AnalysisChoice& choice) {
  // All() replaces the whole choice, so anything else to be set in it, such as the number of
  // suggestions, has to come after this call.
  if (only.empty()) {
    choice = AnalysisChoice::All();
    return true;
  }
  for (const std::string& name : only) {
    AnalysisStep step;
    // step is filled by AnalysisStepNamed and read only if that succeeded. A known step that is
    // not in kChoosable, such as the consistency check, is refused like an unknown name.
    if (!AnalysisStepNamed(name, step) ||
        std::find(kChoosable.begin(), kChoosable.end(), step) == kChoosable.end()) {
      std::fprintf(stderr, "korplus-cli explain: --only: no analysis is called '%s'\n", name.c_str());
      return false;
    }
    // A name given twice counts once: "ranks,ranks" adds a single step.
    if (!choice.Has(step)) choice.steps.push_back(step);
  }
  return true;
}

// Runs the command from arguments to exit code: choose the analyses, load the problem, take a
// model, snapshot both, analyse, then report. Failures up to the snapshot return at once with
// nothing on standard output. After it the report is printed in any case, and what went wrong
// shows on standard error and in the exit code.
int Explain(const ExplainArguments& args, CliPlatform& platform) {
  Explanation e;
  AnalysisChoice choice;
  // Checked before any file is read, so a misspelt analysis costs no solve and ends with the usage
  // code 2.
  if (!ChooseAnalyses(args.only, choice)) return kExitUsage;
  choice.suggestions = args.suggest;
  SetAnswers(platform, args, true);
  Problem problem;
  XmcdaFound found;
  if (const int exit = LoadProblemFile(problem, args, platform, &found); exit != kExitOk) return exit;
  FittedModel model;
  if (const int exit = TakeModel(problem, args, platform, found, model, e); exit != kExitOk) return exit;
  // In this mode the threshold is only the fallback, so a source of "given" becomes "intensities,
  // else given".
  if (model.options.mode == ThresholdMode::Intensities) e.thresholdSource = "intensities, else " + e.thresholdSource;
  AnalysisProblem snapshot;
  if (!TakeAnalysisProblem(problem, model, snapshot)) {
    std::fprintf(stderr, "korplus-cli explain: fewer than two ranked alternatives or no criterion in use\n");
    return kExitFailed;
  }
  // Without an accepted model, whether the ranking can hold at all and what
  // to give up is what matters; without any model, nothing else can be told.
  if (!e.accepted && !choice.Has(AnalysisStep::Resolutions)) choice.steps.push_back(AnalysisStep::Resolutions);
  // Overrides --only and --suggest: with "--only ranks --suggest 3" and no model, only the
  // resolutions are left.
  if (!e.modelFound) choice = AnalysisChoice{{AnalysisStep::Resolutions}, 0};
  AnalysisControl control;
  control.margin = args.margin;
  control.discrimination = args.discrimination;
  control.timeLimit = args.analysisTime;
  control.samples = args.samples;
  control.seed = args.seed;
  // Auto leaves the engine that AnalysisControl starts with.
  if (args.engine != EngineKind::Auto) control.engine = args.engine;
  // The snapshot is moved into the run; from here on it is read through e.report.snapshot.
  e.report = AnalysisRun(std::move(snapshot), choice, control).Run();
  if (!e.report.compatibleKnown)
    std::fprintf(stderr, "korplus-cli explain: the LP of the compatible models could not be solved\n");
  // The same troubles appear in the text report, but standard error also reaches a user who sends
  // the output to a file or asks for JSON.
  for (const AnalysisStepOutcome& o : e.report.steps)
    if (o.status != AnalysisStatus::Done)
      std::fprintf(stderr, "korplus-cli explain: %s: %s\n", AnalysisStepName(o.step), StepTroubleText(o).c_str());
  const AcceptabilityReport& sample = e.report.acceptability;
  // A finished step can still lack the pairwise table. That counts as a failure only if the table
  // was asked for.
  const bool pairsMissing = e.report.StepDone(AnalysisStep::Acceptability) && sample.winningAsked && !sample.HasWinning();
  if (pairsMissing)
    std::fprintf(stderr, "korplus-cli explain: pairwise winning: %s\n", WinningTroubleText(sample).c_str());
  // Unproven sets come from a step that counts as done, so this is a warning and does not by
  // itself change the exit code.
  if (e.report.Ran(AnalysisStep::Resolutions) && e.report.StepDone(AnalysisStep::Resolutions) &&
      !e.report.resolutions.proven)
    std::fprintf(stderr, "korplus-cli explain: the search for statements to give up ran out of time; "
                         "the last set shown may not be a smallest one\n");
  if (!e.modelFound)
    std::fprintf(stderr, "korplus-cli explain: no model was found to explain\n");
  else if (!e.accepted)
    std::fprintf(stderr, "korplus-cli explain: the model found was not accepted\n");
  if (args.json)
    PrintJson(e, problem);
  else
    PrintHuman(e);
  // Success needs an accepted model, known compatible models, every step done and no missing
  // pairwise table. An inconsistent ranking is a finding, not a failure: it does not enter here.
  return e.accepted && e.modelFound && e.report.compatibleKnown && e.report.AllDone() && !pairsMissing ? kExitOk
                                                                                                    : kExitFailed;
}

// A real number that is finite and at least 0 (NaN and the infinities are refused).
// The number text holds, NaN and the infinities included; false when it holds none.
bool ParseNumber(const std::string& text, double& v) {
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // strtod leaves end at the first character it did not use, so "1.5x" is refused. An empty text
  // needs its own test, since there end points at the terminator right away. v is written even
  // when the result is false.
  return !text.empty() && end && *end == '\0';
}

// CLI11 takes an empty string as a pass and any other as the error to show. The parser lets "nan"
// and "inf" through and "1e999" becomes infinity, so isfinite has to turn them away here.
CLI::Validator FiniteNonNegative() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        if (!ParseNumber(text, v) || !std::isfinite(v) || v < 0)
          return "'" + text + "' is not a finite number of at least 0";
        return {};
      },
      "NONNEGATIVE");
}

// Like FiniteNonNegative, but 0 is refused too: a time limit of 0 would leave the search no time
// at all.
CLI::Validator FinitePositive() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0;
        if (!ParseNumber(text, v) || !std::isfinite(v) || v <= 0) return "'" + text + "' is not a finite number above 0";
        return {};
      },
      "POSITIVE");
}

}  // namespace

void AddExplainCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand(
      "explain",
      "Explain a model over the models compatible with it: consistency and what to give up, broken statements, "
      "weight ranges, necessary and possible preference, extreme ranks, rank acceptability, what to rank next, "
      "a representative model");
  // The options keep references into this object and the callback runs after this function has
  // returned, so it is shared with the callback to stay alive. result and platform are captured by
  // reference and must outlive the parsing.
  auto args = std::make_shared<ExplainArguments>();
  AddSolveOptions(command, *args);
  command->add_option("--function", args->functionFile, "explain the model of this function file instead of solving "
                      "(an XMCDA problem that holds its functions is explained without solving, at the "
                      "threshold it was fitted at)");
  command->add_option("--margin", args->margin, "how far the compatible models' sum of errors may exceed the best one")
      ->check(FiniteNonNegative())
      ->capture_default_str();
  command->add_option("--discrimination", args->discrimination,
                      "a ranking no model reproduces with gaps above this is inconsistent")
      ->check(FiniteNonNegative())
      ->capture_default_str();
  command->add_option("--time-limit", args->analysisTime,
                      "seconds the search for statements to give up may take; the extreme ranks and the sample, "
                      "ten times as long")
      ->check(FinitePositive())
      ->capture_default_str();
  command->add_option("--samples", args->samples, "how many compatible models to sample for the acceptability")
      ->check(CLI::Range(1, 10000000))
      ->capture_default_str();
  command->add_option("--seed", args->seed, "the seed of the sample: the same seed gives the same sample")
      ->capture_default_str();
  // Has no default to show: left out, suggest stays 0 and no list is made, a value the range does
  // not let a user type.
  command->add_option("--suggest", args->suggest,
                      "list the N unranked alternatives whose place the compatible models agree on least")
      ->check(CLI::Range(1, 1000000));
  // The delimiter allows "--only ranks,weights" as one argument. The names are not checked here
  // but in ChooseAnalyses.
  command->add_option("--only", args->only,
                      "run only these analyses: disagreements, resolutions, weights, preferences, ranks, "
                      "acceptability, representative")
      ->delimiter(',');
  command->callback([args, &result, &platform] {
    // Memory running out anywhere in the command ends as an ordinary failure with exit code 1.
    try {
      result.exitCode = Explain(*args, platform);
    } catch (const std::bad_alloc&) {
      // Part of the report may still be in the buffer; flushing it first keeps it ahead of the
      // error message on a terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "korplus-cli explain: out of memory\n");
      result.exitCode = kExitFailed;
    }
  });
}
