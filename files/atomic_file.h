#pragma once
// Writing a file so that a failed save never destroys the file it replaces:
// everything goes to a temporary file beside the target (with the target's
// mode, and its owner where permitted), synced to disk and renamed over the
// target only when every byte was written; the folder is synced after.
// A symbolic link is written through to the file it names (a dangling link
// creates it), and a file with several hard links is rewritten in place so
// that every name sees the new contents. When the folder takes no new file
// but the target is writable, the target is written in place once a copy of
// its old contents is kept in the temporary folder (restored if the write
// fails). A device or pipe is written directly.
#include <cstdio>
#include <string>

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The open file to write to, or null when no way to write the target exists.
  std::FILE* get() const { return file_; }
  // Puts what was written in place of the target; 1 on success. Without a
  // commit, or when it fails, the target keeps what it held.
  int Commit();

  // The file the writes end up in (a link's target), for messages and tests.
  const std::string& Target() const { return target_; }

 private:
  enum class Way { kRename, kInPlace, kDirect };
  bool OpenTemporaryBeside();
  int CommitByRename();
  int CommitInPlace();

  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  Way way_ = Way::kRename;
};

// The name of a temporary file beside target that fits the system's limit on
// the length of a file name; attempt makes it differ from one try to the next.
std::string TemporaryNameBeside(const std::string& target, unsigned attempt);
