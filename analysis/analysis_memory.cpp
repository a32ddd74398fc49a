#include "analysis/analysis_memory.h"

#include <algorithm>
#include <cstdio>

#include "analysis/acceptability.h"
#include "analysis/model_sampler.h"
#include "analysis/parallel.h"
#include "solver/lp_engine.h"
#include "solver/solve_memory.h"

namespace {

// What the estimates grow with.
struct Size {
  long long alternatives = 0;
  long long entries = 0;
  long long increments = 0;
  long long concavity = 0;
};

// The bounded ranking LP of the compatible models, held by one session.
long long RankingLpBytes(const Size& s) {
  const long long rows = s.entries + s.concavity + 1;
  const long long cols = s.increments + 3 * s.entries + s.concavity + 1;
  const long long entries = s.entries * (s.increments + 5) + s.increments + 2 * s.concavity + 2 * s.entries;
  // The LP as data and as the engine holds it.
  return EstimateLpMemory(rows, cols, entries, EngineKind::Library) + entries * 16 + (rows + cols) * 8;
}

long long Square(long long n) { return n * n; }

long long Need(AnalysisKind kind, const Size& s, const AnalysisControl& control) {
  const long long threads = ThreadCount(control.threads);
  const long long lp = RankingLpBytes(s);
  switch (kind) {
    case AnalysisKind::Consistency: return 2 * lp;
    case AnalysisKind::Disagreements: return Square(s.entries) / 2 * 48;
    // The branch and bound keeps copies of the program, its cuts and its tree.
    case AnalysisKind::Resolutions: return 40 * lp + (1 << 20);
    case AnalysisKind::Weights: return 2 * lp;
    // Two relations and the bounds of every pair; an LP session per thread.
    case AnalysisKind::Preferences: return Square(s.alternatives) * 18 + threads * 2 * lp;
    // Per thread, the bounded LP and a binary and a row for every other alternative.
    case AnalysisKind::Ranks: {
      const long long rows = s.alternatives * (s.increments + 2) * 24 + s.alternatives * 200;
      return Square(s.alternatives) * 18 + threads * 4 * (lp + rows) + s.alternatives * 64;
    }
    // The sampler, the models it keeps and their ranks' counts.
    case AnalysisKind::Acceptability: {
      const int chains = std::max(1, control.chains);
      AnalysisProblem shape;
      shape.increments = static_cast<int>(s.increments);
      shape.entries.resize(static_cast<size_t>(s.entries));
      shape.statements.resize(static_cast<size_t>(std::max<long long>(0, s.entries - 1)));
      const long long sampler = ModelSampler::MemoryNeeded(shape, true, chains, control.samples);
      return sampler + SampleCountingBytes(s.alternatives, std::max(1, control.samples), s.increments, chains);
    }
    // The table of every pair, besides the pairs whose ranks meet (counted once the ranks are known).
    case AnalysisKind::Winning: return Square(s.alternatives) * 8 + s.alternatives * 16;
    case AnalysisKind::Representative: return 3 * lp;
  }
  return 0;
}

// Whether the need grows with the alternatives rather than with the ranked entries.
bool GrowsWithAlternatives(AnalysisKind kind) {
  return kind == AnalysisKind::Preferences || kind == AnalysisKind::Ranks || kind == AnalysisKind::Acceptability ||
         kind == AnalysisKind::Winning;
}

}  // namespace

long long AnalysisMemoryBudget(const AnalysisControl& control) {
  return control.memoryLimit > 0 ? control.memoryLimit : AvailableMemory();
}

AnalysisMemory EstimateAnalysisMemory(AnalysisKind kind, const AnalysisProblem& p, const AnalysisControl& control) {
  Size size;
  size.alternatives = static_cast<long long>(p.alternatives.size());
  size.entries = static_cast<long long>(p.entries.size());
  size.increments = p.increments;
  if (p.concave)
    for (const auto& c : p.criteria) size.concavity += std::max(0, c.increments - 1);
  AnalysisMemory m;
  m.needed = Need(kind, size, control);
  m.available = AnalysisMemoryBudget(control);
  m.rankedFits = !GrowsWithAlternatives(kind);
  if (m.available <= 0) return m;
  // The largest count that fits, by doubling, then halving.
  auto needFor = [&](long long n) {
    Size s = size;
    (m.rankedFits ? s.entries : s.alternatives) = n;
    return Need(kind, s, control);
  };
  long long low = 0, high = 2;
  while (needFor(high) <= m.available && high < (1LL << 30)) high *= 2;
  while (high - low > 1) {
    const long long mid = (low + high) / 2;
    (needFor(mid) <= m.available ? low : high) = mid;
  }
  m.fits = static_cast<int>(std::min<long long>(low, 1LL << 30));
  return m;
}

std::string NotEnoughMemoryForAnalysisText(const AnalysisMemory& m) {
  char text[256];
  std::snprintf(text, sizeof text, "it needs about %.0f MB, and %.0f MB can be had: it can take about %d %s",
                m.needed / 1048576.0, m.available / 1048576.0, m.fits,
                m.rankedFits ? "ranked alternatives" : "alternatives");
  return text;
}
