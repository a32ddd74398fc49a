/*
 * Turns the solve options of a command line into a prepared problem and a finished run.
 * AddSolveOptions binds the parser to the argument fields. LoadProblemFile and then
 * ApplyRankingAndOptions fill the problem, OptionsOf derives the solver's options from both, and
 * RunSolve runs the session and stores the model found in the problem. The steps share
 * problem.useIntensities: it is cleared first, set again only when --intensities asks for it, and
 * read by OptionsOf, so OptionsOf must come after ApplyRankingAndOptions. Refusals become messages
 * of the platform plus an exit code.
 */
#include "cli/solve_arguments.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/problem_files.h"
#include "cli/reference_order.h"
#include "files/lp_file.h"
#include "files/ranking_file.h"
#include "files/xmcda_file.h"
#include "model/problem.h"
#include "port/messages.h"
#include "solver/solve_session.h"

namespace {

// --intensities with this value takes the intensities stored in the --ranking file.
constexpr const char* kIntensitiesFromRanking = "ranking";


// A usage error: the message names what is wrong.
struct UsageError {
  // Begins with the option at fault; ApplyRankingAndOptions adds the command's name as the
  // caption.
  std::string text;
};

std::string Trimmed(const std::string& text) {
  // The unsigned char parameter matters: isspace is undefined for the negative values a plain char
  // can have with accented letters.
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  // base() gives the position just after the last character that is not blank. For a text of
  // blanks only, begin is then the end of the text and end its start, so the test below yields an
  // empty string.
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

// Loads the reference ranking of a ranking file; whether its intensities are
// used is an option of the command line, as of the solve options dialog.
// An XMCDA file (".xml") gives its ranks instead.
bool TakeRankingFile(Problem& problem, const std::string& path, bool& hasIntensities) {
  const bool xmcda = FormatOf(path) == ProblemFormat::kXmcda;
  if (!Told(xmcda ? LoadXmcdaRanking(problem, XmcdaFilesOf(path)) : LoadRankingFile(problem, path))) return false;
  // The loader reports intensities through the problem's own flag. It is remembered for the caller
  // and cleared, so that a file holding intensities does not switch them on by itself. When
  // loading fails, hasIntensities keeps its earlier value.
  hasIntensities = problem.useIntensities != 0;
  problem.useIntensities = 0;
  return true;
}

// The values came in with the ranking; only the two switches that put them to use are set here.
std::optional<UsageError> UseRankingIntensities(Problem& problem, bool fileHasIntensities) {
  if (!fileHasIntensities)
    return UsageError{"--intensities ranking: the --ranking file holds no preference intensities"};
  problem.ranking.intensitiesOn = 1;
  problem.useIntensities = 1;
  return std::nullopt;
}

// Parses and checks the whole list before touching the problem, so a refused list leaves the
// ranking's intensities as they were.
std::optional<UsageError> ReadIntensities(Problem& problem, const std::string& list) {
  std::vector<float> values;
  size_t start = 0;
  // The bound is <= so that a trailing comma counts as an empty last item: in "0.9," start becomes
  // 4, the size of the text, and the extra round refuses "". After a normal last item start is
  // size + 1 and the loop ends.
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = Trimmed(list.substr(start, comma - start));
    char* end = nullptr;
    const float v = std::strtof(item.c_str(), &end);
    // strtof stops at the first character it cannot use, so "0.5x" leaves end at the x. An empty
    // item would pass that test as 0 and needs its own; isfinite refuses "nan", "inf" and
    // overflows such as "1e99".
    if (item.empty() || *end != '\0' || !std::isfinite(v))
      return UsageError{"--intensities: \"" + item + "\" is not a number"};
    values.push_back(v);
    start = comma + 1;
  }
  // The ranking must already be in the problem, since the list is judged against its number of
  // classes.
  const std::string fault = IntensityListFault(values, problem.ranking.ClassCount());
  if (!fault.empty()) return UsageError{"--intensities: " + fault};
  problem.ranking.SetClassIntensities(values);
  problem.ranking.intensitiesOn = 1;
  problem.useIntensities = 1;
  return std::nullopt;
}

}  // namespace

