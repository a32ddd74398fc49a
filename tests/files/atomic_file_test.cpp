/*
 * Checks saving through AtomicFile and the recovery of a file's previous contents from the
 * outside: a test prepares a scratch folder, saves, then compares contents, folder listings, modes
 * and messages. Some failures are real, such as a size limit, a killed child or a held lock.
 * Others are injected by copying SystemCalls::Real(), replacing an entry and installing the table
 * through ScopedSystemCalls for the length of a block. Two ways of writing run through the cases:
 * a plain target is renamed over, while a hard-linked one, or one in a folder that takes no new
 * file, is rewritten in place under a recovery copy. Where that copy may go to the state folder,
 * StateHome must exist before the save, since it redirects the folder through the environment.
 */
#include "files/atomic_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>

#include "files/system_calls.h"
#include "persistence_fixture.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

// Gives 0 when no stream could be opened, otherwise what Commit returns. The AtomicFile ends here
// and its message with it, so tests that read Cause() or Warning() hold one of their own.
int Save(const std::string& path, const std::string& bytes) {
  AtomicFile out(path);
  if (!out.get()) return 0;
  // The count written is not looked at: a short write has to show in the result of Commit.
  std::fwrite(bytes.data(), 1, bytes.size(), out.get());
  return out.Commit();
}

// Follows symbolic links, so a link gives the mode of its target. The mask drops the file type and
// keeps the permission, set-id and sticky bits.
mode_t ModeOf(const std::string& path) {
  // Zeroed so that a path stat cannot reach gives mode 0, which also makes a comparison with 0700
  // fail for a folder that does not exist.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Sorted so that a listing can be compared with a literal list, whatever order Names() gives.
std::vector<std::string> SortedNames(const ScratchDir& dir) {
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  return names;
}

// The user's state folder of the test ($XDG_STATE_HOME), a scratch folder of
// its own beside the test's, so that no test writes into the real one.
class StateHome {
 public:
  // The path is a sibling of the scratch folder, not inside it, so state files do not show up in
  // dir.Names(). The folder is cleared but not created: a test either makes it or leaves that to
  // the save.
  explicit StateHome(const ScratchDir& dir) : path_(dir.path().string() + ".state") {
    // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
    if (const char* was = std::getenv("XDG_STATE_HOME")) previous_ = was;
    fs::remove_all(path_);
    ::setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  ~StateHome() {
    // An empty previous value stands for an unset variable, so a variable that was set but empty
    // comes back unset.
    if (previous_.empty()) ::unsetenv("XDG_STATE_HOME");
    else ::setenv("XDG_STATE_HOME", previous_.c_str(), 1);
    fs::remove_all(path_);
  }
  // Where recovery files go when the target's folder takes no new file.
  std::string Folder() const { return path_ + "/korplus"; }
  // The recovery file there of the file at path.
  std::string CopyOf(const std::string& path) const {
    // The name is built from the device and inode, so the file must exist when this is called, and
    // two hard links to one file lead to the same copy.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return Folder() + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + ".recovery";
  }
  // Full paths of the files at any depth. Folders are left out, so a state folder that exists but
  // is empty compares equal to an empty list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets error and the loop does not start, which gives an empty list instead
    // of an exception.
    for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end; it.increment(error))
      if (!it->is_directory()) names.push_back(it->path().string());
    return names;
  }

 private:
  std::string path_;
  // Empty when the variable was unset before the test.
  std::string previous_;
};

