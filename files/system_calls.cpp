/*
 * Keeps the table that Sys() hands out: the operating system's own calls by default, or a
 * substitute while a ScopedSystemCalls lives. The scope owns its table and leaves a pointer to it
 * in one variable shared by the whole process. Since each scope restores what it found, nested
 * scopes must end in reverse order.
 */
#include "files/system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

SystemCalls SystemCalls::Real() {
  SystemCalls calls;
  calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  calls.close = [](int fd) { return ::close(fd); };
  calls.pread = [](int fd, void* buffer, size_t size, off_t offset) { return ::pread(fd, buffer, size, offset); };
  calls.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
  calls.fsync = [](int fd) { return ::fsync(fd); };
  calls.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
  calls.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
  calls.flock = [](int fd, int operation) { return ::flock(fd, operation); };
  calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
  calls.unlink = [](const char* path) { return ::unlink(path); };
  calls.mkdir = [](const char* path, mode_t mode) { return ::mkdir(path, mode); };
  calls.pause = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
  return calls;
}

namespace {

const SystemCalls& RealCalls() {
  static const SystemCalls real = SystemCalls::Real();
  return real;
}

// Null stands for the real table, so nothing has to be set up before the first call of Sys().
const SystemCalls* current = nullptr;

}  // namespace

const SystemCalls& Sys() { return current ? *current : RealCalls(); }

// previous_ is read before the body changes current, so the destructor can put the outer table
// back.
ScopedSystemCalls::ScopedSystemCalls(SystemCalls calls) : calls_(std::move(calls)), previous_(current) {
  current = &calls_;
}

ScopedSystemCalls::~ScopedSystemCalls() { current = previous_; }