void AddSolveOptions(CLI::App* command, SolveOptionArguments& args) {
  command->add_option("PROBLEM", args.problemPath, "the problem (.kor, .pc, .csv, or .xml with its ranking)")->required();
  auto* order = command->add_option(
      "--order", args.order, "the reference ranking: names separated by '>' (preferred) and '=' (indifferent)");
  auto* ranking = command->add_option("--ranking", args.rankingFile, "take the reference ranking from a ranking file (.r01) or the ranks of an XMCDA file (.xml)");
  order->excludes(ranking);
  // A function stores the value, so the optional stays empty unless the option is given; OptionsOf
  // relies on that. The range is checked later, in ApplyRankingAndOptions.
  auto* threshold = command->add_option_function<float>(
      "--threshold", [&args](float v) { args.threshold = v; }, "solve with this preference threshold, 0 < D <= 1");
  auto* intensities =
      command->add_option("--intensities", args.intensities,
                          "preference intensities V1,V2,... of the ranked classes from the best, strictly decreasing\n"
                          "within (0, 1], or 'ranking' for those of the --ranking file");
  // OptionsOf can follow only one of the two, and would pass over the threshold if both were
  // given.
  threshold->excludes(intensities);
  command->add_flag("--concave", args.concave, "look for concave marginal utilities");
  command->add_flag("--ideal", args.ideal, "add the ideal alternative to the ranking while solving");
  command->add_flag("--anti-ideal", args.antiIdeal, "add the anti-ideal alternative to the ranking while solving");
  command->add_flag("--sound", args.sound, "beep when the solve ends");
  command->add_flag("--yes", args.yes, "answer Yes to every question (No by default)");
  command->add_option("--stop-after", args.stopAfter, "ask to stop at the N-th poll of the solver, and confirm")
      ->check(CLI::PositiveNumber);
  command->add_flag("--json", args.json, "print one JSON object");
  // Built from EngineName, so the accepted words stay the same as the engine names used elsewhere.
  const std::map<std::string, EngineKind> engines = {
      {EngineName(EngineKind::Auto), EngineKind::Auto},
      {EngineName(EngineKind::Tableau), EngineKind::Tableau},
      {EngineName(EngineKind::Library), EngineKind::Library}};
  command->add_option("--engine", args.engine, "the LP engine: auto (by the LP's size), tableau or library")
      ->transform(CLI::CheckedTransformer(engines, CLI::ignore_case));
  command->add_option("--jobs", args.jobs,
                      "solve up to N of the run's LPs at once, the same results for every N\n"
                      "(0, the default: one per core; 1: one after the other)")
      ->check(CLI::NonNegativeNumber);
  command->add_option("--write-lp", args.lpFolder, "write every LP the run solves into this folder (CPLEX LP format)")
      ->check(CLI::ExistingDirectory);
}

void SetAnswers(CliPlatform& platform, const SolveOptionArguments& args, bool echo) {
  platform.echo = echo;
  platform.answerYes = args.yes ? 1 : 0;
  // 0 when --stop-after is absent, a value the option itself refuses.
  platform.stopAtPoll = args.stopAfter;
}

void PrintMessagesOnly(const CliPlatform& platform) {
  for (const auto& m : platform.messages) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), TerminalText(m.text).c_str());
}

namespace {

// Ends a command before it solves: the messages go to standard error, or
// with --json stay for the caller's JSON.
int EndEarly(const SolveOptionArguments& args, const CliPlatform& platform, int code) {
  // Messages that were echoed as they came are not printed a second time.
  if (!args.json && !platform.echo) PrintMessagesOnly(platform);
  return code;
}

// Step::Finish of xmcda-run compares captions with the exact text "korplus-cli xmcda-run" to mark
// messages as errors, so a change of this form must be made there too.
std::string CommandCaption(const char* command) { return std::string("korplus-cli ") + command; }

}  // namespace

int LoadProblemFile(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform, XmcdaFound* found) {
  if (!ReadProblemFile(problem, args.problemPath, nullptr, found)) return EndEarly(args, platform, kExitFailed);
  return kExitOk;
}

