#pragma once
// Writing a file so that a failed save never destroys the file it replaces:
// everything goes to a temporary file beside the target, renamed over it only
// when every byte was written. A device or pipe is written directly.
#include <cstdio>
#include <string>

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The open temporary file, or null when it could not be created.
  std::FILE* get() const { return file_; }
  // Flushes, closes and renames over the target; 1 on success. Without a
  // commit the temporary file is removed and the target stays as it was.
  int Commit();

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};
