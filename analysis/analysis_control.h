#pragma once
// How a caller steers a long analysis: the engine, the margin of the fitting
// models, a cancel flag it may set from another thread, and where progress goes.
#include <atomic>
#include <functional>

#include "solver/lp_engine.h"

// Results keep the system's numbers: 1 done, 0 failed, -1 cancelled.
enum class AnalysisStatus { Done = 1, Failed = 0, Cancelled = -1 };

// The fitting models' sum of errors may exceed the optimum by this much unless told otherwise.
inline constexpr double kDefaultMargin = 0.001;

struct AnalysisControl {
  EngineKind engine = EngineKind::Library;
  double margin = kDefaultMargin;
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(int done, int total)> progress;  // called on the analysing thread

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  void Report(int done, int total) const {
    if (progress) progress(done, total);
  }
};
