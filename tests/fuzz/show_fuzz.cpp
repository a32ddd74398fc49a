// korplus-cli show: whatever the bytes, it ends with 0 or 1, and 0 only for a
// file that one of the readers accepts.
#include <cstdio>

#include "files/problem_file.h"
#include "cli/commands.h"
#include "files/file_text.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "fuzz_support.h"

namespace {
bool SomeReaderAccepts(const std::string& path) {
  {
    Problem problem;
    if (LoadProblem(problem, path)) return true;
  }
  InputFile file = OpenForReading(path, read_cap::kFunction);
  RankingFileData ranking;
  if (file && ReadRankingPart(file.get(), ranking) == RankingPartRead::kOk) return true;
  file = OpenForReading(path, read_cap::kFunction);
  FunctionFileData function;
  if (file && ReadFunctionFile(file.get(), kMaxFunctionRecords, function) == FunctionLoad::kLoaded) return true;
  return LoadFinalRankingFile(path).has_value();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("show");
  // What show prints is not looked at.
  static std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
  // The stream is static, so standard output is redirected once per process and not for each
  // input.
  FUZZ_CHECK(quiet != nullptr, "standard output cannot be silenced");
  const std::string input = scratch.Write("input", data, size);
  const int code = ShowFile(input);
  FUZZ_CHECK(code == kExitOk || code == kExitFailed, "an exit code other than 0 or 1");
  // Checked in one direction only: a file that a reader accepts while show ends with 1 passes.
  if (code == kExitOk) FUZZ_CHECK(SomeReaderAccepts(input), "show printed a file no reader accepts");
  return 0;
}
