#pragma once
// The problem formats korplus-cli reads and writes, as the table of formats
// has them: chosen by the file's extension (".kor", ".pc" read only, ".csv",
// ".xml"), a folder standing for its XMCDA files.
#include <optional>
#include <string>

#include "files/xmcda_file.h"

class Problem;

enum class ProblemFormat { kKor, kPc, kCsv, kXmcda };

ProblemFormat FormatOf(const std::string& path);

// Reads path into problem; an XMCDA file also brings its reference ranking and
// model when it holds them (hasRanking tells; found, when given, gets all an
// XMCDA import found, and is left empty for other formats). A recovery file that an
// interrupted save left beside path is reported. 1 on success; the messages
// of a refusal have been shown.
int ReadProblemFile(Problem& problem, const std::string& path, bool* hasRanking = nullptr, XmcdaFound* found = nullptr);

// Writes the problem in the format of path (an XMCDA file, of xmcdaVersion 3
// or 2, with the ranking and the model the problem has, and with the model
// what fit keeps of its LP). A ".pc" path is refused: that format is read only.
int WriteProblemFile(Problem& problem, const std::string& path, int xmcdaVersion = 3,
                     const std::optional<XmcdaFit>& fit = std::nullopt);

// Tells, as a warning, of the recovery file an interrupted save left for path.
void ReportRecoveryFile(const std::string& path);
