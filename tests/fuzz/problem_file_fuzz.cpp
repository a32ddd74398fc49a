// The problem file reader: a file it accepts is normalised and saves and
// reloads to the same problem; a file it refuses leaves the problem as it was.
#include "files/problem_file.h"
#include "problem_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("problem_file");
  const std::string input = scratch.Write("input.kor", data, size);
  Problem problem;
  fuzz::MakeSentinelProblem(problem);
  if (!fuzz::LoadedOrUntouched(problem, input, [&] { return LoadProblem(problem, input); })) return 0;
  fuzz::CheckNormalised(problem);
  fuzz::CheckRoundTrip(problem, scratch);
  return 0;
}