// The path an open descriptor of this process names.
std::string PathOf(int fd) {
  std::error_code error;
  // The kernel gives the resolved path as it is now: a renamed file shows its new name and an
  // unlinked one gains a " (deleted)" suffix. A closed descriptor gives an empty string, which
  // matches no target.
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

// Tells the sync of a folder from the sync of a file, as both go through fsync. A descriptor that
// fstat refuses counts as no folder.
bool IsFolder(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Sets errno and returns -1 in one expression, the way a system call reports failure, so that a
// replaced call can return it directly.
int Failing(int error) {
  errno = error;
  return -1;
}

// One kind of target for a save that must succeed. The readers are names inside the folder, and
// each must show the new contents: for a link, both the link and the file behind it.
struct TargetCase {
  const char* what;
  // Prepares the folder and returns the path to save to.
  std::function<std::string(const ScratchDir&)> prepare;
  // Where the new contents must be read afterwards.
  std::vector<std::string> readers;
};

TEST(AtomicFile, SavesKeepWhatTheyReplace) {
  // In the last case the name is NAME_MAX - 4 letters plus the four characters of ".kor", 251 + 4
  // = 255 on Linux, so a temporary name made by plain appending would be too long to create.
  const TargetCase cases[] = {
      {"a new file", [](const ScratchDir& d) { return d.File("new.kor"); }, {"new.kor"}},
      {"a file's mode is kept",
       [](const ScratchDir& d) {
         WriteBytes(d.File("mode.kor"), "old");
         ::chmod(d.File("mode.kor").c_str(), 0640);
         return d.File("mode.kor");
       },
       {"mode.kor"}},
      {"a symbolic link is written through",
       [](const ScratchDir& d) {
         WriteBytes(d.File("real.kor"), "old");
         // The link text is relative and is resolved from the folder of the link, not from the
         // working directory of the test.
         fs::create_symlink("real.kor", d.File("link.kor"));
         return d.File("link.kor");
       },
       {"real.kor", "link.kor"}},
      {"a dangling link creates its target",
       [](const ScratchDir& d) {
         fs::create_symlink("made.kor", d.File("dangling.kor"));
         return d.File("dangling.kor");
       },
       {"made.kor", "dangling.kor"}},
      {"a hard-linked file is written through",
       [](const ScratchDir& d) {
         WriteBytes(d.File("one.kor"), "old");
         fs::create_hard_link(d.File("one.kor"), d.File("two.kor"));
         return d.File("one.kor");
       },
       {"one.kor", "two.kor"}},
      {"a name as long as a name may be",
       [](const ScratchDir& d) { return d.File(std::string(NAME_MAX - 4, 'n') + ".kor"); },
       {std::string(NAME_MAX - 4, 'n') + ".kor"}},
  };
  for (const TargetCase& c : cases) {
    ScratchDir dir;
    const std::string path = c.prepare(dir);
    // fs::exists follows links, so a new file and a dangling link both give 0 here and skip the
    // comparison of modes below.
    const mode_t before = fs::exists(path) ? ModeOf(path) : 0;
    ASSERT_EQ(Save(path, "new contents"), 1) << c.what;
    for (const std::string& name : c.readers) EXPECT_EQ(ReadBytes(dir.File(name)), "new contents") << c.what;
    if (before) {
      EXPECT_EQ(ModeOf(path), before) << c.what;
    }
    // is_symlink looks at the path itself; the readers above have already shown that the contents
    // went through to the target.
    EXPECT_TRUE(fs::is_symlink(path) || fs::is_regular_file(path)) << c.what;
    for (const std::string& name : dir.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.what << " " << name;
  }
}

// Makes the folder refuse new files while its files stay writable; false when
// this process cannot.
bool RefuseNewFiles(const fs::path& folder, bool refuse) {
  // Adding a name needs write permission on the folder, while writing an existing file needs it
  // only on the file, so 0555 is enough for an ordinary user. Root passes over these permissions
  // and needs the immutable flag below.
  if (::geteuid() != 0) return ::chmod(folder.c_str(), refuse ? 0555 : 0755) == 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // On a folder the immutable flag blocks adding and removing names but not writing to the files
  // already in it. The other flags are read first and written back unchanged.
  flags = refuse ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  // Skipped when the flags could not be read, as on a file system without them, so that a made-up
  // set is not written. The caller then skips its test.
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

TEST(AtomicFile, AFolderThatTakesNoNewFileHasItsTargetWrittenInPlace) {
  ScratchDir dir;
  StateHome state(dir);
  WriteBytes(dir.File("kept.kor"), "old");
  if (!RefuseNewFiles(dir.path(), true)) GTEST_SKIP() << "this machine cannot make a folder refuse new files";
  const int saved = Save(dir.File("kept.kor"), "new contents");
  const int created = Save(dir.File("absent.kor"), "x");
  // Opened again before any check, so that the folder can be cleaned up whatever the checks find.
  RefuseNewFiles(dir.path(), false);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(ReadBytes(dir.File("kept.kor")), "new contents");
  EXPECT_EQ(created, 0) << "a file that does not exist yet cannot be made there";
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.kor"});
  EXPECT_EQ(state.Files(), std::vector<std::string>{}) << "the copy kept during the save is gone";
  // The folder was not made by the test, so this also shows that the save created it.
  EXPECT_EQ(ModeOf(state.Folder()), 0700u);
}

TEST(AtomicFile, AWriteThatFailsKeepsThePreviousFileAndIsReported) {
  ScratchDir dir;
  // The first round goes by rename, the second in place, where the target itself is at stake.
  for (const bool hardLinked : {false, true}) {
    WriteBytes(dir.File("big.kor"), "previous");
    if (hardLinked) fs::create_hard_link(dir.File("big.kor"), dir.File("other.kor"));
    {
      // The 4096 bytes go past the limit of 64 while the 8 of "previous" stay below it, so old
      // contents could still be written back under the limit. The limit ends with the block,
      // before the test writes again.
      FileSizeLimit limit(64);
      EXPECT_EQ(Save(dir.File("big.kor"), std::string(4096, 'x')), 0) << hardLinked;
    }
    EXPECT_EQ(ReadBytes(dir.File("big.kor")), "previous") << hardLinked;
    // In the first round there is no such file, which fs::remove reports by returning false, not
    // by throwing.
    fs::remove(dir.File("other.kor"));
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.kor"});
}

TEST(AtomicFile, TemporaryNamesFitTheLimitOfAFileName) {
  // The suffix takes ten characters: 200 + 10 still fits in 255, but 255 + 10 does not, so the
  // longest name has to be shortened before its number is added.
  for (const size_t length : {1u, 200u, static_cast<unsigned>(NAME_MAX)}) {
    const std::string name = fs::path(TemporaryNameBeside("/data/" + std::string(length, 'a'), 999999)).filename();
    EXPECT_LE(name.size(), static_cast<size_t>(NAME_MAX)) << length;
    // ".tmp" and six digits make the ten characters compared. The number must survive whole even
    // when the name in front of it is cut.
    EXPECT_EQ(name.substr(name.size() - 10), ".tmp999999") << length;
  }
}

// A child saves big new contents over a hard-linked file again and again and
// is killed at a random moment: afterwards the file holds the old or the new
// contents whole, or is cut and has a recovery file that gives back the
// contents the interrupted save began from. Never a cut file without its copy.
// The kills go on past the first 40 until one has come while a recovery file
// was there: the restoring path must have been taken.
TEST(AtomicFile, AKilledInPlaceSaveLeavesTheOldOrTheNewContents) {
  ScratchDir dir;
  const std::string target = dir.File("linked.kor"), other = dir.File("other.kor");
  // 2 MiB and 3 MiB of different letters: a cut or mixed file equals neither, and writing them
  // takes long enough for a kill to land in the middle.
  const std::string oldContents(2 << 20, 'o'), newContents(3 << 20, 'n');
  // The fixed seed repeats the delays but not the point the child has reached when it is killed,
  // so the counts differ between runs.
  std::mt19937 random(12345);
  int cut = 0, recovered = 0, run = 0;
  for (; run < 40 || (recovered == 0 && run < 1000); ++run) {
    WriteBytes(target, oldContents);
    // Made again only when missing. If a save had renamed a new file over the target, the two
    // names would have parted and the comparison of both names below would fail.
    if (!fs::exists(other)) fs::create_hard_link(target, other);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Left only by the kill, so the child does not run on into the checks of the parent.
      for (;;) Save(target, newContents);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now, so its lock on the target is gone. That matters
    // because FindRecoveryFile gives nothing while another holder has the lock.
    if (!FindRecoveryFile(target).empty()) {
      ++recovered;
      const std::string found = ReadBytes(target);
      // Counts only targets that are neither version whole. A copy may also be found beside a
      // whole target, when the kill came before the cut or after the last byte but before the copy
      // was removed.
      cut += found != oldContents && found != newContents;
      ASSERT_EQ(RestoreFromRecovery(target), 1) << run;
      // The child saves in a loop: the copy holds what the killed save began
      // from, the old contents or those of a save that had completed.
      const std::string restored = ReadBytes(target);
      EXPECT_TRUE(restored == oldContents || restored == newContents) << run;
    }
    const std::string now = ReadBytes(target);
    // Reached with or without a recovery file: a target without a copy must be whole as it is, and
    // a restored one must be whole again.
    ASSERT_TRUE(now == oldContents || now == newContents) << "run " << run << ": " << now.size() << " bytes";
    EXPECT_TRUE(ReadBytes(other) == now) << "both names see the same contents";
    EXPECT_TRUE(FindRecoveryFile(target).empty());
  }
  // The next save clears what the killed ones left.
  ASSERT_EQ(Save(target, "last"), 1);
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked.kor", "other.kor"}));
  // Fails a run in which the restoring branch was not entered once, since the checks above would
  // then have passed without testing it.
  EXPECT_GE(recovered, 1) << "none of " << run << " kills came while a recovery file was there";
  std::printf("%d of %d kills left a recovery file, %d of them a cut file\n", recovered, run, cut);
}

TEST(AtomicFile, ASaveRemovesTheTemporariesOfInterruptedSavesOfTheSameTarget) {
  ScratchDir dir;
  WriteBytes(dir.File("flat.kor"), "old");
  WriteBytes(TemporaryNameBeside(dir.File("flat.kor"), 123456), "left by a killed save");
  // The recovery copy is itself written under a temporary name first, so an interrupted save can
  // leave one of these too.
  WriteBytes(TemporaryNameBeside(dir.File("flat.kor.recovery"), 42), "left by a killed save");
  WriteBytes(TemporaryNameBeside(dir.File("other.kor"), 7), "another file's");
  // Has the ".tmp" of a temporary name but letters where the number belongs, so it must be left
  // alone.
  WriteBytes(dir.File("flat.kor.tmpnotes"), "not a temporary name");
  // A save whose copy went to the state folder leaves its temporary there.
  StateHome state(dir);
  // Made by hand, as no save has run yet that would create it.
  fs::create_directories(state.Folder());
  const std::string leftInState = TemporaryNameBeside(state.CopyOf(dir.File("flat.kor")), 99);
  // Names in the state folder come from the inode, so this needs an existing file; it uses the one
  // written above as the other target's temporary.
  const std::string otherInState = TemporaryNameBeside(state.CopyOf(dir.File("other.kor.tmp7")), 99);
  WriteBytes(leftInState, "left by a killed save");
  WriteBytes(otherInState, "another file's");
  ASSERT_EQ(Save(dir.File("flat.kor"), "new"), 1);
  EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"flat.kor", "flat.kor.tmpnotes", "other.kor.tmp7"}));
  EXPECT_EQ(state.Files(), std::vector<std::string>{otherInState});
}

TEST(AtomicFile, ARecoveryFileIsFoundRestoredOrDiscarded) {
  ScratchDir dir;
  const std::string target = dir.File("flat.kor");
  WriteBytes(target, "cut");
  // The second name shows how the restore writes: renaming the copy over the target would leave
  // "cut" under twin.kor.
  fs::create_hard_link(target, dir.File("twin.kor"));
  EXPECT_EQ(FindRecoveryFile(target), "");
  WriteBytes(dir.File("flat.kor.recovery"), "complete old contents");
  EXPECT_EQ(FindRecoveryFile(target), dir.File("flat.kor.recovery"));
  EXPECT_NE(RecoveryNotice(target, FindRecoveryFile(target)).find("flat.kor.recovery"), std::string::npos);
  ASSERT_EQ(RestoreFromRecovery(target), 1);
  EXPECT_EQ(ReadBytes(dir.File("twin.kor")), "complete old contents") << "restored in place, for every name";
  EXPECT_EQ(FindRecoveryFile(target), "");
  WriteBytes(dir.File("flat.kor.recovery"), "x");
  // Discarding removes the copy and leaves the target as it is: the "x" must not reach it.
  EXPECT_EQ(DiscardRecovery(target), 1);
  EXPECT_EQ(ReadBytes(target), "complete old contents");
  EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"flat.kor", "twin.kor"}));
}

