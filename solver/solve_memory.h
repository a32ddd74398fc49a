#pragma once
// Before a solve starts: the memory its largest LP will take, against what the
// machine has free, so that a problem too large is refused at once instead of
// running out of memory after minutes of work.
#include <string>

#include "solver/lp_engine.h"
#include "solver/solve_options.h"

class Problem;

inline constexpr const char* kNotEnoughMemoryToSolve =
    "Not enough memory to solve this problem: it needs about %.0f MB, this machine has %.0f MB free.\n"
    "With these criteria it can take about %d ranked alternatives.";

struct SolveMemory {
  long long needed = 0;     // bytes, for the largest LP of the run and what the run keeps beside it
  long long perLp = 0;      // bytes, for that LP alone
  long long available = 0;  // bytes the machine has free now; 0 when it cannot tell
  int rankedLimit = 0;      // the ranked alternatives that would fit, all else alike
  bool Fits() const { return available <= 0 || needed <= available; }
};

// The bytes a run needs for n ranked alternatives with that many increment
// columns (one per segment of every criterion in use) and concavity rows: its
// post-optimality LP when postopt, else its pass LP, solved by engine (Auto
// picks it by the LP's size).
long long EstimateRunMemory(long long n, long long increments, long long concavityRows, bool postopt,
                            EngineKind engine);
// The bytes the machine can give the process now.
long long AvailableMemory();
// The run of problem by options, against available bytes.
SolveMemory EstimateSolveMemory(const Problem& problem, const SolveOptions& options, long long available);
// How many of a run's LPs may be solved side by side, at most wanted: as
// many as fit into the memory the run has (each LP its own), at least one.
int ThreadsThatFit(const SolveMemory& memory, int wanted);
// "Not enough memory to solve this problem: ..." with the figures.
std::string NotEnoughMemoryText(const SolveMemory& memory);
