#pragma once
// The problem formats korplus-cli reads and writes, chosen by the file's
// extension: ".kor" (the problem file), ".pc" (read only), ".csv" and ".xml" (XMCDA).
#include <string>

class Problem;

enum class ProblemFormat { kKor, kPc, kCsv, kXmcda };

ProblemFormat FormatOf(const std::string& path);

// Reads path into problem; an XMCDA file also brings its reference ranking and
// model when it holds them (hasRanking tells). 1 on success; the messages of a
// refusal have been shown.
int ReadProblemFile(Problem& problem, const std::string& path, bool* hasRanking = nullptr);

// Writes the problem in the format of path (an XMCDA file with the ranking and
// the model the problem has). A ".pc" path is refused: that format is read only.
int WriteProblemFile(Problem& problem, const std::string& path);
