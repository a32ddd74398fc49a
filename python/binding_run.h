#pragma once
// A long run (a solve, the analyses) started from Python: the work runs on a
// thread of its own while the calling thread waits without the GIL, so that
// other Python threads go on. The waiting thread wakes for every progress
// event and at least every 50 ms: it takes the GIL, hands the events to the
// script's progress callback and looks for a pending KeyboardInterrupt. An
// interrupt, or an exception the callback raises, sets the stop flag that the
// run polls (SolveControl::stop, AnalysisControl::cancel: the flag the
// desktop's Stop sets too); once the run has stopped the exception is raised.
// The work itself never touches Python.
#include <pybind11/pybind11.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace py = pybind11;

// What the progress callback is called with.
struct ProgressEvent {
  std::string stage;  // "pass", "post-optimality", or the analysis under way
  int step = 0;       // the pass or post-optimality row (1-based), or the analysis's steps done
  int iteration = 0;  // the simplex iteration of the row under way
  double share = -1;  // the analysis's share done in [0, 1]; below 0 for a solve
};

class ScriptRun {
 public:
  // progress: a callable taking a korplus.Progress, or None.
  explicit ScriptRun(py::object progress);
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  const std::atomic<bool>* StopFlag() const { return &stop_; }
  bool Watched() const { return watched_; }

  // From the work's thread. An event that waits returns once the callback has
  // seen it (or the run stops), so that a stop asked for by the callback takes
  // effect before the run goes on; an event that does not wait replaces a
  // waiting one of the same row (a later iteration).
  void Post(const ProgressEvent& event, bool wait);

  // Runs work as above; raises what stopped it, or what work threw.
  void Run(const std::function<void()>& work);

 private:
  void Deliver(const std::deque<ProgressEvent>& events);

  py::object progress_;
  py::object progressType_;
  bool watched_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable delivered_;
  std::deque<ProgressEvent> events_;
  std::uint64_t posted_ = 0;
  std::uint64_t deliveredCount_ = 0;
  bool done_ = false;
  std::exception_ptr workError_;
  std::optional<py::error_already_set> pending_;
};
