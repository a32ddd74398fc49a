// korplus-cli rank: loads a function file (with its reference ranking) into a
// problem and prints the final ranking of every alternative in use.
#include <cstdio>
#include <string>

#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "cli/problem_files.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

struct RankOptions {
  std::string problem;
  std::string function;
  std::string finalRanking;
  std::string saveXmcda;
  std::string finalRankingCsv;
  bool json = false;
};

// What rank does; its messages reach the platform. ranked: the final ranking
// was computed (an export may still fail after it).
int RankInto(const RankOptions& options, CliPlatform& platform, std::vector<FinalRankingLine>& lines, bool& ranked) {
  Problem problem;
  XmcdaFound found;
  if (!ReadProblemFile(problem, options.problem, nullptr, &found)) return kExitFailed;
  // An XMCDA problem may bring its model, with what it keeps of the LP the
  // model was fitted with; a function file replaces both.
  if (!options.function.empty()) {
    if (!LoadFunctionIntoProblem(problem, options.function)) return kExitFailed;
    found.fit.reset();
  }
  if (problem.modelAccepted != 1) {
    platform.Note("korplus-cli rank", "no model: give a --function file or an XMCDA problem with its functions");
    return kExitUsage;
  }
  lines = ComputeFinalRanking(problem);
  ranked = true;
  if (!options.finalRanking.empty() &&
      !Told(SaveFinalRankingText(options.finalRanking, problem), kor::MessageKind::Error))
    return kExitFailed;
  return SaveInterchangeFiles(problem, options.saveXmcda, options.finalRankingCsv, found.fit) ? kExitOk : kExitFailed;
}

int Rank(const RankOptions& options, CliPlatform& platform) {
  // With --json the messages travel in the JSON, and standard output holds nothing else.
  platform.echo = !options.json;
  std::vector<FinalRankingLine> lines;
  bool ranked = false;
  const int code = RankInto(options, platform, lines, ranked);
  if (options.json) {
    nlohmann::ordered_json out;
    out["messages"] = MessagesJson(platform.messages);
    out["ranking"] = FinalRankingJson(lines);
    std::printf("%s\n", JsonText(out).c_str());
  } else if (ranked) {
    PrintFinalRankingText(lines);
  }
  return code;
}

}  // namespace

int LoadFunctionIntoProblem(Problem& problem, const std::string& path) {
  // The messages the main window shows for the outcomes of loading a function file.
  const Outcome loaded = LoadFunctionFile(problem, path);
  if (!loaded) {
    ShowError(BriefText(loaded.error()));
    return 0;
  }
  ShowInfo(kFunctionLoaded);
  AdoptLoadedModel(problem);
  // Only the alternatives that the loaded ranges allow are ranked, as after a solve.
  problem.MarkUsableAlternatives();
  return 1;
}

void AddRankCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand("rank", "Load a function file into a problem and print the final ranking");
  auto options = std::make_shared<RankOptions>();
  command->add_option("PROBLEM", options->problem, "the problem (.kor, .pc, .csv or .xml)")->required();
  command->add_option("--function", options->function,
                      "the function file (.f01 ...) to load; an XMCDA problem may hold its functions instead");
  command->add_flag("--json", options->json,
                    "print {\"messages\": [...], \"ranking\": [...]} instead of the messages and the listed lines");
  command->add_option("--final-ranking", options->finalRanking, "also export the final ranking as text to this file");
  command->add_option("--save-xmcda", options->saveXmcda, "save the problem, ranking, model and final ranking as XMCDA");
  command->add_option("--final-ranking-csv", options->finalRankingCsv, "export the final ranking as CSV");
  command->callback([options, &result, &platform] { result.exitCode = Rank(*options, platform); });
}
