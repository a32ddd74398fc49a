#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// A file name may hold this many bytes (the limit of the common file systems).
constexpr size_t kNameMax = NAME_MAX;
constexpr int kLinkHops = 40;
constexpr const char* kTemporaryMark = ".tmp";
constexpr const char* kRecoveryMark = ".recovery";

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
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

// name with suffix, the name cut so that the whole fits a file name.
std::string NameWithSuffix(const std::string& target, const std::string& suffix) {
  const fs::path path = target;
  std::string name = path.filename().string();
  if (name.size() + suffix.size() > kNameMax) name.resize(kNameMax - suffix.size());
  return (path.parent_path() / (name + suffix)).string();
}

bool WriteAll(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t written = ::write(fd, data + done, size - done);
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
  if (::lseek(from, 0, SEEK_SET) < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

// Writes the contents of the open descriptor from over the file at path,
// keeping its inode; 0 or the error.
int WriteOver(const std::string& path, int from) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = CopyAll(from, fd) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Creates a new file with a free temporary name beside base, locked for as
// long as it is open so that no other save takes it for a stale one.
int CreateTemporary(const std::string& base, std::string& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = TemporaryNameBeside(base, random());
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// Where the recovery file of target goes when its folder takes no new file:
// the temporary folder, named after the file's identity so that any name of
// it finds the copy.
std::string RecoveryInTemporaryFolder(const struct stat& info) {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  return ((error ? fs::path("/tmp") : folder) /
          ("korplus-" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + kRecoveryMark))
      .string();
}

std::string RecoveryBeside(const std::string& target) { return NameWithSuffix(target, kRecoveryMark); }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Makes recovery a synced copy of the open descriptor from, by way of a
// temporary file renamed into place: a recovery file is always whole. 0 or the error.
int WriteRecovery(const std::string& recovery, int from) {
  std::string temporary;
  const int fd = CreateTemporary(recovery, temporary);
  if (fd < 0) return errno;
  int error = CopyAll(from, fd) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), recovery.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  return SyncFolderOf(recovery);
}

}  // namespace

std::string TemporaryNameBeside(const std::string& target, unsigned attempt) {
  return NameWithSuffix(target, kTemporaryMark + std::to_string(attempt % 1000000));
}

int RemoveStaleTemporaries(const std::string& target) {
  int removed = 0;
  for (const std::string& base : {target, RecoveryBeside(target)}) {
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
      struct stat info {};
      // A save that is still running holds the lock on its temporary file.
      const bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (stale && ::unlink(it->path().c_str()) == 0) ++removed;
      ::close(fd);
    }
  }
  return removed;
}

std::string FindRecoveryFile(const std::string& target) {
  const std::string real = ThroughLinks(target);
  const std::string beside = RecoveryBeside(real);
  if (Exists(beside)) return beside;
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0) return {};
  const std::string elsewhere = RecoveryInTemporaryFolder(info);
  return Exists(elsewhere) ? elsewhere : std::string();
}

std::string RecoveryNotice(const std::string& target, const std::string& recovery) {
  return "A save of " + target + " was interrupted; its previous contents are kept in " + recovery + ".";
}

std::string RecoveryQuestion(const std::string& target, const std::string& recovery) {
  return RecoveryNotice(target, recovery) + "\nRestore the previous contents?";
}

int RestoreFromRecovery(const std::string& target, std::string* cause) {
  const std::string recovery = FindRecoveryFile(target);
  if (recovery.empty()) {
    if (cause) *cause = "no recovery file";
    return 0;
  }
  const int from = ::open(recovery.c_str(), O_RDONLY | O_CLOEXEC);
  int error = from < 0 ? errno : 0;
  const std::string real = ThroughLinks(target);
  // A target that is gone is made again from its copy.
  if (error == 0 && !Exists(real)) {
    const int made = ::open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0) error = errno;
    else ::close(made);
  }
  if (error == 0) error = WriteOver(real, from);
  if (from >= 0) ::close(from);
  if (error == 0 && ::unlink(recovery.c_str()) != 0) error = errno;
  if (error != 0) {
    if (cause) *cause = ErrorText(error);
    return 0;
  }
  SyncFolderOf(recovery);
  return 1;
}

