#include "python/script_files.h"

#include <cctype>

#include "files/atomic_file.h"
#include "files/file_formats.h"
#include "files/file_text.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/pc_import.h"
#include "files/ranking_file.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

// Runs io, which hands back an Outcome, with whatever it shows collected (the
// notice of a recovery file), and makes the outcome of both.
template <class Io>
FileOutcome Collect(Io io) {
  ScriptPlatform platform;
  FileOutcome outcome;
  std::optional<Outcome> done;
  {
    kor::ThreadPlatform scope(platform);
    done.emplace(io());
  }
  outcome.messages = std::move(platform.messages);
  outcome.ok = done->has_value();
  if (!outcome.ok) {
    outcome.fault = FileFaultOf(done->error());
    return outcome;
  }
  for (const std::string& warning : (*done)->warnings)
    outcome.messages.push_back({kor::MessageKind::Warning, kor::CaptionOf(kor::MessageKind::Warning), warning, -1});
  return outcome;
}

Outcome Refused(const std::string& path, const std::string& text) {
  Fault fault;
  fault.path = path;
  fault.cause = fault.text = text;
  return fault;
}

void TellRecoveryFile(const std::string& path) {
  const std::string recovery = FindRecoveryFile(path);
  if (!recovery.empty())
    ShowWarning(nullptr, RecoveryNotice(path, recovery) + " Copy it over " + path + " to take them back, or remove it.");
}

// ".t01" to ".t99": the text of a final ranking, which the table of formats
// does not read and so does not list.
bool IsFinalRankingText(const std::string& path) {
  const size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = path.substr(dot);
  return extension.size() == 4 && (extension[1] == 't' || extension[1] == 'T') &&
         std::isdigit(static_cast<unsigned char>(extension[2])) && std::isdigit(static_cast<unsigned char>(extension[3]));
}

constexpr const char* kNoAcceptedModel = "no accepted model, so no function or final ranking is written";

}  // namespace

FileOutcome ReadProblemAt(Problem& problem, const std::string& path, XmcdaFound& found, bool& hasIntensities) {
  const FileFormat& named = FormatOfName(path);
  // Only a problem format is a problem: any other file is read as a problem file, which refuses it.
  const FileFormat& format = named.holds == FormatHolds::kProblem ? named : FormatById(FormatId::kKor);
  FileOutcome outcome = Collect([&]() -> Outcome {
    TellRecoveryFile(path);
    FormatOptions options;
    Outcome read = format.read(problem, path, options);
    if (!read) return read;
    found = options.found;
    hasIntensities = problem.ranking.entryCount > 0 && problem.useIntensities != 0;
    problem.useIntensities = 0;
    return read;
  });
  // The PC import tells its faults as information, as the main window's import does.
  if (format.id == FormatId::kPc) outcome.fault.caption = kor::CaptionOf(kor::MessageKind::SystemInfo);
  return outcome;
}

FileOutcome ReadRankingAt(Problem& problem, const std::string& path, bool& hasIntensities) {
  return Collect([&]() -> Outcome {
    const bool xmcda = FormatOfName(path).id == FormatId::kXmcda;
    Outcome read = xmcda ? LoadXmcdaRanking(problem, XmcdaFilesOf(path)) : LoadRankingFile(problem, path);
    if (!read) return read;
    hasIntensities = problem.useIntensities != 0;
    problem.useIntensities = 0;
    problem.modelAccepted = 0;
    return read;
  });
}

FileOutcome ReadFunctionAt(Problem& problem, const std::string& path, bool& hasIntensities) {
  return Collect([&]() -> Outcome {
    Outcome read = LoadFunctionFile(problem, path);
    if (!read) return read;
    AdoptLoadedModel(problem);
    // Only the alternatives that the loaded ranges allow are ranked, as after a solve.
    problem.MarkUsableAlternatives();
    hasIntensities = problem.useIntensities != 0;
    problem.useIntensities = 0;
    return read;
  });
}

FileOutcome WriteFileAt(Problem& problem, const std::string& path, int xmcdaVersion,
                        const std::optional<XmcdaFit>& fit) {
  return Collect([&]() -> Outcome {
    const bool text = IsFinalRankingText(path);
    const FileFormat& format = text ? FormatById(FormatId::kFinalRanking) : FormatOfName(path);
    if (format.holds == FormatHolds::kProblem) {
      if (!format.write) return Refused(path, FormatMessage("a %s file can be read, not written: %s", format.extension, path.c_str()));
      FormatOptions options;
      options.xmcdaVersion = xmcdaVersion;
      options.found.fit = fit;
      return format.write(problem, path, options);
    }
    if (format.holds == FormatHolds::kRanking) return format.write(problem, path, FormatOptions{});
    if (problem.modelAccepted != 1) return Refused(path, kNoAcceptedModel);
    if (format.holds == FormatHolds::kFunction) return SaveFunctionFile(problem, path);
    if (text) return SaveFinalRankingText(path, problem);
    return SaveFinalRankingFile(path, ListedTexts(ComputeFinalRanking(problem)));
  });
}
