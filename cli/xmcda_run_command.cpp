// korplus-cli xmcda-run: one program step of an XMCDA workflow. It reads the
// problem and its reference ranking from the XMCDA files of a folder, solves
// (and with explain also analyses the model), and writes every result as a
// file of its own in the output folder, with messages.xml holding the step's
// messages and status, in the XMCDA version of the files it read unless told
// another. A step whose data are refused still ends with 0: the status says
// why, as workflow engines expect.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/fitting_models.h"
#include "cli/cli_platform.h"
#include "cli/commands.h"
#include "cli/solve_arguments.h"
#include "files/xmcda_file.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

struct XmcdaRunArguments {
  std::string input;
  std::string output;
  std::string mode = "solve";
  int version = 3;
  bool versionGiven = false;  // else the results are written in the version of the files read
  SolveOptionArguments solve;
};

// The names of the files a step writes.
namespace result_file {
constexpr const char* kMessages = "messages.xml";
constexpr const char* kValueFunctions = "valueFunctions.xml";
constexpr const char* kUtilities = "utilities.xml";
constexpr const char* kRanks = "ranks.xml";
constexpr const char* kWeightRanges = "weightRanges.xml";
constexpr const char* kNecessary = "necessaryPreferences.xml";
constexpr const char* kPossible = "possiblePreferences.xml";
}  // namespace result_file

class Step {
 public:
  Step(const XmcdaRunArguments& args, CliPlatform& platform) : args_(args), platform_(platform), version_(args.version) {}

  int Run();

 private:
  std::string Out(const char* name) const { return (std::filesystem::path(args_.output) / name).string(); }
  bool Solve(Problem& problem, XmcdaFound& found);
  bool Explain(Problem& problem, const XmcdaIds& ids);
  bool WriteResults(Problem& problem, const XmcdaIds& ids);
  int Finish(const std::string& status);

  const XmcdaRunArguments& args_;
  CliPlatform& platform_;
  int version_ = 3;  // of the results written
  float kendall_ = 0;
  // A copy, because the RunResult it comes from ends with Solve while Explain still needs the
  // model.
  FittedModel model_;
};

bool Step::Solve(Problem& problem, XmcdaFound& found) {
  const std::vector<std::string> files = XmcdaFilesOf(args_.input);
  if (files.empty() || files.front() == args_.input) {
    ShowError(args_.input + " is no folder of XMCDA (.xml) files");
    return false;
  }
  const Outcome imported = ImportXmcda(problem, files, &found);
  // The answer speaks the version of the question, also when the data are refused.
  if (!args_.versionGiven) version_ = found.version;
  if (!Told(imported)) return false;
  if (problem.ranking.entryCount == 0) {
    ShowError("The files hold no reference ranking (alternativesValues of ranks)");
    return false;
  }
  if (ApplyRankingAndOptions(problem, args_.solve, platform_, "xmcda-run") != kExitOk) return false;
  const RunResult result = RunSolve(problem, args_.solve, platform_);
  if (!result.Accepted() || !result.report.model || problem.modelAccepted != 1) {
    ShowError("No model was accepted for the reference ranking");
    return false;
  }
  kendall_ = result.report.kendall;
  model_ = *result.report.model;
  return true;
}

bool Step::Explain(Problem& problem, const XmcdaIds& ids) {
  AnalysisProblem snapshot;
  if (!TakeAnalysisProblem(problem, model_, snapshot)) {
    ShowError("Fewer than two ranked alternatives or no criterion in use: nothing to explain");
    return false;
  }
  AnalysisControl control;
  const WeightReport weights = FindWeightRanges(snapshot, control);
  const PreferenceReport preferences = FindPreferences(snapshot, control);
  if (weights.status != AnalysisStatus::Done || preferences.status != AnalysisStatus::Done) {
    ShowError("An LP of the analyses could not be solved");
    return false;
  }
  std::vector<XmcdaInterval> ranges;
  for (const WeightRange& r : weights.ranges) ranges.push_back({r.criterion, r.min, r.max});
  std::vector<std::pair<int, int>> necessary, possible;
  for (int a = 0; a < preferences.alternatives; ++a)
    for (int b = 0; b < preferences.alternatives; ++b) {
      if (a == b) continue;
      const int first = snapshot.alternatives[a].alternative, second = snapshot.alternatives[b].alternative;
      if (preferences.Necessary(a, b)) necessary.emplace_back(first, second);
      if (preferences.Possible(a, b)) possible.emplace_back(first, second);
    }
  return Told(SaveXmcdaCriteriaIntervals(problem, Out(result_file::kWeightRanges), "weightRanges", ranges, ids,
                                         version_)) &&
         Told(SaveXmcdaAlternativePairs(problem, Out(result_file::kNecessary), "necessaryPreferences", necessary, ids,
                                        version_)) &&
         Told(SaveXmcdaAlternativePairs(problem, Out(result_file::kPossible), "possiblePreferences", possible, ids,
                                        version_));
}