int DiscardRecovery(const std::string& target) {
  const std::string recovery = FindRecoveryFile(target);
  return !recovery.empty() && ::unlink(recovery.c_str()) == 0 ? 1 : 0;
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
  if (exists && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    {
      Fail(target_ + " is a pipe, not a file.");
      return;
    }
  if (exists && !S_ISREG(info.st_mode)) {
    // A device cannot be replaced by renaming: it is written directly.
    way_ = Way::kDirect;
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      Fail(ErrorText(errno));
      return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "wb");
    if (!file_) ::close(fd);
    return;
  }
  RemoveStaleTemporaries(target_);
  if (exists && info.st_nlink > 1) {
    // Renaming would part this name from the file's other names.
    way_ = Way::kInPlace;
  } else {
    std::string name;
    if (OpenTemporaryBeside(name)) {
      if (exists && !KeepOwnerAndMode(fileno(file_), info)) {
        std::fclose(file_);
        file_ = nullptr;
        ::unlink(name.c_str());
        return;
      }
      temporary_ = name;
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
  // The new contents wait beside the target, or in the temporary folder.
  std::string name;
  if (OpenTemporaryBeside(name)) {
    temporary_ = name;
    return;
  }
  file_ = std::tmpfile();
  if (!file_) Fail(ErrorText(errno));
}

bool AtomicFile::KeepOwnerAndMode(int fd, const struct stat& info) {
  if (::fchmod(fd, info.st_mode & 07777) != 0) {
    Fail("its permissions could not be kept (" + ErrorText(errno) + ")");
    return false;
  }
  // Only the superuser may give the file away; others keep their own, and
  // the user is told when the owner or the group changes.
  if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != info.st_uid || made.st_gid != info.st_gid))
      warning_ = target_ + " now belongs to you: its owner could not be kept (" + ErrorText(errno) + ")";
  }
  return true;
}

bool AtomicFile::OpenTemporaryBeside(std::string& name) {
  const int fd = CreateTemporary(target_, name);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "w+b");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    errno = error;
    return false;
  }
  return true;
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
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int AtomicFile::Commit() {
  if (!file_) return 0;
  int ok = 0;
  if (std::ferror(file_)) {
    Fail(errno != 0 ? ErrorText(errno) : "the file could not be written");
  } else {
    switch (way_) {
      case Way::kRename: ok = CommitByRename(); break;
      case Way::kInPlace: ok = CommitInPlace(); break;
      case Way::kDirect:
        ok = std::fflush(file_) == 0 && !std::ferror(file_);
        if (!ok) Fail(ErrorText(errno));
        break;
    }
  }
  if (file_ && std::fclose(file_) != 0 && ok) {
    Fail(ErrorText(errno));
    ok = 0;
  }
  file_ = nullptr;
  return ok;
}

int AtomicFile::CommitByRename() {
  const bool written = std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
  if (!written) {
    Fail(ErrorText(errno));
    return 0;
  }
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    Fail(ErrorText(errno));
    return 0;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  temporary_.clear();
  // The new contents are complete under the target's name: a folder that
  // cannot be synced only leaves the rename to the system's own schedule.
  if (const int error = SyncFolderOf(target_))
    warning_ = "The folder of " + target_ + " could not be synced (" + ErrorText(error) + ")";
  return 1;
}

int AtomicFile::CommitInPlace() {
  if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  // An earlier interrupted save left the last complete contents: they must
  // not be replaced by what may be a cut file.
  const std::string earlier = FindRecoveryFile(target_);
  if (!earlier.empty()) {
    Fail(RecoveryNotice(target_, earlier) + " Restore or remove it before saving again");
    return 0;
  }
  // The old contents are kept, synced and named, until the new ones are on the disk.
  const int old = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
  if (old < 0) {
    Fail(ErrorText(errno));
    return 0;
  }
  std::string recovery = RecoveryBeside(target_);
  int error = WriteRecovery(recovery, old);
  if (error != 0) {
    recovery = RecoveryInTemporaryFolder(info);
    error = WriteRecovery(recovery, old);
  }
  ::close(old);
  if (error != 0) {
    Fail("its previous contents could not be kept while it is rewritten (" + ErrorText(error) + ")");
    return 0;
  }
  error = WriteOver(target_, fileno(file_));
  if (error == 0) {
    ::unlink(recovery.c_str());
    SyncFolderOf(recovery);
    return 1;
  }
  Fail(ErrorText(error));
  const int copy = ::open(recovery.c_str(), O_RDONLY | O_CLOEXEC);
  const int restored = copy < 0 ? errno : WriteOver(target_, copy);
  if (copy >= 0) ::close(copy);
  if (restored == 0) {
    ::unlink(recovery.c_str());
  } else {
    cause_ += "; its previous contents are kept in " + recovery;
  }
  return 0;
}
