// korplus-cli rank: loads a function file (with its reference ranking) into a
// problem and prints the final ranking of every alternative in use.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/final_ranking_output.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

struct RankOptions {
  std::string problem;
  std::string function;
  std::string finalRanking;
  bool json = false;
};

// The messages the main window shows for the outcomes of loading a function file.
void ReportFunctionLoad(FunctionLoad status) {
  if (status == FunctionLoad::kLoaded)
    Info(FunctionLoadMessage(status));
  else
    ErroR(FunctionLoadMessage(status));
}

int Rank(const RankOptions& options) {
  MAIN problem;
  if (!problem.TakeProblem(options.problem)) return kExitFailed;
  if (!LoadFunctionIntoProblem(problem, options.function)) return kExitFailed;
  const std::vector<FinalRankingLine> lines = ComputeFinalRanking(problem);
  if (options.json)
    std::printf("%s\n", FinalRankingJson(lines).c_str());
  else
    PrintFinalRankingText(lines);
  if (!options.finalRanking.empty() &&
      SaveFinalRankingText(options.finalRanking, problem, nullptr) != FinalRankingSave::kDone)
    return kExitFailed;
  return kExitOk;
}

}  // namespace

int LoadFunctionIntoProblem(MAIN& problem, const std::string& path) {
  FunctionLoad status = FunctionLoad::kCannotOpen;
  LoadUTF(&problem, path, &status);
  ReportFunctionLoad(status);
  if (status != FunctionLoad::kLoaded) return 0;
  // As after a solve: the criteria in use first, the alternatives their ranges allow.
  problem.UCrNumber = problem.CritForUse();
  problem.SetActiveAlts();
  problem.FuncOK = 1;
  return 1;
}

void AddRankCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand("rank", "Load a function file into a problem and print the final ranking");
  auto options = std::make_shared<RankOptions>();
  command->add_option("PROBLEM", options->problem, "the problem file")->required();
  command->add_option("--function", options->function, "the function file (.f01 ...) to load")->required();
  command->add_flag("--json", options->json, "print {\"ranking\": [...]} instead of the listed lines");
  command->add_option("--final-ranking", options->finalRanking, "also export the final ranking as text to this file");
  command->callback([options, &result] { result.exitCode = Rank(*options); });
}