TEST(AtomicFile, TargetsThatAreNoFilesAreRefusedWithTheirName) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.File("folder.kor"));
  for (const auto& [name, cause] : {std::pair{"pipe", "pipe is a pipe, not a file."},
                                    std::pair{"folder.kor", "folder.kor is a folder, not a file."}}) {
    // An ordinary open of a pipe for writing would wait for a reader, so this also needs the
    // constructor to return without one.
    AtomicFile out(dir.File(name));
    EXPECT_EQ(out.get(), nullptr) << name;
    // dir.File() only puts the folder in front, which turns "pipe is a pipe, not a file." into the
    // full message beginning with the target's path.
    EXPECT_EQ(out.Cause(), dir.File(cause)) << name;
  }
}

// A save that one failing system call meets: what it reports and what it
// leaves. The target "flat.kor" holds "old" and is saved with "new"; a
// hard-linked one (its twin "twin.kor") is rewritten in place, a plain one
// renamed over.
struct FaultCase {
  const char* what;
  // Chooses the way of writing: true rewrites in place under a copy, false renames over.
  bool hardLinked;
  // Replaces one call of calls; target is the file saved.
  std::function<void(SystemCalls& calls, const std::string& target)> inject;
  // The expected result of Commit, or 0 when the constructor already gave no stream. It also
  // decides whether cause or warning is checked.
  int committed;
  std::string contents;  // the target's afterwards
  std::string cause = {};    // a part of Cause() after a failure
  std::string warning = {};  // a part of Warning() after a success
  bool copyKept = false;  // the recovery file beside the target remains
};

