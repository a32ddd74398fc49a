/*
 * Picks a file format from the path's name and hands reading or writing to the functions in that
 * format's table entry. Reading first warns of a recovery file, then loads the problem and passes
 * on what the import found. Both directions fall back to the problem file format when the name
 * stands for something other than a problem, and both return 1 on success and 0 on failure.
 */
#include "cli/problem_files.h"

#include <cstdio>

#include "files/atomic_file.h"
#include "files/file_formats.h"
#include "files/problem_file.h"
#include "model/problem.h"
#include "port/messages.h"

ProblemFormat FormatOf(const std::string& path) {
  switch (FormatOfName(path).id) {
    case FormatId::kPc: return ProblemFormat::kPc;
    case FormatId::kCsv: return ProblemFormat::kCsv;
    case FormatId::kXmcda: return ProblemFormat::kXmcda;
    default: return ProblemFormat::kKor;
  }
}

void ReportRecoveryFile(const std::string& path) {
  const std::string recovery = FindRecoveryFile(path);
  if (!recovery.empty())
    ShowWarning(nullptr, RecoveryNotice(path, recovery) + " Copy it over " + path + " to take them back, or remove it.");
}

int ReadProblemFile(Problem& problem, const std::string& path, bool* hasRanking, XmcdaFound* found) {
  // Cleared before anything can fail, so a refused file leaves it false; found is set only after a
  // successful read.
  if (hasRanking) *hasRanking = false;
  ReportRecoveryFile(path);
  const FileFormat& format = FormatOfName(path);
  // Only a problem format is a problem: any other file is read as a problem file, which refuses it.
  const FileFormat& problemFormat = format.holds == FormatHolds::kProblem ? format : FormatById(FormatId::kKor);
  FormatOptions options;
  // The PC import tells its faults as information, as the main window's import does.
  const kor::MessageKind kind =
      problemFormat.id == FormatId::kPc ? kor::MessageKind::SystemInfo : kor::MessageKind::SystemError;
  if (!Told(problemFormat.read(problem, path, options), kind)) return 0;
  if (hasRanking) *hasRanking = options.found.ranking;
  if (found) *found = options.found;
  return 1;
}

int WriteProblemFile(Problem& problem, const std::string& path, int xmcdaVersion, const std::optional<XmcdaFit>& fit) {
  const FileFormat& format = FormatOfName(path);
  if (format.holds != FormatHolds::kProblem) return Told(SaveProblem(problem, path)) ? 1 : 0;
  // A format without a write function is read only; testing for it here keeps the call below from
  // using an empty one.
  if (!format.write) {
    std::fprintf(stderr, "korplus-cli: a %s file can be read, not written: %s\n", format.extension, path.c_str());
    return 0;
  }
  FormatOptions options;
  options.xmcdaVersion = xmcdaVersion;
  options.found.fit = fit;
  return Told(format.write(problem, path, options)) ? 1 : 0;
}
