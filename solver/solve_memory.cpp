#include "solver/solve_memory.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "model/problem.h"
#include "port/messages.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// What the run keeps beside its LP: the problem, the function sets, the LP's
// data as formed (an entry, a right-hand side and a cost are 16, 8 and 8 bytes).
constexpr long long kLpDataBytesPerEntry = 16;
constexpr long long kLpDataBytesPerLine = 16;
constexpr long long kRunBytes = 32LL << 20;

struct LpShape {
  long long rows = 0, cols = 0, entries = 0;
};

// The pass LP: a row per ranked alternative (the last one the weights' sum),
// an increment per segment, two errors per alternative, a surplus per
// preference (at most one per row); a ranking row holds the increments of
// two alternatives (on average half of each criterion's segments each) and
// four errors and a surplus.
LpShape PassShape(long long n, long long increments, long long C) {
  LpShape s;
  s.rows = n + C;
  s.cols = increments + 3 * n + C;
  s.entries = (n - 1) * (increments + 5) + increments + 3 * C;
  return s;
}

// The post-optimality LP: 2n + 1 rows more, each with three entries, and as many columns.
LpShape PostoptShape(long long n, long long increments, long long C) {
  LpShape s = PassShape(n, increments, C);
  s.rows += 2 * n + 1;
  s.cols += 2 * n + 2;
  s.entries += 6 * n + 2 * n + 1;
  return s;
}

}  // namespace

namespace {

// One LP of the run: the engine's memory and its data as formed.
long long LpMemory(long long n, long long increments, long long concavityRows, bool postopt, EngineKind engine) {
  const LpShape s = postopt ? PostoptShape(n, increments, concavityRows) : PassShape(n, increments, concavityRows);
  if (engine == EngineKind::Auto) engine = s.rows * s.cols <= kTableauCellLimit ? EngineKind::Tableau : EngineKind::Library;
  return EstimateLpMemory(s.rows, s.cols, s.entries, engine) + kLpDataBytesPerEntry * s.entries +
         kLpDataBytesPerLine * (s.rows + s.cols);
}

}  // namespace

long long EstimateRunMemory(long long n, long long increments, long long concavityRows, bool postopt,
                            EngineKind engine) {
  return LpMemory(n, increments, concavityRows, postopt, engine) + kRunBytes;
}

int ThreadsThatFit(const SolveMemory& memory, int wanted) {
  if (wanted <= 1 || memory.available <= 0 || memory.perLp <= 0) return std::max(wanted, 1);
  const long long spare = memory.available - memory.needed;
  const long long more = spare > 0 ? spare / memory.perLp : 0;
  return static_cast<int>(std::min<long long>(wanted, 1 + more));
}

namespace {

// What the kernel reckons it can give without swapping (Linux), else the free pages.
long long FreeMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream in(line.substr(13));
    long long kb = 0;
    if (in >> kb && kb > 0) return kb * 1024;
  }
#if defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) return static_cast<long long>(pages) * size;
#endif
  return 0;
}

// The address space the process may still take under its limit (ulimit -v); 0 for no limit.
long long AddressSpaceLeft() {
#if defined(__unix__) || defined(__APPLE__)
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  long long used = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) {
      std::istringstream in(line.substr(7));
      long long kb = 0;
      if (in >> kb) used = kb * 1024;
    }
  const long long left = static_cast<long long>(limit.rlim_cur) - used;
  return std::max<long long>(left, 1);
#else
  return 0;
#endif
}

}  // namespace

long long AvailableMemory() {
  const long long free = FreeMemory(), left = AddressSpaceLeft();
  if (free <= 0) return left;
  return left > 0 ? std::min(free, left) : free;
}

SolveMemory EstimateSolveMemory(const Problem& problem, const SolveOptions& options, long long available) {
  long long increments = 0, C = 0;
  for (int j = 0; j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[j];
    if (!c.Active) continue;
    increments += c.Breaks - 1;
    if (options.concave && c.Breaks > 2) C += c.Breaks - 2;
  }
  const long long extremes = (options.IdealInLp() ? 1 : 0) + (options.AntiIdealInLp() ? 1 : 0);
  const long long n = problem.ranking.entryCount + extremes;
  // The intensities mode solves one pass LP; the others may go on to post-optimality.
  const bool postopt = options.mode != ThresholdMode::Intensities;
  const EngineKind engine = options.engine;
  SolveMemory m;
  m.available = available;
  m.needed = EstimateRunMemory(n, increments, C, postopt, engine);
  m.perLp = LpMemory(n, increments, C, postopt, engine);
  // The need grows with n: the largest n that fits, by halving.
  long long low = 0, high = std::max<long long>(n, 2);
  while (available > 0 && EstimateRunMemory(high, increments, C, postopt, engine) <= available &&
         high < (1LL << 30))
    high *= 2;
  while (high - low > 1) {
    const long long mid = (low + high) / 2;
    if (EstimateRunMemory(mid, increments, C, postopt, engine) <= available)
      low = mid;
    else
      high = mid;
  }
  m.rankedLimit = static_cast<int>(std::max<long long>(0, low - extremes));
  return m;
}

std::string NotEnoughMemoryText(const SolveMemory& memory) {
  constexpr double kMegabyte = 1024.0 * 1024.0;
  return FormatMessage(kNotEnoughMemoryToSolve, memory.needed / kMegabyte, memory.available / kMegabyte,
                       memory.rankedLimit);
}
