#pragma once
// Performance tables as spreadsheets keep them, in the layout of
// files/table_rows.h, as CSV or delimited text. Fields are quoted as RFC 4180
// has it; a tab, ';' or ',' separates them, found from the first lines (or
// named by Excel's "sep=" line); with ';' or a tab a decimal comma is read,
// with ',' also where the file's numbers leave no doubt (see DecimalComma).
// UTF-8 with or without a byte order mark, UTF-16 with one, and CR LF line
// ends are accepted.
#include <string>

#include "files/table_rows.h"
#include "port/fault.h"

class Problem;

inline constexpr const char* kFinalRankingCsvHeader = "rank,name,utility,reference class";

// Writes the problem in the layout above (every describing row, ',' between
// fields, numbers that read back as the same floats). A fault leaves any
// previous file as it was.
[[nodiscard]] Outcome SaveCsvProblem(Problem& problem, const std::string& path);

// Replaces the problem by the table in path; the reference ranking is emptied.
// A refusal is one fault naming the file and the line, and leaves the problem
// as it was; two rows naming one alternative are a warning of the import.
[[nodiscard]] Outcome ImportCsvProblem(Problem& problem, const std::string& path);

// Writes the final ranking: rank, name, utility and the class of the alternative
// in the reference ranking (1 = the most preferred, empty when it is not ranked).
[[nodiscard]] Outcome SaveFinalRankingCsv(Problem& problem, const std::string& path);