int ApplyRankingAndOptions(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform,
                           const char* command) {
  // An XMCDA problem may bring its ranking, intensities included: used as a ranking file's.
  const bool problemHasRanking = problem.ranking.entryCount > 0;
  // Starts from the ranking the problem brought; TakeRankingFile overwrites it when --ranking
  // replaces that ranking.
  bool fileHasIntensities = problemHasRanking && problem.useIntensities != 0;
  problem.useIntensities = 0;
  // Cleared before the run because the saves and xmcda-run take modelAccepted == 1 as the sign
  // that this run's model was accepted.
  problem.modelAccepted = 0;
  if (args.order.empty() && args.rankingFile.empty() && !problemHasRanking) {
    platform.Note(CommandCaption(command), "a reference ranking is needed (--order or --ranking)");
    return EndEarly(args, platform, kExitUsage);
  }
  // A file that cannot be taken ends with kExitFailed, while a fault in the options themselves
  // ends with kExitUsage.
  if (!args.rankingFile.empty() && !TakeRankingFile(problem, args.rankingFile, fileHasIntensities))
    return EndEarly(args, platform, kExitFailed);
  std::optional<UsageError> error;
  if (!args.order.empty())
    if (auto refused = ReadOrder(problem, args.order)) error = UsageError{"--order: " + *refused};
  // An --order replaces the ranking an XMCDA problem brought, so "--intensities ranking" is
  // refused with it even if that problem held intensities.
  const bool rankingFromFile = !args.rankingFile.empty() || (args.order.empty() && problemHasRanking);
  if (!error && args.intensities == kIntensitiesFromRanking) {
    error = !rankingFromFile ? UsageError{"--intensities ranking needs a --ranking file"}
                                     : UseRankingIntensities(problem, fileHasIntensities);
  } else if (!error && !args.intensities.empty()) {
    error = ReadIntensities(problem, args.intensities);
  }
  // Written as "not inside the range" so that NaN, which fails both comparisons, is refused as
  // well. 0 is refused and 1 accepted.
  if (!error && args.threshold && !(*args.threshold > 0.0f && *args.threshold <= 1.0f))
    error = UsageError{"--threshold: the threshold must lie in (0, 1]"};
  if (error) {
    platform.Note(CommandCaption(command), error->text);
    return EndEarly(args, platform, kExitUsage);
  }
  return kExitOk;
}

int PrepareProblem(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform, const char* command) {
  const int loaded = LoadProblemFile(problem, args, platform);
  return loaded != kExitOk ? loaded : ApplyRankingAndOptions(problem, args, platform, command);
}

SolveOptions OptionsOf(const SolveOptionArguments& args, const Problem& problem) {
  SolveOptions options;
  options.concave = args.concave;
  options.ideal = args.ideal;
  options.antiIdeal = args.antiIdeal;
  options.sound = args.sound;
  options.engine = args.engine;
  options.jobs = args.jobs;
  // Tests the problem's flag and not args.intensities: the flag is set only once the intensities
  // were accepted.
  if (problem.useIntensities) {
    options.mode = ThresholdMode::Intensities;
  } else if (args.threshold) {
    options.mode = ThresholdMode::UserThreshold;
    options.threshold = *args.threshold;
  }
  return options;
}

RunResult RunSolve(Problem& problem, const SolveOptionArguments& args, CliPlatform& platform) {
  RunResult result;
  const SolveOptions options = OptionsOf(args, problem);
  result.mode = options.mode == ThresholdMode::Intensities     ? "intensities"
                : options.mode == ThresholdMode::UserThreshold ? "threshold"
                                                               : "auto";
  SolveControl control = CliSolveControl();
  if (!args.lpFolder.empty())
    control.lpWatcher = [folder = args.lpFolder](const std::string& name, const LpData& lp) {
      // The folder is captured by value, so the watcher does not depend on args. A failed write is
      // only reported and the solve goes on.
      const std::string path = folder + "/" + name + ".lp";
      if (!WriteLpFile(path, lp)) std::fprintf(stderr, "korplus-cli: cannot write %s\n", path.c_str());
    };
  // The time limit counts from the start of the command: reading the problem and its ranking count too.
  if (args.timeLimit > 0.0)
    control.deadline = args.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(args.timeLimit));

  // The main window's Solve command checks the problem before the progress dialog opens.
  if (CheckSolvable(problem, control)) {
    result.report = SolveSession(problem, options, control).Run();
    platform.EndProgress();
    // A stop can also come from --stop-after or another answer, so the clock is compared as well
    // before the time limit is named as the cause.
    if (result.report.outcome == SolveOutcome::Stopped && control.deadline &&
        std::chrono::steady_clock::now() >= *control.deadline)
      platform.Note("korplus-cli solve", FormatMessage("the time limit of %g s was reached: the solve stopped", args.timeLimit));
    // A run can end with a model that was not accepted. It is stored too, without being adopted,
    // and PrintHuman can still show its final ranking.
    if (result.report.model) {
      if (result.Accepted())
        AdoptModel(problem, *result.report.model);
      else
        StoreModel(problem, *result.report.model);
    }
    problem.MarkUsableAlternatives();
  }
  return result;
}
