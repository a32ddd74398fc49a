/*
 * Runs each LP's work on a thread of its own, which records its iterations and polls under mutex_,
 * while Show replays them to the display on the caller's thread. The display's answer reaches a
 * worker only through the job's abort flag, so a worker may run well ahead of what is shown. With
 * one thread there is no recording: Show runs the work itself, straight against the display.
 */
#include "solver/lp_jobs.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

namespace {
// How often the caller's thread looks at the polls of an LP that runs on.
constexpr std::chrono::milliseconds kReplayInterval(10);
}  // namespace

// Each alternative has two error columns: a first column of 10 and 3 alternatives sum columns 10
// to 15. An empty x gives 0.
float LpOutcome::ErrorSum() const {
  double sum = 0.0;
  const int first = layout.firstErrorColumn, end = first + 2 * layout.alternatives;
  for (int j = first; j < end && j < static_cast<int>(x.size()); ++j) sum += x[j];
  return static_cast<float>(sum);
}

int ThreadsFor(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

LpJobs::LpJobs(int threads) : threads_(threads < 1 ? 1 : threads) {}

LpJobs::~LpJobs() { Drop(); }

int LpJobs::Add(LpWork work) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto job = std::make_unique<Job>();
  job->work = std::move(work);
  jobs_.push_back(std::move(job));
  if (threads_ > 1) StartWaiting();
  return static_cast<int>(jobs_.size()) - 1;
}

void LpJobs::StartWaiting() {
  while (!dropped_ && running_ < threads_ && next_ < jobs_.size()) Start(next_++);
}

// Needs the lock held. A job Show started out of turn is passed over here when next_ reaches it,
// so it is not counted twice in running_.
void LpJobs::Start(size_t index) {
  Job& job = *jobs_[index];
  if (job.started) return;
  job.started = true;
  ++running_;
  job.thread = std::thread([this, &job] { Run(job); });
}

void LpJobs::Run(Job& job) {
  LpProgress progress;
  progress.iterated = [this, &job](int iteration) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.iteration = iteration;
  };
  // The poll is kept with the iteration it came at, and is answered at once from abort without
  // waiting for the display.
  progress.stop = [this, &job](bool first) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.polls.push_back({job.iteration, first});
    return job.abort.load(std::memory_order_relaxed);
  };
  const LpFormed formed = [this, &job](std::shared_ptr<const LpData> lp) {
    std::lock_guard<std::mutex> lock(mutex_);
    job.lp = std::move(lp);
    job.formed = true;
    changed_.notify_all();
  };
  LpOutcome outcome;
  // Nothing leaves a thread of its own: an LP whose work threw has no solution.
  try {
    outcome = job.work(formed, progress);
  } catch (const std::bad_alloc&) {
    outcome = LpOutcome{};
    outcome.run.noMemory = true;
  } catch (...) {
    outcome = LpOutcome{};
  }
  std::lock_guard<std::mutex> lock(mutex_);
  job.outcome = std::move(outcome);
  job.done = true;
  // The count falls before StartWaiting, which would otherwise find no free thread.
  --running_;
  StartWaiting();
  changed_.notify_all();
}

LpOutcome LpJobs::ShowInTurn(Job& job, const std::function<void(const LpData&)>& watch, const LpProgress& display) {
  const LpFormed formed = [&watch](std::shared_ptr<const LpData> lp) {
    if (watch && lp) watch(*lp);
  };
  try {
    return job.work(formed, display);
  } catch (const std::bad_alloc&) {
    LpOutcome outcome;
    outcome.run.noMemory = true;
    return outcome;
  }
}

LpOutcome LpJobs::Show(int index, const std::function<void(const LpData&)>& watch, const LpProgress& display) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (index < 0 || index >= static_cast<int>(jobs_.size()) || dropped_) return {};
  Job& job = *jobs_[static_cast<size_t>(index)];
  if (threads_ == 1) {
    lock.unlock();
    return ShowInTurn(job, watch, display);
  }
  // An LP waiting for a thread is shown now: it starts at once.
  if (!job.started) {
    // This may take running_ above threads_; StartWaiting then starts nothing until it has fallen
    // below again.
    Start(static_cast<size_t>(index));
    if (next_ == static_cast<size_t>(index)) ++next_;
  }
  size_t replayed = 0;
  int shown = -1;
  bool watched = false;
  for (;;) {
    // Woken when the LP is formed or done, else now and then for its polls.
    changed_.wait_for(lock, kReplayInterval, [&] { return (job.formed && !watched) || job.done; });
    if (job.formed && !watched) {
      std::shared_ptr<const LpData> lp = std::move(job.lp);
      watched = true;
      // Callbacks run unlocked, since the workers need the mutex to report.
      lock.unlock();
      if (watch && lp) watch(*lp);
      lock.lock();
      continue;
    }
    // A copy, because the worker may grow job.polls while the lock is released.
    const std::vector<Poll> polls(job.polls.begin() + static_cast<std::ptrdiff_t>(replayed), job.polls.end());
    replayed = job.polls.size();
    const int latest = job.iteration;
    const bool done = job.done;
    lock.unlock();
    for (const Poll& poll : polls) {
      // Polls at iterations 0, 1, 1, 2 display 1 and 2 once each.
      if (poll.iteration != shown && poll.iteration > 0) display.Iterated(shown = poll.iteration);
      if (display.Stop(poll.first)) {
        Drop();
        LpOutcome stopped;
        stopped.run.status = LpStatus::Stopped;
        stopped.shown = std::max(shown, 0);
        return stopped;
      }
    }
    if (latest != shown && latest > 0) display.Iterated(shown = latest);
    lock.lock();
    // done was read together with the polls, so once it is set and all are replayed, nothing more
    // can come. The outcome is moved out, so a job is shown once.
    if (done && replayed == job.polls.size()) {
      LpOutcome outcome = std::move(job.outcome);
      lock.unlock();
      if (job.thread.joinable()) job.thread.join();
      return outcome;
    }
  }
}

void LpJobs::Drop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped_ = true;
    for (auto& job : jobs_) {
      job->abort = true;
      if (job->thread.joinable()) threads.push_back(std::move(job->thread));
    }
  }
  // Joined without the lock, which a worker still needs to reach its next poll and to finish.
  for (std::thread& t : threads) t.join();
}
