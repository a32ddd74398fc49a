#pragma once
// The system calls through which a save reaches the disk, gathered in one
// table: the tests put a table of their own in place to make one call fail as
// a full disk, a failing device or another program's lock would, and see what
// the save does then.
#include <sys/types.h>

#include <chrono>
#include <functional>

struct SystemCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<int(int fd)> close;
  std::function<ssize_t(int fd, void* buffer, size_t size, off_t offset)> pread;
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd, mode_t mode)> fchmod;
  std::function<int(int fd, uid_t owner, gid_t group)> fchown;
  std::function<int(int fd, int operation)> flock;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
  std::function<int(const char* path, mode_t mode)> mkdir;
  // Waits before a busy lock is tried again.
  std::function<void(std::chrono::milliseconds)> pause;

  // The system's own calls.
  static SystemCalls Real();
};

// The table saves go through: the system's own unless a test put another in place.
const SystemCalls& Sys();

// While alive, saves go through calls instead. Not for use while another
// thread saves.
class ScopedSystemCalls {
 public:
  explicit ScopedSystemCalls(SystemCalls calls);
  ~ScopedSystemCalls();
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

 private:
  SystemCalls calls_;
  const SystemCalls* previous_;
};
