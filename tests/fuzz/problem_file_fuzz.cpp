// The problem file reader: a file it accepts is normalised and saves and
// reloads to the same problem; a file it refuses leaves the problem as it was.
#include "problem_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("problem_file");
  const std::string input = scratch.Write("input.kor", data, size);
  MAIN problem;
  fuzz::MakeSentinelProblem(problem);
  const std::string before = fuzz::Snapshot(problem);
  if (!problem.TakeProblem(input)) {
    FUZZ_CHECK(fuzz::Snapshot(problem) == before, "a refused file changed the problem");
    return 0;
  }
  fuzz::CheckNormalised(problem);
  fuzz::CheckRoundTrip(problem, scratch);
  return 0;
}
