// korplus-cli show: prints a file of any format the program reads (a problem
// in any of its formats, a folder of XMCDA files, a ranking, function or
// final-ranking file), recognised by the tag it starts with or else by its
// name. Names are printed with their unprintable bytes escaped.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/cli_platform.h"
#include "cli/final_ranking_output.h"
#include "cli/problem_files.h"
#include "files/file_fault.h"
#include "files/file_formats.h"
#include "files/file_text.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "model/name_text.h"
#include "model/problem.h"
#include "port/messages.h"

// Declared ahead because ShowFile calls it before its definition.
int ShowProblem(const std::string& path);

namespace {

// A name from a file, safe to print, or the placeholder for none, padded to
// width columns as a terminal shows it (accented and wide letters counted as
// they show, not by their bytes).
std::string Shown(const std::string& name, int width, const char* none = "(no name)") {
  return PadToWidth(name.empty() ? std::string(none) : TerminalText(name), width);
}

void PrintCriterion(int position, const Criterion& c) {
  std::printf("  %2d. %s %s %-4s %d breakpoints  %s\n", position + 1, Shown(c.CritName, 24).c_str(),
              Shown(c.CritUnit, 10, "-").c_str(), c.CrKind == 1 ? "gain" : "cost", c.Breaks,
              c.Active ? "in use" : "not in use");
}

void PrintAlternative(const Problem& problem, const Alternative& a) {
  std::printf("  %s", Shown(a.Name, 24).c_str());
  for (int j = 0; j < a.CritNumber && j < static_cast<int>(a.Value.size()); ++j) {
    const int digits = j < problem.criterionCount ? problem.criteria[j].decimals : 2;
    std::printf(" %12.*f", digits, a.Value[j]);
  }
  std::printf("\n");
}

// The classes of a stored ranking are numbered from 1; a new class starts where the flag changes.
void PrintRankingEntries(const RankingFileData& ranking) {
  std::printf("Ranking (%d entries%s):\n", static_cast<int>(ranking.entries.size()),
              ranking.scale ? ", with intensities" : "");
  int rankClass = 0;
  for (size_t k = 0; k < ranking.entries.size(); ++k) {
    const RankingFileEntry& e = ranking.entries[k];
    if (k == 0 || e.classFlag != ranking.entries[k - 1].classFlag) ++rankClass;
    std::printf("  class %2d  %s", rankClass, Shown(e.name, 24).c_str());
    if (ranking.scale) std::printf("  intensity %s", FloatText(e.intensity).c_str());
    std::printf("\n");
  }
}

void PrintFunction(const FunctionFileCriterion& c) {
  std::printf("  %s %-4s %d breakpoints  %d decimals  range %s .. %s", Shown(c.name, 24).c_str(),
              c.direction == 1 ? "gain" : "cost", c.breaks, c.decimals, FloatText(c.minValue).c_str(),
              FloatText(c.maxValue).c_str());
  if (c.minInUse) std::printf("  used from %s", FloatText(c.minUseValue).c_str());
  if (c.maxInUse) std::printf("  used up to %s", FloatText(c.maxUseValue).c_str());
  std::printf("\n");
  for (int i = 0; i < c.breaks; ++i)
    std::printf("      %14s  u = %s\n", FloatText(c.alfa[i]).c_str(), FloatText(c.utility[i]).c_str());
}

// Names the file that could not be shown and the kind it was read as.
int Unreadable(const std::string& path, const char* kind) {
  std::fprintf(stderr, "korplus-cli show: %s cannot be read as a %s file\n", TerminalText(path).c_str(), kind);
  return kExitFailed;
}

int ShowRanking(std::FILE* file, const std::string& path) {
  RankingFileData ranking;
  const RankingPartRead read = ReadRankingPart(file, ranking);
  if (read != RankingPartRead::kOk) {
    // Without a problem to match, every fault of the file is a bad format, with its cause.
    const Fault fault = RankingPartFault(read, path);
    ShowFault(NamedFault(fault.kind, kRankingBadFormat, path, fault.cause));
    return Unreadable(path, "ranking");
  }
  std::printf("Ranking file %s\n", TerminalText(path).c_str());
  PrintRankingEntries(ranking);
  return kExitOk;
}

int ShowFunction(std::FILE* file, const std::string& path) {
  FunctionFileData data;
  std::string cause;
  if (ReadFunctionFile(file, kMaxFunctionRecords, data, &cause) != FunctionLoad::kLoaded) {
    ShowFault(FunctionLoadFault(FunctionLoad::kBadFormat, path, cause, static_cast<int>(data.criteria.size()) + 1));
    return Unreadable(path, "function");
  }
  std::printf("Function file %s\n", TerminalText(path).c_str());
  std::printf("Criteria (%d):\n", static_cast<int>(data.criteria.size()));
  for (const FunctionFileCriterion& c : data.criteria) PrintFunction(c);
  PrintRankingEntries(data.ranking);
  return kExitOk;
}

int ShowFinalRanking(const std::string& path) {
  const Result<std::vector<std::string>> lines = LoadFinalRankingFile(path);
  if (!lines) {
    // The dialog passes a file of another kind over in silence; show says what it is not.
    const Fault& fault = lines.error();
    if (fault.text.empty()) ShowError(path + ": " + fault.cause);
    else ShowFault(fault, kor::MessageKind::Error);
    return Unreadable(path, "final ranking");
  }
  std::printf("Final ranking file %s\n", TerminalText(path).c_str());
  for (const std::string& line : *lines) std::printf("%s\n", TerminalText(line).c_str());
  return kExitOk;
}

}  // namespace

