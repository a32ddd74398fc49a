#include "cli/problem_files.h"

#include <cctype>
#include <cstdio>

#include "files/pc_import.h"
#include "files/problem_file.h"
#include "files/csv_file.h"
#include "files/xmcda_file.h"
#include "model/problem.h"

namespace {

bool EndsWith(const std::string& path, const char* extension) {
  const std::string wanted(extension);
  if (path.size() < wanted.size()) return false;
  for (size_t k = 0; k < wanted.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - wanted.size() + k])) != wanted[k]) return false;
  return true;
}

}  // namespace

ProblemFormat FormatOf(const std::string& path) {
  if (EndsWith(path, ".pc")) return ProblemFormat::kPc;
  if (EndsWith(path, ".csv")) return ProblemFormat::kCsv;
  if (EndsWith(path, ".xml")) return ProblemFormat::kXmcda;
  return ProblemFormat::kKor;
}

int ReadProblemFile(Problem& problem, const std::string& path, bool* hasRanking) {
  if (hasRanking) *hasRanking = false;
  switch (FormatOf(path)) {
    case ProblemFormat::kPc: return ImportPcProblem(problem, path);
    case ProblemFormat::kCsv: return ImportCsvProblem(problem, path);
    case ProblemFormat::kXmcda: {
      XmcdaFound found;
      const int read = ImportXmcda(problem, {path}, &found);
      if (hasRanking) *hasRanking = found.ranking;
      return read;
    }
    case ProblemFormat::kKor: break;
  }
  return LoadProblem(problem, path);
}

int WriteProblemFile(Problem& problem, const std::string& path) {
  switch (FormatOf(path)) {
    case ProblemFormat::kPc:
      std::fprintf(stderr, "korplus-cli: a .pc file can be read, not written: %s\n", path.c_str());
      return 0;
    case ProblemFormat::kCsv: return SaveCsvProblem(problem, path);
    case ProblemFormat::kXmcda: return SaveXmcda(problem, path, AvailableXmcdaParts(problem));
    case ProblemFormat::kKor: break;
  }
  return SaveProblem(problem, path);
}
