/*
 * Turns a caller's optional hooks into stop decisions and message answers.
 */
#include "solver/solve_control.h"

bool SolveControl::ShouldStop(bool first) const {
  if (stop && stop->load(std::memory_order_relaxed)) return true;
  if (deadline && std::chrono::steady_clock::now() >= *deadline) return true;
  // Skipped once the flag or deadline stops the run, so the callback may miss the first poll.
  return stopRequested && stopRequested(first);
}

int SolveControl::Message(kor::MessageKind kind, const std::string& text) const {
  return message ? message(kind, text) : 0;
}
