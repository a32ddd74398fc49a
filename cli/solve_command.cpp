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

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/reference_order.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "model/problem.h"
#include "port/messages.h"
#include "solver/solve_run.h"

namespace {

using Json = nlohmann::ordered_json;

// --intensities with this value takes the intensities stored in the --ranking file.
constexpr const char* kIntensitiesFromRanking = "ranking";

struct SolveArguments {
  std::string problemPath;
  std::string order;
  std::string rankingFile;
  std::string saveRanking;
  std::string saveFunction;
  std::string finalRankingText;
  std::string finalRankingFile;
  std::optional<float> threshold;
  std::string intensities;
  bool concave = false;
  bool ideal = false;
  bool antiIdeal = false;
  bool sound = false;
  bool yes = false;
  int stopAfter = 0;
  bool json = false;
};

// A usage error: the message names what is wrong.
struct UsageError {
  std::string text;
};

std::string Trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

// Loads the reference ranking of a ranking file; whether its intensities are
// used is an option of the command line, as of the solve options dialog.
bool LoadRankingFile(MAIN& problem, const std::string& path, bool& hasIntensities) {
  RankLoad status = RankLoad::kCannotOpen;
  LoadRank(&problem, path, &status);
  if (status != RankLoad::kLoaded) {
    ErroR(RankLoadMessage(status));
    return false;
  }
  hasIntensities = problem.USESCALE != 0;
  problem.USESCALE = 0;
  return true;
}

std::optional<UsageError> UseRankingIntensities(MAIN& problem, bool fileHasIntensities) {
  if (!fileHasIntensities)
    return UsageError{"--intensities ranking: the --ranking file holds no preference intensities"};
  problem.KOROrd.ScaleOn = 1;
  problem.USESCALE = 1;
  return std::nullopt;
}

std::optional<UsageError> ReadIntensities(MAIN& problem, const std::string& list) {
  std::vector<float> values;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = Trimmed(list.substr(start, comma - start));
    char* end = nullptr;
    const float v = std::strtof(item.c_str(), &end);
    if (item.empty() || *end != '\0' || !std::isfinite(v))
      return UsageError{"--intensities: \"" + item + "\" is not a number"};
    values.push_back(v);
    start = comma + 1;
  }
  if (static_cast<int>(values.size()) != problem.KOROrd.AltNumber)
    return UsageError{"--intensities: " + std::to_string(values.size()) + " values for " +
                      std::to_string(problem.KOROrd.AltNumber) + " ranked alternatives"};
  for (size_t k = 0; k < values.size(); ++k) problem.KOROrd.SCALE[static_cast<int>(k)] = values[k];
  problem.KOROrd.ScaleOn = 1;
  problem.USESCALE = 1;
  return std::nullopt;
}

Json OptionalFloat(bool has, float v) { return has ? JsonFloat(v) : Json(nullptr); }

// "Rent [EUR/month, cost]", or "Rent [cost]" without a unit.
std::string CriterionHeading(const CRIT& c) {
  const std::string kind = c.CrKind == 1 ? "gain" : "cost";
  return c.CritName + " [" + (c.CritUnit.empty() ? kind : c.CritUnit + ", " + kind) + "]";
}

struct RunReport {
  std::string mode;
  bool accepted = false;
  bool hasFunction = false;  // the criteria hold a function found by this run
  bool hasResult = false;    // the mode chose its function
  float kendall = 0;
  bool hasThreshold = false;
  float threshold = 0;
  float error = 0;
};

void PrintHuman(MAIN& problem, const CliPlatform& platform, const RunReport& report) {
  for (const auto& row : platform.rows) {
    if (row.step <= 3) {
      std::printf("Pass %d", row.step + 1);
      if (row.threshold < 0)
        std::printf("    threshold ---------");
      else
        std::printf("    threshold %.3f", row.threshold);
    } else {
      std::printf("Post-opt. %d    tolerance %.3f", row.step - 3, row.threshold);
    }
    if (row.hasKendall) std::printf("    Kendall %.3f", row.kendall);
    if (row.iterations > 0) std::printf("    iterations %d", row.iterations);
    std::printf("\n");
  }
  for (const auto& m : platform.messages) {
    std::printf("%s: %s", m.caption.c_str(), m.text.c_str());
    if (m.answer >= 0) std::printf(" [%s]", m.answer == 1 ? "yes" : "no");
    std::printf("\n");
  }
  std::printf("Result: %s\n", report.accepted ? "accepted" : "not accepted");
  if (!report.hasResult) return;
  std::printf("Kendall: %.3f\n", report.kendall);
  if (report.hasThreshold) std::printf("Threshold: %.3f\n", report.threshold);
  std::printf("Sum of errors: %.3f\n", report.error);
  if (!report.hasFunction) return;
  std::printf("Criteria in use:\n");
  for (int i = 0; i < problem.UCrNumber; ++i) {
    const CRIT& c = problem.Crit[i];
    std::printf("  %s\n", CriterionHeading(c).c_str());
    std::printf("    breakpoints");
    for (int t = 0; t < c.Breaks; ++t) std::printf(" %.*f", c.DigNumber, c.Alfa.Row[t]);
    std::printf("\n    utilities  ");
    for (int t = 0; t < c.Breaks; ++t) std::printf(" %.3f", c.UTValue.Row[t]);
    std::printf("\n");
  }
  PrintFinalRankingText(ComputeFinalRanking(problem));
}

