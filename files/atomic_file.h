#pragma once
// Writing a file so that a failed or interrupted save never destroys the file
// it replaces: everything goes to a temporary file beside the target (with the
// target's mode, and its owner where permitted), synced to disk and renamed
// over the target only when every byte was written; the folder is synced
// after. A symbolic link is written through to the file it names (a dangling
// link creates it).
//
// A target that must be rewritten in place (a file with several hard links,
// whose other names must see the new contents, or a writable file in a folder
// that takes no new file) first has its old contents copied to a recovery
// file, synced, beside it (under $XDG_STATE_HOME/korplus/ when its own folder
// takes no new file); then the target is written in place and synced, and only
// then is the recovery file removed. Every copy and every temporary file has
// the target's mode or a narrower one. A failure restores the target from the
// copy; a save killed half way leaves it for the next opening of the target to
// offer (FindRecoveryFile), and the next save of the target that completes
// removes it. A save succeeds only when no recovery file of it remains.
//
// Saves of one file take turns: each holds an advisory lock (flock) on the
// file it replaces while it writes and keeps its recovery file, and a save
// that finds the file locked waits a few seconds for its turn before it fails
// with "it is being saved by another program".
//
// A device is written directly; a folder or a pipe is refused with its name.
// A save removes the temporary files that earlier interrupted saves of the
// same target left behind. The calls by which a save creates, writes, syncs,
// locks, renames and removes files go through the table of files/system_calls.h.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The open file to write to, or null when no way to write the target exists
  // (Cause() then says why). A stream for writing only, with no descriptor of
  // its own (fileno gives -1).
  std::FILE* get() const { return file_; }
  // Puts what was written in place of the target; 1 on success. Without a
  // commit, or when it fails, the target keeps what it held. Waits up to a few
  // seconds while another save of the same file runs.
  int Commit();

  // The file the writes end up in (a link's target), for messages and tests.
  const std::string& Target() const { return target_; }
  // Why the save failed ("No space left on device"): what this class saw, or
  // else the error of the last failed write to get(). Call it right after
  // the failure, before anything else can change errno.
  std::string Cause() const;
  // What a save that succeeded wants the user to know (the folder could not be
  // synced, the owner could not be kept); "" when nothing.
  const std::string& Warning() const { return warning_; }

 private:
  enum class Way { kRename, kInPlace, kDirect };
  bool OpenTemporaryBeside(mode_t mode);
  bool OpenHoldingInStateFolder(mode_t mode);
  bool OpenStream(int fd);
  bool KeepOwnerAndMode(const struct stat& info);
  int CommitByRename();
  int CommitInPlace();
  bool RemoveCopies(const std::vector<std::string>& copies);
  void Fail(const std::string& cause);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::FILE* file_ = nullptr;
  Way way_ = Way::kRename;
  std::string cause_;
  std::string warning_;
};

// The name of a temporary file beside target that fits the system's limit on
// the length of a file name; attempt makes it differ from one try to the next.
std::string TemporaryNameBeside(const std::string& target, unsigned attempt);

// Removes the temporary files beside target that saves which were interrupted
// left behind (a save still running keeps its own). The number removed.
int RemoveStaleTemporaries(const std::string& target);

// The recovery file an interrupted in-place save of target left, or "" when
// there is none: the previous complete contents of target.
std::string FindRecoveryFile(const std::string& target);
// What the program tells the user who opens target while recovery exists.
std::string RecoveryNotice(const std::string& target, const std::string& recovery);
// The question the desktop asks then: Yes restores the previous contents
// (RestoreFromRecovery), No opens the file as it is and keeps the copy.
std::string RecoveryQuestion(const std::string& target, const std::string& recovery);
// Puts the recovery file's contents back into target (in place, so that its
// other names see them) and removes the recovery file; 1 on success, else 0
// with the reason in *cause.
int RestoreFromRecovery(const std::string& target, std::string* cause = nullptr);
// Removes the recovery file of target: the user keeps target as it is.
int DiscardRecovery(const std::string& target);

// "Can't write NAME: CAUSE", the message of every save that failed.
std::string CannotWriteMessage(const std::string& path, const std::string& cause);
