// solve_check N [SEED]: the random solve check of the solver tests on N
// problems, with its figures; exits 1 when any fault was found.
#include <cstdio>
#include <cstdlib>

#include "support/solve_check.h"

int main(int argc, char** argv) {
  // Without arguments the check runs 10000 problems. atoi turns text that is not a number into 0,
  // so a mistyped count asks for no problems instead of reporting a usage error.
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  int shown = 0;
  const SolveCheckFigures f = CheckRandomSolves(count, seed, [&shown](const std::string& fault) {
    // Printing stops after 20 faults, but the counter goes on rising and the run is not cut short,
    // so the totals below still cover all the problems.
    if (++shown <= 20) std::fprintf(stderr, "%s\n", fault.c_str());
  });
  std::printf("problems solved        %d (of %d drawn, seed %u)\n", f.problems, count, seed);
  std::printf("models accepted        %d\n", f.accepted);
  std::printf("  not normalised       %d\n", f.notNormalised);
  std::printf("LPs solved again       %d\n", f.lps);
  std::printf("  run found none       %d\n", f.runFailures);
  std::printf("  an engine found none %d\n", f.engineFailures);
  std::printf("  objectives differ    %d (tolerance %g)\n", f.mismatches, kObjectiveTolerance);
  std::printf("  largest difference   %.3g\n", f.largestDifference);
  std::printf("index errors           %d\n", f.indexErrors);
  std::printf("time                   %.1f s\n", f.seconds);
  // The exit code rests on these five counts. The accepted models and the largest difference are
  // printed for information and do not change it.
  const bool clean = f.notNormalised == 0 && f.runFailures == 0 && f.engineFailures == 0 && f.mismatches == 0 &&
                     f.indexErrors == 0;
  return clean ? 0 : 1;
}