void PrintJson(MAIN& problem, const CliPlatform& platform, const RunReport& report) {
  Json out;
  out["mode"] = report.mode;
  Json passes = Json::array(), postopt = Json::array();
  for (const auto& row : platform.rows) {
    Json entry;
    if (row.step <= 3) {
      entry["pass"] = row.step + 1;
      entry["threshold"] = row.threshold < 0 ? Json(nullptr) : JsonFloat(row.threshold);
    } else {
      entry["tolerance"] = JsonFloat(row.threshold);
    }
    entry["kendall"] = OptionalFloat(row.hasKendall, row.kendall);
    entry["iterations"] = row.iterations;
    entry["objective"] = OptionalFloat(row.hasObjective, row.objective);
    (row.step <= 3 ? passes : postopt).push_back(entry);
  }
  out["passes"] = passes;
  out["postopt"] = postopt;
  out["messages"] = MessagesJson(platform.messages);
  out["accepted"] = report.accepted;
  out["kendall"] = OptionalFloat(report.hasResult, report.kendall);
  out["threshold"] = OptionalFloat(report.hasResult && report.hasThreshold, report.threshold);
  out["error"] = OptionalFloat(report.hasResult, report.error);
  Json criteria = Json::array(), ranking = Json::array();
  if (report.hasFunction) {
    for (int i = 0; i < problem.UCrNumber; ++i) {
      const CRIT& c = problem.Crit[i];
      Json entry;
      entry["name"] = c.CritName;
      entry["unit"] = c.CritUnit;
      entry["kind"] = c.CrKind == 1 ? "gain" : "cost";
      Json breaks = Json::array(), utilities = Json::array();
      for (int t = 0; t < c.Breaks; ++t) {
        breaks.push_back(JsonFloat(c.Alfa.Row[t]));
        utilities.push_back(JsonFloat(c.UTValue.Row[t]));
      }
      entry["breakpoints"] = breaks;
      entry["utilities"] = utilities;
      criteria.push_back(entry);
    }
    ranking = FinalRankingJsonArray(ComputeFinalRanking(problem));
  }
  out["criteria"] = criteria;
  out["ranking"] = ranking;
  std::printf("%s\n", JsonText(out).c_str());
}

constexpr const char* kSolveCaption = "korplus-cli solve";

// A run that ends before solving: its messages on standard error, or with
// --json in the JSON, which then is all that standard output holds.
int EndBeforeSolving(MAIN& problem, const CliPlatform& platform, const SolveArguments& args, int code) {
  if (args.json) {
    PrintJson(problem, platform, RunReport{});
    return code;
  }
  for (const auto& m : platform.messages) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
  return code;
}

// The files asked for after the run; their messages go to standard error. The
// function and the final ranking exist only for an accepted model.
bool SaveAfterRun(MAIN& problem, const SolveArguments& args, CliPlatform& platform) {
  platform.echo = !args.json;
  bool ok = true;
  if (!args.saveRanking.empty()) {
    RankSave status = RankSave::kFailed;
    SaveRank(&problem, args.saveRanking, &status);
    if (status == RankSave::kFailed) ErroR("Error opening file");
    if (status == RankSave::kNothingToSave) ErroR("No ranking");
    ok = ok && status == RankSave::kSaved;
  }
  const bool wantsModel =
      !args.saveFunction.empty() || !args.finalRankingText.empty() || !args.finalRankingFile.empty();
  if (wantsModel && problem.FuncOK != 1) {
    platform.Note(kSolveCaption, "no accepted model, so no function or final ranking is written");
    return false;
  }
  if (!args.saveFunction.empty()) {
    FunctionSave status = FunctionSave::kFailed;
    SaveUTF(&problem, args.saveFunction, &status);
    ok = ok && status == FunctionSave::kSaved;
  }
  if (!args.finalRankingText.empty())
    ok = SaveFinalRankingText(args.finalRankingText, problem, nullptr) == FinalRankingSave::kDone && ok;
  if (!args.finalRankingFile.empty()) {
    const FinalRankingSave result =
        SaveFinalRankingFile(args.finalRankingFile, ListedTexts(ComputeFinalRanking(problem)), nullptr);
    ok = ok && result == FinalRankingSave::kDone;
  }
  return ok;
}

