/*
 * Describes the file formats in one table and picks an entry by id, by file name or by content.
 * Each entry pairs an extension and a dialog pattern with a reader and a writer of a common
 * signature, where a null pointer means that direction is not offered. The small functions at the
 * top adapt each format's own load and save calls to that signature. FormatOptions carries what an
 * XMCDA read found over to a later XMCDA write. The lookups return references into the table,
 * which lives until the program ends.
 */
#include "files/file_formats.h"

#include <cctype>

#include "files/csv_file.h"
#include "files/file_text.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/pc_import.h"
#include "files/problem_file.h"
#include "files/ranking_file.h"
#include "files/spreadsheet_file.h"
#include "model/problem.h"

namespace {

Outcome ReadKor(Problem& problem, const std::string& path, FormatOptions&) { return LoadProblem(problem, path); }
Outcome WriteKor(Problem& problem, const std::string& path, const FormatOptions&) { return SaveProblem(problem, path); }

Outcome ReadPc(Problem& problem, const std::string& path, FormatOptions&) { return ImportPcProblem(problem, path); }

Outcome ReadCsv(Problem& problem, const std::string& path, FormatOptions&) { return ImportCsvProblem(problem, path); }
Outcome WriteCsv(Problem& problem, const std::string& path, const FormatOptions&) { return SaveCsvProblem(problem, path); }

Outcome ReadXlsx(Problem& problem, const std::string& path, FormatOptions&) { return ImportXlsxProblem(problem, path); }
Outcome WriteXlsx(Problem& problem, const std::string& path, const FormatOptions&) { return SaveXlsxProblem(problem, path); }
Outcome ReadOds(Problem& problem, const std::string& path, FormatOptions&) { return ImportOdsProblem(problem, path); }

Outcome ReadXmcda(Problem& problem, const std::string& path, FormatOptions& options) {
  // Cleared before anything can fail, so a refused read does not leave the findings of an earlier
  // file for WriteXmcda to use.
  options.found = {};
  // The path may be a folder, since FormatOfName and FormatOfContent give folders to this format;
  // an empty list is reported here, before the import touches the problem.
  const std::vector<std::string> files = XmcdaFilesOf(path);
  if (files.empty()) {
    Fault fault;
    fault.kind = FaultKind::CannotOpen;
    fault.path = path;
    fault.cause = "a folder that holds no XMCDA (.xml) file";
    fault.text = path + " is a folder that holds no XMCDA (.xml) file.";
    return fault;
  }
  return ImportXmcda(problem, files, &options.found);
}
Outcome WriteXmcda(Problem& problem, const std::string& path, const FormatOptions& options) {
  // The parts come from what the problem holds now; the version comes from the caller's options,
  // and fit from the last read made with the same options.
  XmcdaParts parts = AvailableXmcdaParts(problem);
  parts.version = options.xmcdaVersion;
  parts.fit = options.found.fit;
  return SaveXmcda(problem, path, parts);
}

Outcome ReadRanking(Problem& problem, const std::string& path, FormatOptions&) { return LoadRankingFile(problem, path); }
Outcome WriteRanking(Problem& problem, const std::string& path, const FormatOptions&) {
  return SaveRankingFile(problem, path);
}

Outcome ReadFunction(Problem& problem, const std::string& path, FormatOptions&) {
  Outcome loaded = LoadFunctionFile(problem, path);
  // The model is adopted only once the load has succeeded; after a failure the outcome goes back
  // without this step.
  if (loaded) AdoptLoadedModel(problem);
  return loaded;
}
Outcome WriteFunction(Problem& problem, const std::string& path, const FormatOptions&) {
  return SaveFunctionFile(problem, path);
}

Outcome WriteFinalRanking(Problem& problem, const std::string& path, const FormatOptions&) {
  return SaveFinalRankingText(path, problem);
}

std::string Lower(std::string text) {
  // The cast keeps bytes above 0x7F, as in UTF-8 names, from reaching tolower as negative values,
  // for which its behaviour is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// ".r01" to ".r99" and the like: a letter and two digits.
bool IsNumberedExtension(const std::string& extension, char letter) {
  // The size test comes first, so the indexing below stays in range. With letter 'r', ".r07"
  // passes while ".r7" and ".r007" do not. The letter must be lower case, which FormatOfName
  // ensures.
  return extension.size() == 4 && extension[0] == '.' && extension[1] == letter && std::isdigit(static_cast<unsigned char>(extension[2])) &&
         std::isdigit(static_cast<unsigned char>(extension[3]));
}

}  // namespace

const std::vector<FileFormat>& FileFormats() {
  // Built once, on the first call. The order matters: the first entry is the fallback of
  // FormatById, and DialogFilter lists the formats in this order.
  static const std::vector<FileFormat> formats = {
      {FormatId::kKor, "KOR+ problem", "*.kor", ".kor", FormatHolds::kProblem, ReadKor, WriteKor},
      {FormatId::kPc, "PC problem", "*.pc", ".pc", FormatHolds::kProblem, ReadPc, nullptr},
      {FormatId::kCsv, "CSV spreadsheet", "*.csv", ".csv", FormatHolds::kProblem, ReadCsv, WriteCsv},
      // Text as a spreadsheet saves it ("Unicode text", tab-separated): read as CSV, its separator found.
      {FormatId::kText, "Delimited text", "*.txt", ".txt", FormatHolds::kProblem, ReadCsv, nullptr},
      {FormatId::kXlsx, "Excel workbook", "*.xlsx", ".xlsx", FormatHolds::kProblem, ReadXlsx, WriteXlsx},
      {FormatId::kOds, "OpenDocument spreadsheet", "*.ods", ".ods", FormatHolds::kProblem, ReadOds, nullptr},
      {FormatId::kXmcda, "XMCDA", "*.xml", ".xml", FormatHolds::kProblem, ReadXmcda, WriteXmcda},
      {FormatId::kRanking, "Ranking", "*.r??", ".r", FormatHolds::kRanking, ReadRanking, WriteRanking},
      {FormatId::kFunction, "Utility functions", "*.f??", ".f", FormatHolds::kFunction, ReadFunction, WriteFunction},
      // The final ranking is shown from its file, and written as its text export.
      {FormatId::kFinalRanking, "Final ranking", "*.z??", ".z", FormatHolds::kFinalRanking, nullptr, WriteFinalRanking},
  };
  return formats;
}

const FileFormat& FormatById(FormatId id) {
  for (const FileFormat& format : FileFormats())
    if (format.id == id) return format;
  // An id without an entry gives the first one, the KOR+ problem, so callers always get a valid
  // reference.
  return FileFormats().front();
}

// Goes by the name alone, apart from asking whether the path is a folder; the file need not exist,
// so this also suits a save. Names without a known extension count as KOR+ problems.
const FileFormat& FormatOfName(const std::string& path) {
  if (IsFolder(path)) return FormatById(FormatId::kXmcda);
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "/data.v2/flat" has no extension of its own.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FormatById(FormatId::kKor);
  const std::string extension = Lower(path.substr(dot));
  // The table's extensions match whole, so ".r" is found here, while ".r01" needs the numbered
  // test below.
  for (const FileFormat& format : FileFormats())
    if (extension == format.extension) return format;
  if (IsNumberedExtension(extension, 'r')) return FormatById(FormatId::kRanking);
  if (IsNumberedExtension(extension, 'f')) return FormatById(FormatId::kFunction);
  if (IsNumberedExtension(extension, 'z')) return FormatById(FormatId::kFinalRanking);
  return FormatById(FormatId::kKor);
}

// Looks at the text at the start of the file first, so a ranking saved under a foreign extension
// is still recognised. A file that cannot be opened, has no readable tag or has an unknown one is
// judged by its name instead.
const FileFormat& FormatOfContent(const std::string& path) {
  if (IsFolder(path)) return FormatById(FormatId::kXmcda);
  InputFile file = OpenForReading(path, read_cap::kProblem);
  std::string tag;
  if (file && ReadFileText(file.get(), tag)) {
    if (SameIgnoringCase(tag, kRankingTag)) return FormatById(FormatId::kRanking);
    if (SameIgnoringCase(tag, kFunctionTag)) return FormatById(FormatId::kFunction);
    if (SameIgnoringCase(tag, kFinalRankingTag)) return FormatById(FormatId::kFinalRanking);
    // Unlike the three tags above, this one must match exactly, including case.
    if (tag == kProblemVersionTag) return FormatById(FormatId::kKor);
  }
  return FormatOfName(path);
}

std::string DialogFilter(FormatHolds holds, bool reading) {
  std::string filter;
  for (const FileFormat& format : FileFormats()) {
    if (format.holds != holds || !(reading ? format.read != nullptr : format.write != nullptr)) continue;
    if (!filter.empty()) filter += ";;";
    filter += std::string(format.name) + " (" + format.filter + ")";
  }
  return filter;
}