// googletest finds this overload by its name and prints the description instead of the bytes of
// the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class AtomicFileFault : public ::testing::TestWithParam<FaultCase> {};

// Has no trailing slash and so compares equal to what PathOf gives for an open descriptor of the
// same folder.
std::string FolderOfPath(const std::string& path) { return fs::path(path).parent_path().string(); }

// Fails the chosen call with error, the first time only (once) or always.
template <class Call, class Chosen>
void FailWhen(Call& call, Chosen chosen, int error, bool once) {
  // Taken before call is overwritten, so that the replacement forwards to the previous function
  // and not to itself.
  auto real = call;
  // Shared because the table of calls is copied and moved after this: all copies of the
  // replacement must agree on whether the one failure has happened.
  auto failed = std::make_shared<bool>(false);
  // The declared return type lets the plain -1 below take the type of the replaced call, such as
  // the ssize_t of write.
  call = [=](auto... args) -> decltype(real(args...)) {
    if ((!once || !*failed) && chosen(args...)) {
      *failed = true;
      // Set just before returning, because chosen may make system calls of its own that change
      // errno.
      errno = error;
      return -1;
    }
    return real(args...);
  };
}

const FaultCase kFaultCases[] = {
    {"the in-place write fails: the target is restored from its copy", true,
     [](SystemCalls& c, const std::string& t) {
       // Matches only writes to the target itself, so the copy and the temporary file are written
       // normally. It fails once, which lets the write that restores the target succeed.
       FailWhen(c.write, [t](int fd, const void*, size_t) { return PathOf(fd) == t; }, ENOSPC, true);
     },
     0, "old", "No space left on device"},
    {"the in-place sync fails: the target is restored from its copy", true,
     [](SystemCalls& c, const std::string& t) {
       // As with the write above, one failure only: the sync after the restore must go through.
       FailWhen(c.fsync, [t](int fd) { return PathOf(fd) == t; }, EIO, true);
     },
     0, "old", "Input/output error"},
    {"the restore fails too: the copy stays and is named", true,
     [](SystemCalls& c, const std::string& t) {
       // Fails each write to the target, the restoring one included. The target stays empty, and
       // the copy is then the only whole version left.
       FailWhen(c.write, [t](int fd, const void*, size_t) { return PathOf(fd) == t; }, ENOSPC, false);
     },
     0, "", "its previous contents are kept in ", "", true},
    {"fchmod fails on a file renamed over: the save is refused", false,
     [](SystemCalls& c, const std::string&) { FailWhen(c.fchmod, [](int, mode_t) { return true; }, EPERM, false); },
     0, "old", "its permissions could not be kept (Operation not permitted)"},
    {"fchmod fails in place: copies are made no wider all the same", true,
     [](SystemCalls& c, const std::string&) { FailWhen(c.fchmod, [](int, mode_t) { return true; }, EPERM, false); },
     1, "new", ""},
    {"the folder cannot be synced after the copy: it goes, and the save completes", true,
     [](SystemCalls& c, const std::string& t) {
       // The path is compared as well as the type, so a sync of the state folder is not affected.
       FailWhen(c.fsync, [t](int fd) { return IsFolder(fd) && PathOf(fd) == FolderOfPath(t); }, EIO, false);
     },
     1, "new", "", "could not be synced (Input/output error)"},
    {"the folder cannot be opened to be synced after the copy", true,
     [](SystemCalls& c, const std::string& t) {
       FailWhen(c.open, [t](const char* path, int flags, mode_t) { return (flags & O_DIRECTORY) && path == FolderOfPath(t); },
                EACCES, false);
     },
     1, "new", "", "could not be synced (Permission denied)"},
    {"the folder cannot be synced after the rename: a warning", false,
     [](SystemCalls& c, const std::string& t) {
       FailWhen(c.fsync, [t](int fd) { return IsFolder(fd) && PathOf(fd) == FolderOfPath(t); }, EIO, false);
     },
     1, "new", "", "could not be synced (Input/output error)"},
    {"closing the synced temporary file fails: the save stands", false,
     [](SystemCalls& c, const std::string& t) {
       auto real = c.close;
       c.close = [real, t](int fd) {
         // Asked before the real close, because afterwards the descriptor names nothing.
         const bool chosen = PathOf(fd).rfind(t + ".tmp", 0) == 0;
         // The descriptor is really closed and only the result is falsified, so the case leaks
         // nothing.
         const int closed = real(fd);
         return chosen ? Failing(EIO) : closed;
       };
     },
     1, "new", ""},
    {"closing the synced target fails: the save stands", true,
     [](SystemCalls& c, const std::string& t) {
       auto real = c.close;
       c.close = [real, t](int fd) {
         const bool chosen = PathOf(fd) == t;
         const int closed = real(fd);
         return chosen ? Failing(EIO) : closed;
       };
     },
     1, "new", ""},
    {"the copy cannot be removed after the write: no success", true,
     [](SystemCalls& c, const std::string& t) {
       // The new contents are already in the target at this point, yet Commit must give 0: a copy
       // that stays behind would later be taken for one to restore.
       FailWhen(c.unlink, [t](const char* path) { return path == t + ".recovery"; }, EIO, false);
     },
     0, "new", "its new contents are in place, but the copy of its previous contents", "", true},
    {"no copy can be made anywhere: the target is left alone", true,
     [](SystemCalls& c, const std::string&) {
       // Matches on the ending alone, which covers the copy beside the target as well as the one
       // in the state folder. Creating the temporary files still works; only giving the copy its
       // final name fails.
       FailWhen(c.rename, [](const char*, const char* to) { return std::string(to).ends_with(".recovery"); }, EIO,
                false);
     },
     0, "old", "its previous contents could not be kept while it is rewritten (Input/output error)"},
};

