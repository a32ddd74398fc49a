// korplus-cli rank: loads a function file (with its reference ranking) into a
// problem and prints the final ranking of every alternative in use.
#include <cstdio>
#include <string>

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

// The messages the main window shows for the outcomes of loading a function file.
void ReportFunctionLoad(int status) {
  if (status == kFunctionLoaded)
    Info(FunctionLoadMessage(status));
  else
    ErroR(FunctionLoadMessage(status));
}

int Rank(const RankOptions& options) {
  MAIN problem;
  if (!ReadProblemFile(problem, options.problem)) return kExitFailed;
  // An XMCDA problem may bring its model; a function file replaces it.
  if (!options.function.empty() && !LoadFunctionIntoProblem(problem, options.function)) return kExitFailed;
  if (problem.FuncOK != 1) {
    std::fprintf(stderr, "korplus-cli rank: no model: give a --function file or an XMCDA problem with its functions\n");
    return kExitUsage;
  }
  const std::vector<FinalRankingLine> lines = ComputeFinalRanking(problem);
  if (options.json)
    std::printf("%s\n", FinalRankingJson(lines).c_str());
  else
    PrintFinalRankingText(lines);
  if (!options.finalRanking.empty() &&
      SaveFinalRankingText(options.finalRanking, problem, nullptr) != kFinalRankingDone)
    return kExitFailed;
  return SaveInterchangeFiles(problem, options.saveXmcda, options.finalRankingCsv) ? kExitOk : kExitFailed;
}

}  // namespace

int LoadFunctionIntoProblem(MAIN& problem, const std::string& path) {
  int status = -1;
  LoadUTF(&problem, path, &status);
  ReportFunctionLoad(status);
  if (status != kFunctionLoaded) return 0;
  AdoptLoadedModel(problem);
  // Only the alternatives that the loaded ranges allow are ranked, as after a solve.
  problem.SetActiveAlts();
  return 1;
}

void AddRankCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand("rank", "Load a function file into a problem and print the final ranking");
  auto options = std::make_shared<RankOptions>();
  command->add_option("PROBLEM", options->problem, "the problem (.kor, .pc, .csv or .xml)")->required();
  command->add_option("--function", options->function,
                      "the function file (.f01 ...) to load; an XMCDA problem may hold its functions instead");
  command->add_flag("--json", options->json, "print {\"ranking\": [...]} instead of the listed lines");
  command->add_option("--final-ranking", options->finalRanking, "also export the final ranking as text to this file");
  command->add_option("--save-xmcda", options->saveXmcda, "save the problem, ranking, model and final ranking as XMCDA");
  command->add_option("--final-ranking-csv", options->finalRankingCsv, "export the final ranking as CSV");
  command->callback([options, &result] { result.exitCode = Rank(*options); });
}
