#pragma once
// Performance tables as spreadsheets keep them: a header row of criterion
// names, optional rows whose first cell is "unit", "direction" (gain/cost or
// max/min), "breakpoints" or "decimals", then one row per alternative, its
// name first. Fields are quoted as RFC 4180 has it; ',' or ';' separates them
// (with ';' a decimal comma is read too); a UTF-8 byte order mark and CR LF
// line ends are accepted.
#include <string>

#include "port/fault.h"

class Problem;

// The first cells of the rows that describe the criteria, and the heading of
// the column of names.
namespace csv_row {
inline constexpr const char* kNames = "alternative";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kDirection = "direction";
inline constexpr const char* kBreakpoints = "breakpoints";
inline constexpr const char* kDecimals = "decimals";
}  // namespace csv_row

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
