#pragma once
// The LPs of a run that do not depend on each other, solved side by side on
// up to as many threads as the run may take, and shown one after the other as
// if they had been solved in turn: each LP reaches the caller's watcher, its
// iterations the progress display and its stop polls the stop policy, in the
// order they came, on the caller's thread. A Yes at any poll stops the run
// there. Every LP is solved from its own start on its own data, so that its
// outcome is the same whether it ran alone or beside others.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/formulation.h"
#include "solver/lp_engine.h"
#include "solver/lp_runner.h"

// What one LP of a run came to.
struct LpOutcome {
  LpRun run;
  std::vector<double> x;  // the accepted solution, every value at least 0
  double objective = 0;   // cost·x, in double
  LpBasis basis;          // the basis it ended with, when its engine keeps one
  RankingLayout layout;   // the columns of the LP solved
  int shown = 0;          // the iteration the progress display showed last
  bool Solved() const { return run.status == LpStatus::Optimal; }
  // The objective as the function sets keep it.
  float GoalValue() const { return static_cast<float>(objective); }
  // The sum of the errors of the solution (summed in double, rounded to float).
  float ErrorSum() const;
};

// Hands over an LP once it is formed, before it is solved.
using LpFormed = std::function<void(std::shared_ptr<const LpData> lp)>;
// The work of one LP: forms it, hands it to formed, and solves it, reporting through progress.
using LpWork = std::function<LpOutcome(const LpFormed& formed, const LpProgress& progress)>;

class LpJobs {
 public:
  // threads: how many LPs may be solved at once; 1 solves each on the
  // caller's thread when it is shown, as a run in turn does.
  explicit LpJobs(int threads);
  ~LpJobs();
  LpJobs(const LpJobs&) = delete;
  LpJobs& operator=(const LpJobs&) = delete;

  // Adds an LP, which starts as soon as a thread is free; its number, from 0.
  int Add(LpWork work);
  // Shows LP number job, every one before it having been shown or dropped:
  // its LP to watch, its iterations to display.iterated and its stop polls
  // to display.stop. The outcome, or Stopped with the iteration of the poll
  // that stopped (the LPs still running are dropped then).
  LpOutcome Show(int job, const std::function<void(const LpData&)>& watch, const LpProgress& display);
  // The LPs not shown yet are not needed: those running stop, none starts.
  void Drop();
  int Threads() const { return threads_; }

 private:
  struct Poll {
    int iteration;
    bool first;
  };
  struct Job {
    LpWork work;
    std::thread thread;
    bool started = false;
    bool done = false;
    std::shared_ptr<const LpData> lp;  // formed and not yet watched
    bool formed = false;
    std::vector<Poll> polls;
    int iteration = 0;
    LpOutcome outcome;
    std::atomic<bool> abort{false};
  };

  // Starts waiting LPs while threads are free (the lock held).
  void StartWaiting();
  void Start(size_t job);
  void Run(Job& job);
  LpOutcome ShowInTurn(Job& job, const std::function<void(const LpData&)>& watch, const LpProgress& display);

  const int threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Job>> jobs_;
  size_t next_ = 0;  // the first LP not started
  int running_ = 0;
  bool dropped_ = false;
};

// How many threads a run may take: jobs, or the machine's cores for 0 (and at least 1).
int ThreadsFor(int jobs);