// Dispatches on what the content holds. Ranking and function files share one branch because both
// are read from an open file, under the same size cap; the other kinds are handed on by path.
int ShowFile(const std::string& path) {
  const FileFormat& format = FormatOfContent(path);
  switch (format.holds) {
    case FormatHolds::kRanking:
    case FormatHolds::kFunction: {
      std::string why;
      InputFile file = OpenForReading(path, read_cap::kFunction, &why);
      if (!file) {
        ShowError(CannotOpenMessage("Unable to open a file", path, read_cap::kFunction));
        return Unreadable(path, format.holds == FormatHolds::kRanking ? "ranking" : "function");
      }
      return format.holds == FormatHolds::kRanking ? ShowRanking(file.get(), path) : ShowFunction(file.get(), path);
    }
    case FormatHolds::kFinalRanking: return ShowFinalRanking(path);
    // Leaves the switch for ShowProblem below.
    case FormatHolds::kProblem: break;
  }
  return ShowProblem(path);
}

// ReadProblemFile chooses its reader by the file's name, whatever the content check in ShowFile
// found.
int ShowProblem(const std::string& path) {
  Problem problem;
  if (!ReadProblemFile(problem, path)) return Unreadable(path, "problem");
  std::printf("Problem %s\n", TerminalText(path).c_str());
  std::printf("Criteria (%d):\n", problem.criterionCount);
  for (int j = 0; j < problem.criterionCount; ++j) PrintCriterion(j, problem.criteria[j]);
  std::printf("Alternatives (%d):\n", problem.alternativeCount);
  for (int i = 0; i < problem.alternativeCount; ++i) PrintAlternative(problem, problem.alternatives[i]);
  // An XMCDA problem may bring its reference ranking.
  if (problem.ranking.entryCount > 0) {
    // Copied into the form a ranking file is read into, so that PrintRankingEntries serves both.
    // The problem stores indices, so each name is looked up through alternativeIndex.
    RankingFileData ranking;
    ranking.scale = problem.useIntensities;
    for (int k = 0; k < problem.ranking.entryCount; ++k)
      ranking.entries.push_back({problem.alternatives[problem.ranking.alternativeIndex[k]].Name,
                                 problem.ranking.classFlag[k], problem.ranking.intensity[k]});
    PrintRankingEntries(ranking);
  }
  return kExitOk;
}

void AddShowCommand(CLI::App& app, CommandResult& result) {
  auto* command = app.add_subcommand(
      "show",
      "Print a problem (.kor, .pc, .csv, .txt, .xlsx, .ods, .xml or a folder of XMCDA files), ranking, function or "
      "final-ranking file");
  auto path = std::make_shared<std::string>();
  command->add_option("FILE", *path, "the file to show")->required();
  command->callback([path, &result] { result.exitCode = ShowFile(*path); });
}