int Solve(const SolveArguments& args, CliPlatform& platform) {
  platform.echo = false;
  platform.answerYes = args.yes ? 1 : 0;
  platform.stopAtPoll = args.stopAfter;

  MAIN problem;
  if (!problem.TakeProblem(args.problemPath)) return EndBeforeSolving(problem, platform, args, kExitFailed);
  if (args.order.empty() && args.rankingFile.empty()) {
    platform.Note(kSolveCaption, "a reference ranking is needed (--order or --ranking)");
    return EndBeforeSolving(problem, platform, args, kExitUsage);
  }
  bool fileHasIntensities = false;
  if (!args.rankingFile.empty() && !LoadRankingFile(problem, args.rankingFile, fileHasIntensities))
    return EndBeforeSolving(problem, platform, args, kExitFailed);
  std::optional<UsageError> error;
  if (args.rankingFile.empty())
    if (auto refused = ReadOrder(problem, args.order)) error = UsageError{"--order: " + *refused};
  if (!error && args.intensities == kIntensitiesFromRanking) {
    error = args.rankingFile.empty() ? UsageError{"--intensities ranking needs a --ranking file"}
                                     : UseRankingIntensities(problem, fileHasIntensities);
  } else if (!error && !args.intensities.empty()) {
    error = ReadIntensities(problem, args.intensities);
  }
  if (!error && args.threshold && !(*args.threshold > 0.0f && *args.threshold <= 1.0f))
    error = UsageError{"--threshold: the threshold must lie in (0, 1]"};
  if (error) {
    platform.Note(kSolveCaption, error->text);
    return EndBeforeSolving(problem, platform, args, kExitUsage);
  }
  problem.Concave = args.concave;
  problem.IDE = args.ideal;
  problem.ANTI = args.antiIdeal;
  problem.BeepAfterAll = args.sound;

  RunReport report;
  report.mode = problem.USESCALE ? "intensities" : args.threshold ? "threshold" : "auto";
  SolveRunOptions options;
  options.userThreshold = args.threshold.has_value();
  options.threshold = args.threshold.value_or(0.0f);

  // The main window's Solve command checks the problem before the progress dialog opens.
  if (problem.GLOBALCheck()) {
    platform.lp = &problem.Problem;
    problem.SolvedKendall = std::numeric_limits<float>::quiet_NaN();
    int mainWindow = 0, progressBar = 0;
    report.accepted = SolveRun(problem, &mainWindow, &progressBar, options) == 1;
    report.hasResult = !std::isnan(problem.SolvedKendall);
    report.kendall = problem.SolvedKendall;
    report.error = problem.SolvedError;
    report.hasThreshold = !problem.USESCALE;
    report.threshold = args.threshold ? *args.threshold : problem.RightVAL;
    for (const auto& row : platform.rows) report.hasFunction = report.hasFunction || row.hasKendall;
    problem.SetActiveAlts();
  }
  // With --json the messages of the saves travel in the JSON too.
  bool saved = !args.json || SaveAfterRun(problem, args, platform);
  if (args.json)
    PrintJson(problem, platform, report);
  else
    PrintHuman(problem, platform, report);
  if (!args.json) saved = SaveAfterRun(problem, args, platform);
  return report.accepted && saved ? kExitOk : kExitFailed;
}

}  // namespace

void AddSolveCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand("solve", "Find a utility model that fits a reference ranking");
  auto args = std::make_shared<SolveArguments>();
  command->add_option("PROBLEM", args->problemPath, "the problem file")->required();
  auto* order = command->add_option(
      "--order", args->order, "the reference ranking: names separated by '>' (preferred) and '=' (indifferent)");
  auto* ranking = command->add_option("--ranking", args->rankingFile, "take the reference ranking from a ranking file");
  order->excludes(ranking);
  auto* threshold = command->add_option_function<float>(
      "--threshold", [args](float v) { args->threshold = v; }, "solve with this preference threshold, 0 < D <= 1");
  auto* intensities =
      command->add_option("--intensities", args->intensities,
                          "preference intensities V1,V2,... in ranking order, or 'ranking' for those of the --ranking file");
  threshold->excludes(intensities);
  command->add_flag("--concave", args->concave, "look for concave marginal utilities");
  command->add_flag("--ideal", args->ideal, "add the ideal alternative to the ranking while solving");
  command->add_flag("--anti-ideal", args->antiIdeal, "add the anti-ideal alternative to the ranking while solving");
  command->add_flag("--sound", args->sound, "beep when the solve ends");
  command->add_flag("--yes", args->yes, "answer Yes to every question (No by default)");
  command->add_option("--stop-after", args->stopAfter, "ask to stop at the N-th poll of the solver, and confirm")
      ->check(CLI::PositiveNumber);
  command->add_flag("--json", args->json, "print one JSON object");
  command->add_option("--save-ranking", args->saveRanking, "after the run, save the reference ranking (.r01)");
  command->add_option("--save-function", args->saveFunction, "save the accepted model with its ranking (.f01)");
  command->add_option("--final-ranking", args->finalRankingText, "export the final ranking as text (.t01)");
  command->add_option("--final-ranking-file", args->finalRankingFile, "save the final ranking file (.z01)");
  command->callback([args, &result, &platform] { result.exitCode = Solve(*args, platform); });
}
