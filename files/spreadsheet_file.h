#pragma once
// Spreadsheets: the first sheet of an Excel workbook (.xlsx) or of an
// OpenDocument spreadsheet (.ods), read in the layout of a performance table
// (files/table_rows.h), as a spreadsheet program keeps it; and a workbook
// written in the same layout. A spreadsheet is a zip archive of XML parts: the
// archive, each part it unpacks and each part's tree are bounded before they
// are read, so that no archive can unpack into more than it may take.
#include <cstdint>
#include <string>

#include "port/fault.h"

class Problem;

namespace read_cap {
// A spreadsheet file, and each part of it once unpacked: a full table of
// 32,767 by 32,767 numbers packs into far less, and its sheet unpacks into
// some hundreds of megabytes.
inline constexpr std::uint64_t kSpreadsheet = 256ull * 1024 * 1024;
inline constexpr std::uint64_t kSpreadsheetPart = 256ull * 1024 * 1024;
}  // namespace read_cap

// The most columns and rows a sheet has (those of Excel).
inline constexpr int kSheetColumns = 16384;
inline constexpr int kSheetRows = 1048576;

// Replaces the problem by the table on the first sheet of the workbook or
// spreadsheet at path; the reference ranking is emptied. A refusal is one
// fault naming the file and the row, and leaves the problem as it was; two
// rows naming one alternative are a warning of the import.
[[nodiscard]] Outcome ImportXlsxProblem(Problem& problem, const std::string& path);
[[nodiscard]] Outcome ImportOdsProblem(Problem& problem, const std::string& path);

// Writes the problem as a workbook of one sheet in that layout (every
// describing row, numbers as numbers that read back as the same floats). A
// fault leaves any previous file as it was.
[[nodiscard]] Outcome SaveXlsxProblem(Problem& problem, const std::string& path);