TEST_P(AtomicFileFault, ReportsWhatHappenedAndLeavesOneWholeVersion) {
  const FaultCase& c = GetParam();
  ScratchDir dir;
  StateHome state(dir);
  const std::string target = dir.File("flat.kor");
  WriteBytes(target, "old");
  if (c.hardLinked) fs::create_hard_link(target, dir.File("twin.kor"));
  int committed = 0;
  std::string cause, warning;
  {
    // The order of these declarations matters: out is destroyed before seam, so its clean-up still
    // goes through the replaced calls.
    SystemCalls calls = SystemCalls::Real();
    c.inject(calls, target);
    ScopedSystemCalls seam(std::move(calls));
    AtomicFile out(dir.File("flat.kor"));
    // A fault may already strike in the constructor. Then committed stays 0 and the cause is read
    // all the same.
    if (out.get()) {
      std::fputs("new", out.get());
      committed = out.Commit();
    }
    // Both messages are copied out here because they end with out at the close of the block.
    cause = out.Cause();
    warning = out.Warning();
  }
  EXPECT_EQ(committed, c.committed) << cause;
  EXPECT_EQ(ReadBytes(target), c.contents);
  if (c.hardLinked) {
    EXPECT_EQ(ReadBytes(dir.File("twin.kor")), ReadBytes(target)) << "both names see one file";
  }
  if (committed == 0) {
    EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
  } else if (c.warning.empty()) {
    // A save that succeeds without an expected warning must not carry an unexpected one.
    EXPECT_EQ(warning, "");
  } else {
    EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  }
  // Added in alphabetical order, flat.kor, flat.kor.recovery, twin.kor, because the list is
  // compared with sorted names.
  std::vector<std::string> expected = {"flat.kor"};
  if (c.copyKept) {
    expected.push_back("flat.kor.recovery");
    EXPECT_EQ(ReadBytes(dir.File("flat.kor.recovery")), "old") << "the copy holds the previous contents whole";
    EXPECT_EQ(FindRecoveryFile(target), dir.File("flat.kor.recovery"));
    EXPECT_NE(cause.find(dir.File("flat.kor.recovery")), std::string::npos) << "the cause names the copy: " << cause;
  }
  if (c.hardLinked) expected.push_back("twin.kor");
  EXPECT_EQ(SortedNames(dir), expected);
  EXPECT_EQ(state.Files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileFault, ::testing::ValuesIn(kFaultCases));

// What exists while the target is rewritten in place: the modes of the
// copies and temporary files beside it and in the state folder.
struct Sighting {
  // Path and mode are noted while the save runs, since these files are gone once it has finished.
  std::string path;
  mode_t mode;
};

TEST(AtomicFile, CopiesAndTemporariesAreNeverWiderThanTheTargetAndStayOutOfTheTemporaryFolder) {
  // Fixed so that the result does not depend on the caller's mask. Under 022 a file created with
  // 0666 becomes 0644, which is wider than a 0600 or 0640 target and would be caught below.
  const mode_t previousMask = ::umask(022);
  for (const mode_t mode : {0600u, 0640u, 0644u}) {
    for (const bool folderTakesNewFiles : {true, false}) {
      // The mode appears in decimal in the messages: 0600 reads as 384.
      const std::string what = std::to_string(mode) + (folderTakesNewFiles ? " hard-linked" : " in a closed folder");
      ScratchDir dir;
      StateHome state(dir);
      const std::string target = dir.File("private.kor");
      WriteBytes(target, "old");
      ::chmod(target.c_str(), mode);
      // Either condition forces the rewrite in place: the second name here, or the refused
      // creation of files in the replaced open below.
      if (folderTakesNewFiles) fs::create_hard_link(target, dir.File("twin.kor"));
      std::vector<Sighting> seen;
      SystemCalls calls = SystemCalls::Real();
      auto realOpen = calls.open;
      calls.open = [&, realOpen](const char* path, int flags, mode_t created) {
        // The folder of the target takes no new file.
        if (!folderTakesNewFiles && (flags & O_CREAT) && FolderOfPath(path) == dir.path().string())
          return Failing(EACCES);
        // The open that cuts the target is the moment to look: copy and waiting contents must both
        // exist before it. The listing is taken before the real open, so a copy made too late is
        // missing from seen and fails the test.
        if ((flags & O_TRUNC) && path == target) {
          for (const std::string& name : dir.Names())
            if (name != "private.kor" && name != "twin.kor") seen.push_back({dir.File(name), ModeOf(dir.File(name))});
          for (const std::string& file : state.Files()) seen.push_back({file, ModeOf(file)});
        }
        return realOpen(path, flags, created);
      };
      int saved = 0;
      {
        ScopedSystemCalls seam(calls);
        saved = Save(target, "new");
      }
      ASSERT_EQ(saved, 1) << what;
      EXPECT_EQ(ReadBytes(target), "new") << what;
      const std::string copy = folderTakesNewFiles ? target + ".recovery" : state.CopyOf(target);
      bool copySeen = false, holdingSeen = false;
      for (const Sighting& s : seen) {
        // Any bit of the file that the target lacks fails: for a 0640 target, a 0644 copy leaves
        // 0004, while a 0600 copy leaves 0 and passes.
        EXPECT_EQ(s.mode & ~mode, 0u) << what << ": " << s.path << " has mode " << std::oct << s.mode;
        copySeen |= s.path == copy;
        // A temporary file beside the target that holds the new contents until the copy is in
        // place.
        holdingSeen |= s.path.rfind(target + ".tmp", 0) == 0;
      }
      EXPECT_TRUE(copySeen) << what << ": the copy was not at " << copy;
      EXPECT_EQ(holdingSeen, folderTakesNewFiles) << what << ": the new contents wait beside the target when they can";
      if (!folderTakesNewFiles) {
        EXPECT_EQ(ModeOf(state.Folder()), 0700u) << what;
      }
      EXPECT_EQ(state.Files(), std::vector<std::string>{}) << what;
    }
  }
  ::umask(previousMask);
}

// A recovery file that a killed save left: the next save that completes
// removes it, by whichever way it writes, and one that fails goes back to
// it rather than to the cut target. A copy of another file stays.
TEST(AtomicFile, ACopyLeftByAKilledSaveIsRemovedByTheNextSaveThatCompletes) {
  // One place and state of a left-over copy. The target holds "cut" and the copy "complete", so
  // after tells which of the three versions won.
  struct Case {
    const char* what;
    bool hardLinked;
    bool inStateFolder;
    bool writeFails;
    std::string after;
  };
  const Case cases[] = {
      {"beside a hard-linked file", true, false, false, "new"},
      {"beside a file renamed over", false, false, false, "new"},
      {"in the state folder, of a hard-linked file", true, true, false, "new"},
      {"in the state folder, of a file renamed over", false, true, false, "new"},
      {"a failed save puts the copy's contents back", true, false, true, "complete"},
      {"a failed save puts the state folder's copy back", true, true, true, "complete"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    StateHome state(dir);
    const std::string target = dir.File("flat.kor");
    WriteBytes(target, "cut");
    WriteBytes(dir.File("other.kor"), "another file");
    if (c.hardLinked) fs::create_hard_link(target, dir.File("twin.kor"));
    fs::create_directories(state.Folder());
    const std::string copy = c.inStateFolder ? state.CopyOf(target) : target + ".recovery";
    WriteBytes(copy, "complete");
    // Needs other.kor to exist already, since the name of the copy is taken from its inode.
    const std::string othersCopy = state.CopyOf(dir.File("other.kor"));
    WriteBytes(othersCopy, "another file's copy");
    // Makes sure that the copy is recognised in this place at all, without which its later absence
    // would prove little.
    ASSERT_EQ(FindRecoveryFile(target), copy) << c.what;
    SystemCalls calls = SystemCalls::Real();
    // Fails only the first write to the target, so that the contents of the copy can be put back.
    if (c.writeFails)
      FailWhen(calls.write, [target](int fd, const void*, size_t) { return PathOf(fd) == target; }, ENOSPC, true);
    int saved = 0;
    {
      ScopedSystemCalls seam(calls);
      saved = Save(target, "new");
    }
    EXPECT_EQ(saved, c.writeFails ? 0 : 1) << c.what;
    // A failed save that had first made a fresh copy of the damaged target would give "cut" here
    // instead of "complete".
    EXPECT_EQ(ReadBytes(target), c.after) << c.what;
    EXPECT_FALSE(fs::exists(copy)) << c.what;
    EXPECT_EQ(FindRecoveryFile(target), "") << c.what;
    EXPECT_EQ(state.Files(), std::vector<std::string>{othersCopy}) << c.what;
  }
}

// Saves of one file take turns. Another program holds the lock of the
// target: a save waits for it, then gives up with a message of its own,
// leaving everything as it was.
struct LockCase {
  // One combination of the way of writing and of how the other holder of the lock behaves.
  const char* what;
  bool hardLinked;
  int releasedAfterPauses;  // 0: the lock is never released
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }

class AtomicFileLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(AtomicFileLock, ASecondSaveWaitsItsTurnOrGivesUpAfterAFewSeconds) {
  const LockCase& c = GetParam();
  ScratchDir dir;
  const std::string target = dir.File("flat.kor");
  WriteBytes(target, "old");
  if (c.hardLinked) fs::create_hard_link(target, dir.File("twin.kor"));
  // A flock belongs to the open file, not to the process, so this second open conflicts with the
  // one of the save although both are in the same process.
  const int holder = ::open(target.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // A copy the running save keeps is not reported as left by an interrupted one.
  WriteBytes(target + ".recovery", "the running save's copy");
  // While the lock is held, the copy is taken to belong to a running save and must not be offered
  // for recovery.
  EXPECT_EQ(FindRecoveryFile(target), "");
  ASSERT_EQ(::unlink((target + ".recovery").c_str()), 0);
  int pauses = 0;
  std::chrono::milliseconds waited{0};
  SystemCalls calls = SystemCalls::Real();
  // Replaces the real sleep: the time asked for is only added up, so even the case that gives up
  // runs at once.
  calls.pause = [&](std::chrono::milliseconds wait) {
    waited += wait;
    // pauses is at least 1 here, so a value of 0 never matches and the lock stays. With 3, the
    // third pause releases it and the next attempt succeeds.
    if (++pauses == c.releasedAfterPauses) ::flock(holder, LOCK_UN);
  };
  int saved = 0;
  std::string cause;
  {
    ScopedSystemCalls seam(calls);
    AtomicFile out(target);
    // Holds in the cases that give up as well: a stream is handed out while the lock is held, and
    // the failure shows only in Commit.
    ASSERT_TRUE(out.get());
    std::fputs("new", out.get());
    saved = out.Commit();
    cause = out.Cause();
  }
  ::close(holder);
  if (c.releasedAfterPauses > 0) {
    EXPECT_EQ(saved, 1) << cause;
    // One pause more would mean that the save did not take the lock at the first attempt after its
    // release.
    EXPECT_EQ(pauses, c.releasedAfterPauses);
    EXPECT_EQ(ReadBytes(target), "new");
  } else {
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(cause, "it is being saved by another program");
    EXPECT_EQ(CannotWriteMessage("flat.kor", cause), "Can't write flat.kor: it is being saved by another program");
    // Bounds the waiting asked for from both sides without fixing the exact length or number of
    // the pauses.
    EXPECT_GE(waited, std::chrono::seconds(2)) << "a save waits a few seconds for its turn";
    EXPECT_LE(waited, std::chrono::seconds(10));
    EXPECT_EQ(ReadBytes(target), "old");
  }
  std::vector<std::string> expected = {"flat.kor"};
  if (c.hardLinked) expected.push_back("twin.kor");
  EXPECT_EQ(SortedNames(dir), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileLock,
                         ::testing::Values(LockCase{"in place, the other save ends", true, 3},
                                           LockCase{"in place, the other save never ends", true, 0},
                                           LockCase{"by rename, the other save ends", false, 3},
                                           LockCase{"by rename, the other save never ends", false, 0}));

// Two programs save one hard-linked file at the same moment, forty times:
// each round leaves one of their versions whole under both names, and a save
// that reported success is the one that stands unless the other succeeded too.
TEST(AtomicFile, TwoProgramsSavingOneHardLinkedFileLeaveOneWholeVersion) {
  ScratchDir dir;
  const std::string target = dir.File("shared.xml"), twin = dir.File("twin.xml");
  // 6 + 262144 and 7 + 393216 bytes: with different lengths and letters, a mixture or a tail left
  // from the longer version equals neither.
  const std::string versions[] = {"first\n" + std::string(1 << 18, 'a'), "second\n" + std::string(3 << 17, 'b')};
  WriteBytes(target, "old");
  fs::create_hard_link(target, twin);
  int bothSucceeded = 0;
  for (int round = 0; round < 40; ++round) {
    // Serves as a starting gate: nothing is written to it, and closing the last writing end lets
    // both reads return at once.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
      children[k] = ::fork();
      ASSERT_GE(children[k], 0);
      // The child closes its inherited writing end first, or its own read would never see the end
      // of the pipe. It leaves by _exit with 0 for a save that succeeded, 1 for one that did not
      // and 3 for a failed start, without running the exit handlers of the test program.
      if (children[k] == 0) {
        ::close(start[1]);
        char go;
        // Both begin when the parent closes the pipe.
        if (::read(start[0], &go, 1) < 0) ::_exit(3);
        ::_exit(Save(target, versions[k]) == 1 ? 0 : 1);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    int status[2];
    for (int k = 0; k < 2; ++k) {
      ::waitpid(children[k], &status[k], 0);
      // A child ended by a signal has no exit code to go by, so a crash stops the test here.
      ASSERT_TRUE(WIFEXITED(status[k])) << round;
    }
    const bool succeeded[2] = {WEXITSTATUS(status[0]) == 0, WEXITSTATUS(status[1]) == 0};
    const std::string now = ReadBytes(target);
    // From the second round on the target already begins as one of the two versions. A round in
    // which neither save succeeded therefore passes here and is caught by the check of succeeded
    // below.
    const bool whole[2] = {now == versions[0], now == versions[1]};
    ASSERT_TRUE(whole[0] || whole[1]) << "round " << round << ": " << now.size() << " bytes, " << now.substr(0, 8);
    EXPECT_TRUE(ReadBytes(twin) == now) << "round " << round;
    // The version that stands was saved by a program that said so; one that
    // said so was overwritten only by another that said so as well.
    for (int k = 0; k < 2; ++k) {
      if (whole[k]) {
        EXPECT_TRUE(succeeded[k]) << "round " << round;
      }
      if (succeeded[k] && !whole[k]) {
        EXPECT_TRUE(succeeded[1 - k]) << "round " << round;
      }
    }
    bothSucceeded += succeeded[0] && succeeded[1];
    EXPECT_EQ(FindRecoveryFile(target), "") << round;
    EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"shared.xml", "twin.xml"})) << round;
  }
  // Stricter than the checks in the loop, which allow one of the two saves to report failure: with
  // waiting for the lock, both must succeed in all forty rounds.
  EXPECT_EQ(bothSucceeded, 40) << "each save waits for the other's";
}


}  // namespace
