// korplus-cli solve: one solve run on a problem file, reported as the progress
// dialog and the message dialogs would show it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/solve_arguments.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "model/problem.h"
#include "port/messages.h"
#include "report/solve_json.h"
#include "solver/lp_engine.h"
#include "solver/solve_report.h"

namespace {

// An empty string means that the file was not asked for. The shared part is the base class, so
// AddSolveOptions, PrepareProblem and RunSolve take this struct as it is.
struct SolveArguments : SolveOptionArguments {
  std::string saveRanking;
  std::string saveFunction;
  std::string finalRankingText;
  std::string finalRankingFile;
  std::string saveXmcda;
  std::string finalRankingCsv;
};

using Json = nlohmann::ordered_json;


// "Rent [EUR/month, cost]", or "Rent [cost]" without a unit.
std::string CriterionHeading(const Criterion& c) {
  const std::string kind = c.direction == 1 ? "gain" : "cost";
  return c.name + " [" + (c.unit.empty() ? kind : c.unit + ", " + kind) + "]";
}

void PrintHumanRow(const SolveStepReport& row, bool pass) {
  if (pass) {
    std::printf("Pass %d", row.number);
    // A negative threshold stands for none and is shown as dashes. In the rows of the
    // post-optimization the same field holds the tolerance.
    if (row.threshold < 0)
      std::printf("    threshold ---------");
    else
      std::printf("    threshold %.3f", row.threshold);
  } else {
    std::printf("Post-opt. %d    tolerance %.3f", row.number, row.threshold);
  }
  if (row.hasKendall) std::printf("    Kendall %.3f", row.kendall);
  if (row.iterations > 0) std::printf("    iterations %d", row.iterations);
  std::printf("\n");
}

// Goes from what every run has to what only some have: without a chosen solution it ends after the
// result line, and without a model after the sum of errors.
void PrintHuman(Problem& problem, const CliPlatform& platform, const RunResult& result) {
  const SolveReport& report = result.report;
  for (const auto& row : report.passes) PrintHumanRow(row, true);
  for (const auto& row : report.postopt) PrintHumanRow(row, false);
  for (const auto& m : platform.messages) {
    std::printf("%s: %s", m.caption.c_str(), m.text.c_str());
    // A negative answer marks a message that has none to show, so no "[yes]" or "[no]" follows it.
    if (m.answer >= 0) std::printf(" [%s]", m.answer == 1 ? "yes" : "no");
    std::printf("\n");
  }
  std::printf("Result: %s\n", result.Accepted() ? "accepted" : "not accepted");
  if (!report.chosen) return;
  std::printf("Kendall: %.3f\n", report.kendall);
  if (report.hasThreshold) std::printf("Threshold: %.3f\n", report.threshold);
  std::printf("Sum of errors: %.3f\n", report.error);
  if (!report.model) return;
  std::printf("Criteria in use:\n");
  for (const FittedFunction& f : report.model->functions) {
    const Criterion& c = problem.criteria[f.criterion];
    std::printf("  %s\n", CriterionHeading(c).c_str());
    std::printf("    breakpoints");
    // Breakpoints are on the criterion's own scale and take its number of decimals: with 0
    // decimals, 450 prints as "450".
    for (float b : f.breakpoints) std::printf(" %.*f", c.decimals, b);
    std::printf("\n    utilities  ");
    for (float u : f.utilities) std::printf(" %.3f", u);
    std::printf("\n");
  }
  // Computed from the problem alone, so it depends on RunSolve having put the model there.
  PrintFinalRankingText(ComputeFinalRanking(problem));
}

void PrintJson(Problem& problem, const CliPlatform& platform, const RunResult& result) {
  std::printf("%s\n", JsonText(SolveJson(result.mode, result.report, MessagesJson(platform.messages), problem)).c_str());
}

// The files asked for after the run; their messages go to standard error. The
// function and the final ranking exist only for an accepted model.
bool SaveAfterRun(Problem& problem, const SolveArguments& args, CliPlatform& platform, const RunResult& result) {
  // In text mode PrintHuman has already listed the earlier messages, so those of the saves must be
  // printed as they come. With --json they are only collected, for the JSON printed afterwards.
  platform.echo = !args.json;
  bool ok = true;
  if (!args.saveRanking.empty()) {
    // Needs no accepted model, so it comes before the check below and is done even when that check
    // ends the function.
    const Outcome saved = SaveRankingFile(problem, args.saveRanking);
    if (saved)
      ShowWarnings(saved->warnings);
    else
      ShowError(BriefText(saved.error()));
    ok = ok && saved;
  }
  const bool wantsModel = !args.saveFunction.empty() || !args.finalRankingText.empty() ||
                          !args.finalRankingFile.empty() || !args.saveXmcda.empty() || !args.finalRankingCsv.empty();
  if (wantsModel && problem.modelAccepted != 1) {
    platform.Note("korplus-cli solve", "no accepted model, so no function or final ranking is written");
    return false;
  }
  // The save stands to the left of && on purpose: with ok first, one failed file would keep the
  // later ones from being written. So each file asked for is tried, and a single failure still
  // makes the result false.
  if (!args.saveFunction.empty()) ok = Told(SaveFunctionFile(problem, args.saveFunction)) && ok;
  if (!args.finalRankingText.empty())
    ok = Told(SaveFinalRankingText(args.finalRankingText, problem), kor::MessageKind::Error) && ok;
  if (!args.finalRankingFile.empty())
    ok = Told(SaveFinalRankingFile(args.finalRankingFile, ListedTexts(ComputeFinalRanking(problem)),
                                   problem.nameEncoding),
              kor::MessageKind::Error) &&
         ok;
  // Taken from the run's report, as the fit is not passed on with the problem; it stays empty when
  // there is no model.
  const std::optional<XmcdaFit> fit = result.report.model ? XmcdaFitOf(*result.report.model) : std::nullopt;
  return SaveInterchangeFiles(problem, args.saveXmcda, args.finalRankingCsv, fit) && ok;
}

int Solve(const SolveArguments& args, CliPlatform& platform) {
  SetAnswers(platform, args, false);
  // A long solve shows where it is on a terminal; the text and JSON outputs stay as they are.
  platform.showProgress = !args.json && isatty(fileno(stderr));

  Problem problem;
  // RunResult{} gives the JSON an empty mode and report, since no run took place; the messages
  // carry the reason.
  if (const int exit = PrepareProblem(problem, args, platform, "solve"); exit != kExitOk) {
    // With --json the messages of a refused run travel in the JSON too.
    if (args.json) PrintJson(problem, platform, RunResult{});
    return exit;
  }

  const RunResult result = RunSolve(problem, args, platform);
  // With --json the messages of the saves travel in the JSON too, so the saves come first.
  bool saved = !args.json || SaveAfterRun(problem, args, platform, result);
  if (args.json)
    PrintJson(problem, platform, result);
  else
    PrintHuman(problem, platform, result);
  if (!args.json) saved = SaveAfterRun(problem, args, platform, result);
  // An accepted model is not enough for success: if a file asked for could not be written, the
  // command still fails.
  return result.Accepted() && saved ? kExitOk : kExitFailed;
}

}  // namespace

void AddSolveCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand("solve", "Find a utility model that fits a reference ranking");
  // The options keep references to these fields and are filled in after this function has
  // returned. The callback's copy of the pointer keeps them alive until then.
  auto args = std::make_shared<SolveArguments>();
  AddSolveOptions(command, *args);
  // The solve's own: explain's --time-limit bounds its analyses instead.
  command->add_option("--time-limit", args->timeLimit,
                      "stop the solve when the command has run SECONDS, reading its files included (ends as a stop)")
      ->check(CLI::PositiveNumber);
  command->add_option("--save-ranking", args->saveRanking, "after the run, save the reference ranking (.r01)");
  command->add_option("--save-function", args->saveFunction, "save the accepted model with its ranking (.f01)");
  command->add_option("--final-ranking", args->finalRankingText, "export the final ranking as text (.t01)");
  command->add_option("--final-ranking-file", args->finalRankingFile, "save the final ranking file (.z01)");
  command->add_option("--save-xmcda", args->saveXmcda,
                      "save the problem, the ranking, the accepted model and its final ranking as XMCDA (.xml)");
  command->add_option("--final-ranking-csv", args->finalRankingCsv, "export the final ranking as CSV (.csv)");
  // Runs during parsing, once the options are filled in. result and platform are held by reference
  // and must still exist at that time.
  command->callback([args, &result, &platform] { result.exitCode = Solve(*args, platform); });
}
