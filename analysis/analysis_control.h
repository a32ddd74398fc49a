#pragma once
// How a caller steers a long analysis: the engine, the margin of the fitting
// models, a cancel flag it may set from another thread, and where progress goes.
#include <atomic>
#include <functional>

#include "solver/lp_engine.h"

// Results keep the system's numbers: 1 done, 0 failed, -1 cancelled; -2
// refused before it started, as it would not fit into the memory it may take.
enum class AnalysisStatus { Done = 1, Failed = 0, Cancelled = -1, Refused = -2 };

// The compatible models' sum of errors may exceed the optimum by this much unless told otherwise.
inline constexpr double kDefaultMargin = 0.001;
// A ranking whose statements no model reproduces with gaps above this is inconsistent.
inline constexpr double kDefaultDiscrimination = 0.001;
// The search for statements to give up stops after this long (seconds); the
// extreme ranks, one program per alternative and direction, share this many
// times as long, and the sample of the compatible models stops after as long
// (kSamplingTimeFactor).
inline constexpr double kDefaultTimeLimit = 2.0;
inline constexpr double kExtremeRankTimeFactor = 10.0;
inline constexpr int kDefaultSamples = 10000;
inline constexpr unsigned long long kDefaultSeed = 1;
// The sample is drawn by this many chains.
inline constexpr int kDefaultSampleChains = 4;

struct AnalysisControl {
  EngineKind engine = EngineKind::Library;
  double margin = kDefaultMargin;
  double discrimination = kDefaultDiscrimination;
  double timeLimit = kDefaultTimeLimit;  // seconds
  int samples = kDefaultSamples;
  unsigned long long seed = kDefaultSeed;
  int chains = kDefaultSampleChains;
  int threads = 0;              // at most this many threads; 0: one per core
  long long memoryLimit = 0;    // bytes an analysis may take; 0: what the machine has free
  const std::atomic<bool>* cancel = nullptr;
  // Called from the analysing threads, one call at a time.
  std::function<void(int done, int total)> progress;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  void Report(int done, int total) const {
    if (progress) progress(done, total);
  }
};
