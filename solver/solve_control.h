#pragma once
// How a caller steers a solve and sees it go: the questions and messages of
// the run, its progress, and when it stops. The session calls these on the
// thread it runs on; every member may be left empty.
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "port/message_kind.h"
#include "solver/lp_engine.h"

// Sees an LP of a run before it is solved, with its name (pass1, postopt2, …).
using LpWatcher = std::function<void(const std::string& name, const LpData& lp)>;

// The progress of a solve, step by step, as the progress dialog shows it.
struct SolveProgressCallbacks {
  std::function<void(float threshold)> step;         // a new pass or post-optimality LP (negative: no threshold)
  std::function<void()> postoptimality;              // the post-optimality rows begin
  std::function<void(float kendall)> kendall;        // the coefficient of the current row
  std::function<void(int iteration)> iteration;      // the simplex iteration under way
  std::function<void(const std::string& text)> caption;       // the progress dialog's caption
  std::function<void(const std::string& text)> buttonText;    // its Solve button's text at the end
  std::function<void(int type)> beep;                // 0 the default beep, -1 the speaker's
};

struct SolveControl {
  // Shows a message of the run; for a question returns 1 on Yes. Empty: the
  // run tells nobody, and every question it asks is answered No.
  std::function<int(kor::MessageKind kind, const std::string& text)> message;
  SolveProgressCallbacks progress;
  // Asked at every stop poll of the LP engines (first: the poll before the
  // first iteration): whether the user asks to stop. Empty: nobody asks.
  std::function<bool(bool first)> stopRequested;
  // A stop flag another thread may set.
  const std::atomic<bool>* stop = nullptr;
  // The run stops as if asked once this time has passed.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // Sees every LP of the run before it is solved, named pass1 … pass4, postopt1 … postopt3.
  LpWatcher lpWatcher;
  // The bytes the run may take; below 0, what the machine has free when it starts.
  long long memoryAvailable = -1;

  // The one stop policy of a run: the flag, the deadline, then the user's requests.
  bool ShouldStop(bool first) const;
  int Message(kor::MessageKind kind, const std::string& text) const;
};