bool Step::WriteResults(Problem& problem, const XmcdaIds& ids) {
  return Told(SaveXmcdaResult(problem, Out(result_file::kValueFunctions), XmcdaResult::kValueFunctions, ids,
                              version_)) &&
         Told(SaveXmcdaResult(problem, Out(result_file::kUtilities), XmcdaResult::kUtilities, ids, version_)) &&
         Told(SaveXmcdaResult(problem, Out(result_file::kRanks), XmcdaResult::kRanks, ids, version_));
}

int Step::Finish(const std::string& status) {
  std::vector<XmcdaMessage> messages;
  for (const CliMessage& m : platform_.messages)
    messages.push_back({m.caption.rfind("Error", 0) == 0 || m.caption == "korplus-cli xmcda-run", m.caption + ": " + m.text});
  // Only a folder that takes no messages file leaves the workflow without an answer.
  return Told(SaveXmcdaMessages(Out(result_file::kMessages), status, messages, version_)) ? kExitOk : kExitFailed;
}

int Step::Run() {
  // Messages are not echoed; Finish takes them from platform_.messages.
  platform_.echo = false;
  platform_.answerYes = 1;  // a workflow has no one to ask: the model offered is accepted
  std::error_code error;
  // This overload sets error instead of throwing. If the folder cannot be made, the step still
  // runs on to Finish, whose save decides the exit code.
  std::filesystem::create_directories(args_.output, error);
  Problem problem;
  XmcdaFound found;
  if (!Solve(problem, found)) return Finish("error");
  // Must follow Solve, because the import fills found.
  const XmcdaIds ids = IdsOf(problem, found);
  // Written before the analyses, so a failed explain still leaves the value functions, utilities
  // and ranks, with the status error.
  if (!WriteResults(problem, ids)) return Finish("error");
  if (args_.mode == "explain" && !Explain(problem, ids)) return Finish("error");
  ShowInfo(FormatMessage("Model accepted: Kendall's tau %.3f", kendall_));
  return Finish("ok");
}

}  // namespace

void AddXmcdaRunCommand(CLI::App& app, CommandResult& result, CliPlatform& platform) {
  auto* command = app.add_subcommand(
      "xmcda-run", "One step of an XMCDA workflow: read a folder of XMCDA files, write each result as a file of its own");
  auto args = std::make_shared<XmcdaRunArguments>();
  command->add_option("--input", args->input, "the folder of XMCDA files to read (alternatives, criteria, performance table, ranks)")
      ->required();
  command->add_option("--output", args->output, "the folder the results and messages.xml are written to")->required();
  command->add_option("MODE", args->mode, "solve (the value functions and the final ranking) or explain (also the weight ranges and the necessary and possible preferences)")
      ->check(CLI::IsMember({"solve", "explain"}))
      ->capture_default_str();
  command->add_option("--threshold", args->solve.threshold, "solve with this preference threshold, in (0, 1]");
  command->add_flag("--ideal", args->solve.ideal, "add the ideal alternative to the ranking while solving");
  command->add_flag("--anti-ideal", args->solve.antiIdeal, "add the anti-ideal alternative to the ranking while solving");
  command->add_flag("--concave", args->solve.concave, "look for concave marginal utilities");
  AddXmcdaVersionOption(command, args->version);
  command->callback([command, args, &result, &platform] {
    args->versionGiven = command->count("--xmcda-version") > 0;
    result.exitCode = Step(*args, platform).Run();
  });
}
