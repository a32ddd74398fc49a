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

// Runs io with its messages collected, and makes the outcome of them.
template <class Io>
FileOutcome Collect(const std::string& path, Io io) {
  ScriptPlatform platform;
  FileOutcome outcome;
  {
    kor::ThreadPlatform scope(platform);
    outcome.ok = io(platform);
  }
  outcome.messages = platform.messages;
  if (!outcome.ok) outcome.fault = FileFaultOf(outcome.messages, path);
  return outcome;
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
  return Collect(path, [&](ScriptPlatform&) {
    TellRecoveryFile(path);
    const FileFormat& named = FormatOfName(path);
    // Only a problem format is a problem: any other file is read as a problem file, which refuses it.
    const FileFormat& format = named.holds == FormatHolds::kProblem ? named : FormatById(FormatId::kKor);
    // The import tells of a file it cannot open as information; here it is a refusal like any other.
    if (format.id == FormatId::kPc && !OpenForReading(path, read_cap::kPc)) {
      ShowError(CannotOpenMessage(kPcCannotOpen, path, read_cap::kPc));
      return false;
    }
    FormatOptions options;
    if (!format.read(problem, path, options)) return false;
    found = options.found;
    hasIntensities = problem.ranking.entryCount > 0 && problem.useIntensities != 0;
    problem.useIntensities = 0;
    return true;
  });
}

FileOutcome ReadRankingAt(Problem& problem, const std::string& path, bool& hasIntensities) {
  return Collect(path, [&](ScriptPlatform&) {
    if (FormatOfName(path).id == FormatId::kXmcda) {
      if (!LoadXmcdaRanking(problem, XmcdaFilesOf(path))) return false;
    } else {
      RankLoad status = RankLoad::kCannotOpen;
      RankingFileReader(&problem, path, &status);
      if (status != RankLoad::kLoaded) {
        ShowError(RankLoadReport(status, path));
        return false;
      }
    }
    hasIntensities = problem.useIntensities != 0;
    problem.useIntensities = 0;
    problem.modelAccepted = 0;
    return true;
  });
}

FileOutcome ReadFunctionAt(Problem& problem, const std::string& path, bool& hasIntensities) {
  return Collect(path, [&](ScriptPlatform&) {
    FunctionLoad status = FunctionLoad::kCannotOpen;
    FunctionFileReader(&problem, path, &status);
    if (status != FunctionLoad::kLoaded) {
      ShowError(FunctionLoadReport(status, path));
      return false;
    }
    AdoptLoadedModel(problem);
    // Only the alternatives that the loaded ranges allow are ranked, as after a solve.
    problem.MarkUsableAlternatives();
    hasIntensities = problem.useIntensities != 0;
    problem.useIntensities = 0;
    return true;
  });
}

FileOutcome WriteFileAt(Problem& problem, const std::string& path, int xmcdaVersion,
                        const std::optional<XmcdaFit>& fit) {
  return Collect(path, [&](ScriptPlatform& platform) {
    const bool text = IsFinalRankingText(path);
    const FileFormat& format = text ? FormatById(FormatId::kFinalRanking) : FormatOfName(path);
    if (format.holds == FormatHolds::kProblem) {
      if (!format.write) {
        ShowError(FormatMessage("a %s file can be read, not written: %s", format.extension, path.c_str()));
        return false;
      }
      FormatOptions options;
      options.xmcdaVersion = xmcdaVersion;
      options.found.fit = fit;
      return format.write(problem, path, options) != 0;
    }
    if (format.holds == FormatHolds::kRanking) return format.write(problem, path, FormatOptions{}) != 0;
    if (problem.modelAccepted != 1) {
      platform.Message(kor::MessageKind::Error, nullptr, kNoAcceptedModel);
      return false;
    }
    if (format.holds == FormatHolds::kFunction) {
      FunctionSave status = FunctionSave::kFailed;
      FunctionFileWriter(&problem, path, &status);
      return status == FunctionSave::kSaved;
    }
    if (text) return SaveFinalRankingText(path, problem, nullptr) == FinalRankingSave::kDone;
    return SaveFinalRankingFile(path, ListedTexts(ComputeFinalRanking(problem)), nullptr) == FinalRankingSave::kDone;
  });
}
