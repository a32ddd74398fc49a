// The PC import: a file it accepts is a normalised problem that saves and
// reloads to the same problem; a file it refuses leaves the criteria and
// alternatives as they were (the import always empties the ranking).
#include "files/pc_import.h"
#include "problem_fuzz.h"

namespace {
// The problem without its ranking, which every import empties.
std::string WithoutRanking(const Problem& p) {
  const std::string s = fuzz::Snapshot(p);
  return s.substr(0, s.rfind("R"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("pc_import");
  const std::string input = scratch.Write("input.pc", data, size);
  Problem problem;
  fuzz::MakeSentinelProblem(problem);
  problem.ranking.Allocate(1);
  const std::string before = WithoutRanking(problem);
  const Outcome imported = ImportPcProblem(problem, input);
  FUZZ_CHECK(problem.ranking.entryCount == 0 && problem.modelAccepted == 0, "the import keeps the ranking or the model");
  if (!imported) {
    FUZZ_CHECK(WithoutRanking(problem) == before, "a refused file changed the problem");
    fuzz::CheckRefusal(imported.error(), input);
    return 0;
  }
  fuzz::CheckNormalised(problem);
  fuzz::CheckRoundTrip(problem, scratch);
  return 0;
}
