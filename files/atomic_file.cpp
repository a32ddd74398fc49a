#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// A file name may hold this many bytes (the limit of the common file systems).
constexpr size_t kNameMax = NAME_MAX;
constexpr int kLinkHops = 40;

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

bool SyncFolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

bool FlushAndSync(std::FILE* file) { return std::fflush(file) == 0 && !std::ferror(file) && ::fsync(fileno(file)) == 0; }

// Copies everything of from (from its start) to the open descriptor to.
bool CopyAll(std::FILE* from, int to) {
  std::rewind(from);
  char buffer[1 << 14];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;) {
    for (size_t done = 0; done < n;) {
      const ssize_t written = ::write(to, buffer + done, n - done);
      if (written < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += static_cast<size_t>(written);
    }
  }
  return !std::ferror(from);
}

// Writes the contents of from over the file at path, keeping its inode.
bool WriteOver(const std::string& path, std::FILE* from) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  const bool ok = CopyAll(from, fd) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& target, unsigned attempt) {
  const fs::path path = target;
  const std::string suffix = ".tmp" + std::to_string(attempt % 1000000);
  std::string name = path.filename().string();
  if (name.size() + suffix.size() > kNameMax) name.resize(kNameMax - suffix.size());
  return (path.parent_path() / (name + suffix)).string();
}

AtomicFile::AtomicFile(const std::string& target) : target_(ThroughLinks(target)) {
  std::error_code error;
  const fs::file_status status = fs::status(target_, error);
  if (fs::exists(status) && fs::is_directory(status)) return;
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe cannot be replaced by renaming: write into it directly.
    way_ = Way::kDirect;
    file_ = std::fopen(target_.c_str(), "wb");
    return;
  }
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && info.st_nlink > 1) {
    // Renaming would part this name from the file's other names.
    way_ = Way::kInPlace;
    file_ = std::tmpfile();
    return;
  }
  if (OpenTemporaryBeside()) {
    if (exists) {
      ::fchmod(fileno(file_), info.st_mode & 07777);
      // Only the superuser may give the file away; others keep their own.
      [[maybe_unused]] const int given = ::fchown(fileno(file_), info.st_uid, info.st_gid);
    }
    return;
  }
  if (exists && ::access(target_.c_str(), W_OK) == 0) {
    way_ = Way::kInPlace;
    file_ = std::tmpfile();
  }
}

bool AtomicFile::OpenTemporaryBeside() {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = TemporaryNameBeside(target_, random());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      ::close(fd);
      ::unlink(name.c_str());
      return false;
    }
    temporary_ = name;
    return true;
  }
  return false;
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int AtomicFile::Commit() {
  if (!file_) return 0;
  int ok = 0;
  switch (way_) {
    case Way::kRename: ok = CommitByRename(); break;
    case Way::kInPlace: ok = CommitInPlace(); break;
    case Way::kDirect: ok = std::fflush(file_) == 0 && !std::ferror(file_); break;
  }
  if (file_ && std::fclose(file_) != 0) ok = 0;
  file_ = nullptr;
  return ok;
}

int AtomicFile::CommitByRename() {
  const bool written = FlushAndSync(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) return 0;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return 0;
  temporary_.clear();
  return SyncFolderOf(target_) ? 1 : 0;
}

int AtomicFile::CommitInPlace() {
  if (std::fflush(file_) != 0 || std::ferror(file_)) return 0;
  // The old contents are kept until the new ones are on the disk.
  std::FILE* old = std::fopen(target_.c_str(), "rb");
  std::FILE* copy = std::tmpfile();
  bool kept = old && copy;
  if (kept) kept = CopyAll(old, fileno(copy));
  if (old) std::fclose(old);
  if (!kept) {
    if (copy) std::fclose(copy);
    return 0;
  }
  const bool written = WriteOver(target_, file_);
  if (!written) WriteOver(target_, copy);
  std::fclose(copy);
  return written ? 1 : 0;
}
