#pragma once
// Every file the desktop reads or writes for its document, in one place: the
// problem in any format of the table of formats, the ranking and function
// files, the XMCDA work file and the recovery copy. The commands decide when;
// this unit knows how, and what the user is told.
#include <optional>
#include <string>

#include "files/file_formats.h"
#include "port/fault.h"
#include "solver/fitted_model.h"

class Problem;

// How a problem file saves back: in place as a problem file with its ranking
// and model beside it, in place as one XMCDA file holding the whole work, or
// not at all (an import: Save asks for a file).
enum class WorkFormat { kKor, kXmcda, kImported };

// What reading a problem file found.
struct ProblemFileRead {
  bool read = false;
  WorkFormat format = WorkFormat::kKor;
  bool ranking = false;  // the file brought a reference ranking (XMCDA)
  bool model = false;    // and a model
  XmcdaFound found;
  // The confirmation of an import ("Problem, ranking and model imported."); empty for a problem file.
  std::string notice;
};

// The format a file holds: by the tag the binary files start with, else by its name.
const FileFormat& FormatOfFile(const std::string& path);
// Whether the desktop opens the file at all: its name or its contents say a
// format that can be read.
bool OpensAsWork(const std::string& path);

// Reads the problem file path (a problem file, PC, CSV or XMCDA: the file's
// format decides) into problem, which holds nothing the caller needs. A
// refusal is shown (a PC file's as information, as its import tells it).
ProblemFileRead ReadProblemFile(Problem& problem, const std::string& path);
// The same, read as a file of format whatever its name says (File, Import).
ProblemFileRead ReadProblemFile(Problem& problem, const std::string& path, const FileFormat& format);
// Reads only the ranking an XMCDA file holds.
bool ReadXmcdaRanking(Problem& problem, const std::string& path);

// The confirmations of the ranking and function files.
extern const char* const kRankingLoadedNotice;
extern const char* const kRankingSavedNotice;
extern const char* const kFunctionLoadedNotice;

// A ranking file into the reference ranking (the problem keeps its ranking
// when the file is refused); the model is then no longer valid. Nothing is
// shown: the caller tells the outcome.
[[nodiscard]] Outcome ReadRankingFile(Problem& problem, const std::string& path);
// A function file: the model and its reference ranking, taken in as a loaded model.
[[nodiscard]] Outcome ReadFunctionFile(Problem& problem, const std::string& path);
[[nodiscard]] Outcome WriteRankingFile(Problem& problem, const std::string& path);

// The writers that tell their own faults. Each file is written crash-safely.
bool WriteProblemFile(Problem& problem, const std::string& path);
bool WriteRankingFileTold(Problem& problem, const std::string& path);
bool WriteFunctionFile(Problem& problem, const std::string& path);
// The whole work as one XMCDA file: the problem, the ranking, the model with
// the LP it was fitted with, the final ranking.
bool WriteXmcdaWork(Problem& problem, const std::string& path, const FittedModel& fit);
bool WriteCsvProblem(Problem& problem, const std::string& path);

// The recovery copy: the whole work as XMCDA, written and read back without a
// word to the user (the result alone tells a failure).
bool WriteRecoveryCopy(Problem& problem, const std::string& path, const FittedModel& fit);
bool ReadRecoveryCopy(Problem& problem, const std::string& path, XmcdaFound& found);

// The ranking ('r') or function ('f') file that was saved with the problem
// file problemPath: the newest "name.r01" ... "name.r99" beside it that is not
// older than the problem file itself (a file left from before a save that
// wrote none is not the problem's any more). Empty when there is none.
std::string CompanionFile(const std::string& problemPath, char letter);
// The first free "name.r01" ... "name.r99" (the letter's) beside the problem file.
std::string FreeNameBeside(const std::string& problemPath, char letter);
