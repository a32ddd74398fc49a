/*
 * Routes the desktop's reads and writes to the per-format loaders and savers, and turns their
 * outcomes into what the caller needs. A problem file is first matched to a format, then read
 * through that format's function, and the result records how it may be saved back. Most writers
 * and the problem reader pass the outcome through Told and return a bool, the ranking and function
 * readers hand the Outcome back untold, and the recovery pair reports by its result alone.
 * Companion files are found by name and time stamp.
 */
#include "desktop/document_files.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "files/csv_file.h"
#include "files/file_names.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "files/xmcda_file.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

namespace fs = std::filesystem;

// A companion written by the same save may be a little older than the problem
// file (a checkout or a copy writes one file after the other).
constexpr auto kCompanionSlack = std::chrono::seconds(5);

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so a byte above 127 must pass through
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// ".r01" ... ".r99" for letter 'r'.
bool IsNumberedExtension(const std::string& extension, char letter) {
  // The size test comes first so that the indexing stays in range. Only the extension's letter is
  // lowered, so letter must be given in lower case: ".R07" matches 'r', ".r7" does not.
  return extension.size() == 4 && extension[0] == '.' && std::tolower(static_cast<unsigned char>(extension[1])) == letter &&
         std::isdigit(static_cast<unsigned char>(extension[2])) && std::isdigit(static_cast<unsigned char>(extension[3]));
}

// Whether the name's extension is one the table of formats knows.
bool NamedLikeAFormat(const std::string& path) {
  const std::string extension = Lower(fs::path(path).extension().string());
  if (extension.empty()) return false;
  for (const FileFormat& format : FileFormats())
    if (extension == format.extension) return true;
  return IsNumberedExtension(extension, 'r') || IsNumberedExtension(extension, 'f') ||
         IsNumberedExtension(extension, 'z');
}

}  // namespace

const char* const kRankingLoadedNotice = kRankingLoaded;
const char* const kRankingSavedNotice = kRankingSaved;
const char* const kFunctionLoadedNotice = kFunctionLoaded;

const FileFormat& FormatOfFile(const std::string& path) { return FormatOfContent(path); }

bool OpensAsWork(const std::string& path) {
  const FileFormat& format = FormatOfFile(path);
  if (!format.read) return false;
  // Any other readable format opens whatever the file is called, but one taken for kKor also needs
  // a known extension: "cars.kor" or "cars.r01" passes, while "cars.abc" is refused.
  return format.id != FormatId::kKor || NamedLikeAFormat(path);
}

ProblemFileRead ReadProblemFile(Problem& problem, const std::string& path) {
  return ReadProblemFile(problem, path, FormatOfFile(path));
}

ProblemFileRead ReadProblemFile(Problem& problem, const std::string& path, const FileFormat& format) {
  ProblemFileRead result;
  // A format that holds no problem or has no reader returns read as false before problem is
  // touched, and nothing is shown.
  if (format.holds != FormatHolds::kProblem || !format.read) return result;
  FormatOptions options;
  // The PC import tells its faults as information, as it always has.
  const kor::MessageKind told = format.id == FormatId::kPc ? kor::MessageKind::SystemInfo : kor::MessageKind::SystemError;
  result.read = Told(format.read(problem, path, options), told);
  if (!result.read) return result;
  std::error_code error;
  switch (format.id) {
    case FormatId::kKor:
      result.format = WorkFormat::kKor;
      break;
    case FormatId::kXmcda:
      // A folder of XMCDA files, one element each, is read as one document but
      // saved as one file: Save asks for it.
      result.format = fs::is_directory(path, error) ? WorkFormat::kImported : WorkFormat::kXmcda;
      result.found = options.found;
      result.ranking = options.found.ranking;
      result.model = options.found.model;
      // The model is tested before the ranking, so a file that brought both gets the longest
      // notice.
      result.notice = result.model     ? "Problem, ranking and model imported."
                      : result.ranking ? "Problem and ranking imported."
                                       : "Problem imported.";
      break;
    default:
      result.format = WorkFormat::kImported;
      result.notice = "Problem imported.";
      break;
  }
  return result;
}

