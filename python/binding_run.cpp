/*
 * Carries progress events from a worker thread to a Python callback, and a request to stop back to
 * the worker. Post queues events under the mutex and, for one that waits, blocks until it has been
 * delivered or the run stops. Run swaps the queue out, calls Deliver with the GIL held and the
 * mutex free, then publishes how far it got. The first exception from the callback or a signal is
 * kept and raised only after the worker has been joined.
 */
#include "python/binding_run.h"

#include <chrono>
#include <thread>

namespace {

// How often the waiting thread looks for an interrupt when no event comes.
constexpr auto kInterruptPoll = std::chrono::milliseconds(50);

}  // namespace

ScriptRun::ScriptRun(py::object progress)
    : progress_(std::move(progress)),
      progressType_(py::module_::import("korplus").attr("Progress")),
      watched_(!progress_.is_none()) {
  if (watched_ && !PyCallable_Check(progress_.ptr())) throw py::type_error("progress must be a callable or None");
}

void ScriptRun::Post(const ProgressEvent& event, bool wait) {
  if (!watched_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (stop_.load()) return;
  // Events not yet taken are never waiting ones: the thread that posted one waits.
  const bool sameRow = !events_.empty() && events_.back().stage == event.stage && events_.back().step == event.step;
  if (!wait && sameRow) {
    events_.back() = event;
    return;
  }
  events_.push_back(event);
  const std::uint64_t ticket = ++posted_;
  if (!wait) return;
  wake_.notify_all();
  delivered_.wait(lock, [&] { return deliveredCount_ >= ticket || stop_.load(); });
}

void ScriptRun::Deliver(const std::deque<ProgressEvent>& events) {
  for (const ProgressEvent& event : events) {
    if (pending_) break;
    try {
      py::object share = event.share < 0 ? py::object(py::none()) : py::object(py::float_(event.share));
      progress_(progressType_(event.stage, event.step, event.iteration, share));
    } catch (py::error_already_set& error) {
      pending_.emplace(std::move(error));
      stop_.store(true);
    }
  }
  // PyErr_CheckSignals leaves the handler's exception set as the current Python error, and the
  // empty emplace() takes it over.
  if (!pending_ && PyErr_CheckSignals() != 0) {
    pending_.emplace();
    stop_.store(true);
  }
}

void ScriptRun::Run(const std::function<void()>& work) {
  // One ScriptRun may run several works one after the other (a solve, then the analyses).
  done_ = false;
  workError_ = nullptr;
  {
    py::gil_scoped_release release;
    std::thread worker([&] {
      try {
        work();
      } catch (...) {
        workError_ = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
      wake_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait_for(lock, kInterruptPoll, [&] { return done_ || !events_.empty(); });
      std::deque<ProgressEvent> batch;
      batch.swap(events_);
      // Read before the delivery: if the worker ends while the callback runs, another round
      // follows and delivers its last events.
      const bool finished = done_;
      // Read under the same lock as the swap, so it covers exactly the events taken: at 5, waiters
      // with tickets up to 5 are released.
      const std::uint64_t taken = posted_;
      lock.unlock();
      {
        py::gil_scoped_acquire gil;
        Deliver(batch);
      }
      lock.lock();
      deliveredCount_ = taken;
      delivered_.notify_all();
      if (finished && events_.empty()) break;
    }
    lock.unlock();
    worker.join();
  }
  // An exception from the callback or an interrupt takes precedence over one that work threw.
  if (pending_) {
    py::error_already_set error = std::move(*pending_);
    pending_.reset();
    throw error;
  }
  if (workError_) std::rethrow_exception(workError_);
}
