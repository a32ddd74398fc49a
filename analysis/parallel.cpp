/*
 * Shares loop indices among threads through one atomic counter: each worker, the calling thread
 * included, takes the next index until none is left. The first exception is stored under a lock
 * and leaves the call after the join.
 */
#include "analysis/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int ThreadCount(int asked) {
  if (asked > 0) return asked;
  // The library may answer 0 when the core count is unknown.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

void ParallelFor(int count, int threads, const std::function<void(int)>& body) {
  if (count <= 0) return;
  // A count of 3 with 8 threads asked gives 3 workers: two started, plus the caller.
  const int workers = std::min(count, ThreadCount(threads));
  if (workers <= 1) {
    for (int i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      try {
        body(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        next = count;  // the others stop taking new work
      }
    }
  };
  std::vector<std::thread> pool;
  try {
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
  } catch (...) {
    // No thread to be had: the rest runs here.
  }
  work();
  // The workers use this call's locals by reference, so they must end before it returns or throws.
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}