bool ReadXmcdaRanking(Problem& problem, const std::string& path) {
  return Told(LoadXmcdaRanking(problem, XmcdaFilesOf(path)));
}

Outcome ReadRankingFile(Problem& problem, const std::string& path) {
  Outcome loaded = LoadRankingFile(problem, path);
  // Cleared only after a successful load, so a refused file leaves the accepted state of the
  // current model as it was.
  if (loaded) problem.modelAccepted = 0;
  return loaded;
}

Outcome ReadFunctionFile(Problem& problem, const std::string& path) {
  Outcome loaded = LoadFunctionFile(problem, path);
  if (loaded) AdoptLoadedModel(problem);
  return loaded;
}

Outcome WriteRankingFile(Problem& problem, const std::string& path) { return SaveRankingFile(problem, path); }

bool WriteProblemFile(Problem& problem, const std::string& path) {
  return Told(FormatById(FormatId::kKor).write(problem, path, {}));
}

bool WriteRankingFileTold(Problem& problem, const std::string& path) { return Told(SaveRankingFile(problem, path)); }

bool WriteFunctionFile(Problem& problem, const std::string& path) { return Told(SaveFunctionFile(problem, path)); }

namespace {
// Shared by the XMCDA save and the recovery copy so that both hold the same parts; a part added
// here reaches both.
XmcdaParts WholeWork(Problem& problem, const FittedModel& fit) {
  XmcdaParts parts = AvailableXmcdaParts(problem);
  parts.fit = XmcdaFitOf(fit);
  return parts;
}
}  // namespace

bool WriteXmcdaWork(Problem& problem, const std::string& path, const FittedModel& fit) {
  return Told(SaveXmcda(problem, path, WholeWork(problem, fit)));
}

bool WriteCsvProblem(Problem& problem, const std::string& path) { return Told(SaveCsvProblem(problem, path)); }

bool WriteRecoveryCopy(Problem& problem, const std::string& path, const FittedModel& fit) {
  // Nobody asked for this file: what went wrong stays out of the user's way.
  return SaveXmcda(problem, path, WholeWork(problem, fit)).has_value();
}

bool ReadRecoveryCopy(Problem& problem, const std::string& path, XmcdaFound& found) {
  return ImportXmcda(problem, {path}, &found).has_value();
}

// Example for letter 'r': with cars.kor saved at 12:00:10, cars.r01 from 12:00:06 qualifies, since
// 06 plus 5 seconds is not before 10, but cars.r02 from 12:00:01 is passed over. Among those that
// qualify the latest wins, and on equal times the first one met stays. A problem file whose time
// cannot be read gives an empty result.
std::string CompanionFile(const std::string& problemPath, char letter) {
  std::error_code error;
  const fs::path problemFile(problemPath);
  const auto problemTime = fs::last_write_time(problemFile, error);
  if (error) return {};
  const std::string stem = problemFile.stem().string();
  fs::path newest;
  fs::file_time_type newestTime{};
  // A bare file name has an empty parent path, which could not be listed, so "." stands in for it.
  // A listing error ends the loop and keeps the best file found so far.
  for (fs::directory_iterator it(problemFile.parent_path().empty() ? fs::path(".") : problemFile.parent_path(), error), end;
       !error && it != end; it.increment(error)) {
    const fs::path& candidate = it->path();
    if (candidate.stem().string() != stem || !IsNumberedExtension(candidate.extension().string(), letter)) continue;
    std::error_code timeError;
    // Each entry has its own error code, so one unreadable file is skipped without ending the
    // search through error.
    if (!it->is_regular_file(timeError)) continue;
    const auto time = it->last_write_time(timeError);
    if (timeError || time + kCompanionSlack < problemTime) continue;
    if (newest.empty() || time > newestTime) {
      newest = candidate;
      newestTime = time;
    }
  }
  return newest.string();
}

std::string FreeNameBeside(const std::string& problemPath, char letter) {
  std::string name;
  GenFileName(problemPath, letter, name);
  return name;
}
