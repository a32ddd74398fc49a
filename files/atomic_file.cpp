#include "files/atomic_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "files/system_calls.h"

namespace fs = std::filesystem;

namespace {

// A file name may hold this many bytes (the limit of the common file systems).
constexpr size_t kNameMax = NAME_MAX;
constexpr int kLinkHops = 40;
constexpr const char* kTemporaryMark = ".tmp";
constexpr const char* kRecoveryMark = ".recovery";
// How long a save waits for another program's save of the same file, and how
// often it looks whether that one has ended.
constexpr std::chrono::milliseconds kLockWait{5000};
constexpr std::chrono::milliseconds kLockPoll{50};
// A target replaced by another program while this save waited for its lock
// is locked again under its new identity, a few times at most.
constexpr int kLockTries = 3;
// The new contents of a file rewritten in place wait in the state folder
// under this name when the file's own folder takes no new file.
constexpr const char* kHoldingName = "holding";
constexpr const char* kBusy = "it is being saved by another program";

std::string ErrorText(int error) { return std::strerror(error); }

// The file a chain of symbolic links ends at; a dangling link gives the path
// it names, which the save then creates.
std::string ThroughLinks(const std::string& path) {
  fs::path at = path;
  std::error_code error;
  for (int hop = 0; hop < kLinkHops && fs::is_symlink(fs::symlink_status(at, error)); ++hop) {
    const fs::path next = fs::read_symlink(at, error);
    if (error) break;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at.string();
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// 0 when the folder of path is on the disk, else the error.
int SyncFolderOf(const std::string& path) {
  const int fd = Sys().open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  // Some file systems cannot sync a folder at all (EINVAL): nothing is lost there.
  const int error = Sys().fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  Sys().close(fd);
  return error;
}

std::string FolderNotSynced(const std::string& path, int error) {
  return "The folder of " + path + " could not be synced (" + ErrorText(error) + ")";
}

// Closes a file whose contents are already synced: a failure to close it
// loses nothing, so it is not reported.
void CloseSynced(int fd) { Sys().close(fd); }

// name with suffix, the name cut so that the whole fits a file name.
std::string NameWithSuffix(const std::string& target, const std::string& suffix) {
  const fs::path path = target;
  std::string name = path.filename().string();
  if (name.size() + suffix.size() > kNameMax) name.resize(kNameMax - suffix.size());
  return (path.parent_path() / (name + suffix)).string();
}

bool WriteAll(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t written = Sys().write(fd, data + done, size - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// Copies everything of the open descriptor from (from its start) to to.
bool CopyAll(int from, int to) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = Sys().pread(from, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
    at += n;
  }
}

// Writes the contents of the open descriptor from over the file at path,
// keeping its inode; 0 or the error.
int WriteOver(const std::string& path, int from) {
  const int fd = Sys().open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int error = CopyAll(from, fd) && Sys().fsync(fd) == 0 ? 0 : errno;
  if (error == 0) {
    CloseSynced(fd);
  } else {
    Sys().close(fd);
  }
  return error;
}

// Creates a new file of the given mode (or narrower, as the umask has it)
// with a free temporary name beside base, locked for as long as it is open so
// that no other save takes it for a stale one.
int CreateTemporary(const std::string& base, mode_t mode, std::string& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = TemporaryNameBeside(base, random());
    const int fd = Sys().open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    Sys().flock(fd, LOCK_EX | LOCK_NB);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// The permissions of a copy of a file with the given mode: the file's own,
// without the right to run it; a private file's copy is private too.
mode_t CopyMode(const struct stat& info) { return info.st_mode & 0666; }

std::string AbsoluteEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// Where recovery files go when the target's folder takes no new file: the
// user's own state folder, never a folder that others can read.
std::string StateFolder() {
  std::string base = AbsoluteEnvironment("XDG_STATE_HOME");
  if (base.empty()) {
    std::string home = AbsoluteEnvironment("HOME");
    if (home.empty()) {
      if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  return base + "/korplus";
}

// Makes the state folder and the folders above it that are missing, each
// for the user alone; 0 or the error.
int MakeStateFolder(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  fs::path made;
  for (const fs::path& part : fs::path(folder)) {
    made /= part;
    struct stat info {};
    if (::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (Sys().mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// The recovery file of a target whose folder takes no new file, named after
// the target's identity (its device and inode) so that any name of it finds
// the copy.
std::string RecoveryInStateFolder(const struct stat& info) {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + kRecoveryMark;
}

std::string RecoveryBeside(const std::string& target) { return NameWithSuffix(target, kRecoveryMark); }

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The recovery files of target that exist, in the order they are offered:
// the one beside it, then the one of its identity in the state folder
// (info, when target exists).
std::vector<std::string> CopiesOf(const std::string& target, const struct stat* info) {
  std::vector<std::string> copies;
  if (const std::string beside = RecoveryBeside(target); IsRegularFile(beside)) copies.push_back(beside);
  if (info) {
    if (const std::string elsewhere = RecoveryInStateFolder(*info); IsRegularFile(elsewhere))
      copies.push_back(elsewhere);
  }
  return copies;
}

// Makes recovery a synced copy of the open descriptor from, with the given
// mode, by way of a temporary file renamed into place: a recovery file is
// always whole. A copy whose folder cannot be synced may not survive a crash:
// it is taken back, with the error in *unsynced. 0 or the error.
int WriteRecovery(const std::string& recovery, int from, mode_t mode, int* unsynced) {
  std::string temporary;
  const int fd = CreateTemporary(recovery, mode, temporary);
  if (fd < 0) return errno;
  // The umask may have narrowed the mode; a copy narrower still is no risk.
  Sys().fchmod(fd, mode);
  const int error = CopyAll(from, fd) && Sys().fsync(fd) == 0 ? 0 : errno;
  if (error == 0) {
    CloseSynced(fd);
  } else {
    Sys().close(fd);
  }
  if (error != 0 || Sys().rename(temporary.c_str(), recovery.c_str()) != 0) {
    const int failure = error != 0 ? error : errno;
    Sys().unlink(temporary.c_str());
    return failure;
  }
  if (const int error = SyncFolderOf(recovery)) {
    Sys().unlink(recovery.c_str());
    *unsynced = error;
    return error;
  }
  return 0;
}

// Copies the open target to its recovery file: beside it, else in the state
// folder. 0 with the copy's name in recovery, or the error; *unsynced is the
// error of a folder beside the target that could not be synced.
int MakeRecovery(const std::string& target, int from, const struct stat& info, std::string& recovery,
                 int* unsynced) {
  recovery = RecoveryBeside(target);
  if (WriteRecovery(recovery, from, CopyMode(info), unsynced) == 0) return 0;
  recovery = RecoveryInStateFolder(info);
  if (const int error = MakeStateFolder(StateFolder())) return error;
  int stateUnsynced = 0;
  return WriteRecovery(recovery, from, CopyMode(info), &stateUnsynced);
}

// The advisory lock a save holds on the file it replaces, so that two saves
// of one file (under any of its names) take turns.
class TargetLock {
 public:
  enum class Result { kLocked, kBusy, kUnlockable };
  TargetLock() = default;
  ~TargetLock() {
    if (fd_ >= 0) Sys().close(fd_);
  }
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;

  // Locks target, waiting for another save to end; info becomes the locked
  // file's. kUnlockable (with errno) when target cannot be opened to be locked.
  Result Take(const std::string& target, struct stat& info) {
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
      Release();
      fd_ = Sys().open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
      if (fd_ < 0) return Result::kUnlockable;
      if (!Wait()) return Result::kBusy;
      struct stat named {};
      if (::fstat(fd_, &info) != 0) return Result::kUnlockable;
      // Another program may have put a new file in its place meanwhile.
      if (::stat(target.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
        return Result::kLocked;
    }
    return Result::kBusy;
  }
  int fd() const { return fd_; }

 private:
  // False when the lock stayed taken for the whole wait. A file system
  // without locks is written unlocked, as it would be without this lock.
  bool Wait() {
    for (std::chrono::milliseconds waited{0};; waited += kLockPoll) {
      if (Sys().flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno != EWOULDBLOCK && errno != EINTR) return true;
      if (waited >= kLockWait) return false;
      Sys().pause(kLockPoll);
    }
  }
  void Release() {
    if (fd_ >= 0) Sys().close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
};

// True while another save of target holds its lock.
bool BeingSaved(const std::string& target) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

// The stream the caller writes to: it writes through the table of system
// calls, and closing it leaves the descriptor to its owner.
ssize_t StreamWrite(void* cookie, const char* data, size_t size) {
  return WriteAll(*static_cast<int*>(cookie), data, size) ? static_cast<ssize_t>(size) : 0;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& target, unsigned attempt) {
  return NameWithSuffix(target, kTemporaryMark + std::to_string(attempt % 1000000));
}

int RemoveStaleTemporaries(const std::string& target) {
  std::vector<std::string> bases = {target, RecoveryBeside(target)};
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (const std::string elsewhere = RecoveryInStateFolder(info); !elsewhere.empty()) bases.push_back(elsewhere);
  }
  if (const std::string folder = StateFolder(); !folder.empty()) bases.push_back(folder + "/" + kHoldingName);
  int removed = 0;
  for (const std::string& base : bases) {
    // The temporary names of base differ only in their digits after the mark.
    const std::string prefix = fs::path(NameWithSuffix(base, std::string(kTemporaryMark) + "000000")).filename().string();
    const std::string stem = prefix.substr(0, prefix.size() - 6);
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(base), error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.size() <= stem.size() || name.size() > stem.size() + 6 || name.compare(0, stem.size(), stem) != 0)
        continue;
      if (name.find_first_not_of("0123456789", stem.size()) != std::string::npos) continue;
      const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) continue;
      struct stat found {};
      // A save that is still running holds the lock on its temporary file.
      const bool stale = ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (stale && Sys().unlink(it->path().c_str()) == 0) ++removed;
      ::close(fd);
    }
  }
  return removed;
}

std::string FindRecoveryFile(const std::string& target) {
  const std::string real = ThroughLinks(target);
  struct stat info {};
  const bool exists = ::stat(real.c_str(), &info) == 0;
  const std::vector<std::string> copies = CopiesOf(real, exists ? &info : nullptr);
  // The copy of a save that is still running is no trace of an interrupted one.
  if (copies.empty() || (exists && BeingSaved(real))) return {};
  return copies.front();
}

std::string RecoveryNotice(const std::string& target, const std::string& recovery) {
  return "A save of " + target + " was interrupted; its previous contents are kept in " + recovery + ".";
}

std::string RecoveryQuestion(const std::string& target, const std::string& recovery) {
  return RecoveryNotice(target, recovery) + "\nRestore the previous contents?";
}

int RestoreFromRecovery(const std::string& target, std::string* cause) {
  const auto failed = [cause](const std::string& why) {
    if (cause) *cause = why;
    return 0;
  };
  const std::string real = ThroughLinks(target);
  struct stat info {};
  // A target that is gone is made again from its copy.
  if (::stat(real.c_str(), &info) != 0) {
    const std::vector<std::string> copies = CopiesOf(real, nullptr);
    if (copies.empty()) return failed("no recovery file");
    struct stat copy {};
    ::stat(copies.front().c_str(), &copy);
    const int made = Sys().open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CopyMode(copy));
    if (made < 0) return failed(ErrorText(errno));
    Sys().close(made);
  }
  TargetLock lock;
  switch (lock.Take(real, info)) {
    case TargetLock::Result::kLocked: break;
    case TargetLock::Result::kBusy: return failed(kBusy);
    case TargetLock::Result::kUnlockable: return failed(ErrorText(errno));
  }
  const std::vector<std::string> copies = CopiesOf(real, &info);
  if (copies.empty()) return failed("no recovery file");
  const std::string& recovery = copies.front();
  const int from = Sys().open(recovery.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (from < 0) return failed(ErrorText(errno));
  int error = WriteOver(real, from);
  Sys().close(from);
  if (error == 0 && Sys().unlink(recovery.c_str()) != 0) error = errno;
  if (error != 0) return failed(ErrorText(error));
  SyncFolderOf(recovery);
  return 1;
}

int DiscardRecovery(const std::string& target) {
  const std::string real = ThroughLinks(target);
  struct stat info {};
  TargetLock lock;
  const bool exists = ::stat(real.c_str(), &info) == 0;
  if (exists && lock.Take(real, info) == TargetLock::Result::kBusy) return 0;
  const std::vector<std::string> copies = CopiesOf(real, exists ? &info : nullptr);
  return !copies.empty() && Sys().unlink(copies.front().c_str()) == 0 ? 1 : 0;
}

std::string CannotWriteMessage(const std::string& path, const std::string& cause) {
  return "Can't write " + path + ": " + cause;
}

AtomicFile::AtomicFile(const std::string& target) : target_(ThroughLinks(target)) {
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    Fail(target_ + " is a folder, not a file.");
    return;
  }
  if (exists && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    Fail(target_ + " is a pipe, not a file.");
    return;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    // A device cannot be replaced by renaming: it is written directly.
    way_ = Way::kDirect;
    const int fd = Sys().open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
      Fail(ErrorText(errno));
      return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    OpenStream(fd);
    return;
  }
  RemoveStaleTemporaries(target_);
  // A new file gets the mode the umask leaves; an existing one keeps its own.
  const mode_t mode = exists ? (info.st_mode & 0777) : 0666;
  if (exists && info.st_nlink > 1) {
    // Renaming would part this name from the file's other names.
    way_ = Way::kInPlace;
  } else {
    if (OpenTemporaryBeside(mode)) {
      if (exists && !KeepOwnerAndMode(info)) {
        std::fclose(file_);
        file_ = nullptr;
        Sys().close(fd_);
        fd_ = -1;
        Sys().unlink(temporary_.c_str());
        temporary_.clear();
      }
      return;
    }
    const int refused = errno;
    // A folder that takes no new file still lets a writable target be rewritten.
    if (!exists || ::access(target_.c_str(), W_OK) != 0) {
      Fail(ErrorText(refused));
      return;
    }
    way_ = Way::kInPlace;
  }
  // The new contents wait beside the target, or in the state folder, never
  // readable by more than the target is.
  const mode_t holding = mode & 0666;
  if (OpenTemporaryBeside(holding)) {
    Sys().fchmod(fd_, holding);
    return;
  }
  if (!OpenHoldingInStateFolder(holding)) Fail(ErrorText(errno));
}

bool AtomicFile::KeepOwnerAndMode(const struct stat& info) {
  if (Sys().fchmod(fd_, info.st_mode & 07777) != 0) {
    Fail("its permissions could not be kept (" + ErrorText(errno) + ")");
    return false;
  }
  // Only the superuser may give the file away; others keep their own, and
  // the user is told when the owner or the group changes.
  if (Sys().fchown(fd_, info.st_uid, info.st_gid) != 0) {
    const int error = errno;
    struct stat made {};
    if (::fstat(fd_, &made) == 0 && (made.st_uid != info.st_uid || made.st_gid != info.st_gid))
      warning_ = target_ + " now belongs to you: its owner could not be kept (" + ErrorText(error) + ")";
  }
  return true;
}

bool AtomicFile::OpenTemporaryBeside(mode_t mode) {
  std::string name;
  const int fd = CreateTemporary(target_, mode, name);
  if (fd < 0) return false;
  if (!OpenStream(fd)) {
    const int error = errno;
    Sys().unlink(name.c_str());
    errno = error;
    return false;
  }
  temporary_ = name;
  return true;
}

// A file without a name in the state folder (or one whose name goes at once):
// nothing of it is left when the save is killed.
bool AtomicFile::OpenHoldingInStateFolder(mode_t mode) {
  const std::string folder = StateFolder();
  if (const int error = MakeStateFolder(folder)) {
    errno = error;
    return false;
  }
  int fd = Sys().open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string name;
    fd = CreateTemporary(folder + "/" + kHoldingName, mode, name);
    if (fd >= 0) Sys().unlink(name.c_str());
  }
  return fd >= 0 && OpenStream(fd);
}

bool AtomicFile::OpenStream(int fd) {
  fd_ = fd;
  cookie_io_functions_t io{};
  io.write = StreamWrite;
  file_ = ::fopencookie(&fd_, "wb", io);
  if (file_) return true;
  const int error = errno;
  Sys().close(fd_);
  fd_ = -1;
  errno = error;
  return false;
}

void AtomicFile::Fail(const std::string& cause) {
  if (cause_.empty()) cause_ = cause;
}

std::string AtomicFile::Cause() const {
  if (!cause_.empty()) return cause_;
  return errno != 0 ? ErrorText(errno) : std::string("the file could not be written");
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (fd_ >= 0) Sys().close(fd_);
  if (!temporary_.empty()) Sys().unlink(temporary_.c_str());
}

int AtomicFile::Commit() {
  if (!file_) return 0;
  int ok = 0;
  if (std::ferror(file_) || std::fflush(file_) != 0) {
    Fail(errno != 0 ? ErrorText(errno) : "the file could not be written");
  } else {
    switch (way_) {
      case Way::kRename: ok = CommitByRename(); break;
      case Way::kInPlace: ok = CommitInPlace(); break;
      case Way::kDirect: ok = 1; break;
    }
  }
  // Everything was flushed: closing the stream writes nothing more.
  std::fclose(file_);
  file_ = nullptr;
  if (fd_ >= 0) Sys().close(fd_);
  fd_ = -1;
  return ok;
}

int AtomicFile::CommitByRename() {
  if (Sys().fsync(fd_) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  CloseSynced(fd_);
  fd_ = -1;
  // The file replaced is locked like one rewritten in place, so that the
  // copies an interrupted save of it left are not taken from a running one.
  TargetLock lock;
  struct stat info {};
  std::vector<std::string> stale;
  if (::stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    if (lock.Take(target_, info) == TargetLock::Result::kBusy) {
      Fail(kBusy);
      return 0;
    }
    stale = CopiesOf(target_, &info);
  }
  if (Sys().rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  temporary_.clear();
  // The new contents are complete under the target's name: a folder that
  // cannot be synced only leaves the rename to the system's own schedule.
  if (const int error = SyncFolderOf(target_)) warning_ = FolderNotSynced(target_, error);
  // The contents an interrupted save kept are older than those just saved.
  return RemoveCopies(stale) ? 1 : 0;
}

int AtomicFile::CommitInPlace() {
  if (Sys().fsync(fd_) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  TargetLock lock;
  struct stat info {};
  switch (lock.Take(target_, info)) {
    case TargetLock::Result::kLocked: break;
    case TargetLock::Result::kBusy: Fail(kBusy); return 0;
    case TargetLock::Result::kUnlockable:
      Fail("its previous contents could not be kept while it is rewritten (" + ErrorText(errno) + ")");
      return 0;
  }
  // A copy an interrupted save left holds the last complete contents, where
  // the target may be cut: it stays this save's copy.
  std::vector<std::string> copies = CopiesOf(target_, &info);
  if (copies.empty()) {
    std::string recovery;
    int unsynced = 0;
    const int error = MakeRecovery(target_, lock.fd(), info, recovery, &unsynced);
    if (unsynced != 0) warning_ = FolderNotSynced(target_, unsynced);
    if (error != 0) {
      Fail("its previous contents could not be kept while it is rewritten (" + ErrorText(error) + ")");
      return 0;
    }
    copies.push_back(recovery);
  }
  const std::string& recovery = copies.front();
  if (const int error = WriteOver(target_, fd_)) {
    Fail(ErrorText(error));
    const int copy = Sys().open(recovery.c_str(), O_RDONLY | O_CLOEXEC, 0);
    const int restored = copy < 0 ? errno : WriteOver(target_, copy);
    if (copy >= 0) Sys().close(copy);
    if (restored != 0) {
      cause_ += "; its previous contents are kept in " + recovery;
      return 0;
    }
    RemoveCopies(copies);
    return 0;
  }
  return RemoveCopies(copies) ? 1 : 0;
}

// Removes the recovery files of the target once it holds whole contents; a
// copy that cannot be removed fails the save, whose new contents stay.
bool AtomicFile::RemoveCopies(const std::vector<std::string>& copies) {
  bool removed = true;
  for (const std::string& copy : copies) {
    if (Sys().unlink(copy.c_str()) != 0 && errno != ENOENT) {
      const std::string why = ErrorText(errno);
      if (cause_.empty())
        cause_ = "its new contents are in place, but the copy of its previous contents, " + copy +
                 ", could not be removed (" + why + ")";
      else
        cause_ += "; " + copy + " could not be removed (" + why + ")";
      removed = false;
      continue;
    }
    if (const int error = SyncFolderOf(copy); error != 0 && warning_.empty()) warning_ = FolderNotSynced(copy, error);
  }
  return removed;
}
