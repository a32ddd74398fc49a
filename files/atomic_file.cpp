#include "files/atomic_file.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

AtomicFile::AtomicFile(const std::string& target) : target_(target) {
  std::error_code error;
  const fs::file_status status = fs::status(target_, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe cannot be replaced by renaming: write into it directly.
    file_ = std::fopen(target_.c_str(), "wb");
    return;
  }
  // Replace the file a link points at, not the link.
  if (fs::is_symlink(fs::symlink_status(target_, error))) target_ = fs::canonical(target_, error).string();
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
    temporary_ = target_ + ".tmp" + std::to_string(random() % 1000000);
    file_ = std::fopen(temporary_.c_str(), "wbx");
  }
  if (!file_) temporary_.clear();
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

int AtomicFile::Commit() {
  if (!file_) return 0;
  const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) return 0;
  if (temporary_.empty()) return 1;
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) return 0;
  temporary_.clear();
  return 1;
}
