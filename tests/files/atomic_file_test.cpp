#include "files/atomic_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "persistence_fixture.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

int Save(const std::string& path, const std::string& bytes) {
  AtomicFile out(path);
  if (!out.get()) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), out.get());
  return out.Commit();
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

struct TargetCase {
  const char* what;
  // Prepares the folder and returns the path to save to.
  std::function<std::string(const ScratchDir&)> prepare;
  // Where the new contents must be read afterwards.
  std::vector<std::string> readers;
};

TEST(AtomicFile, SavesKeepWhatTheyReplace) {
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
    const mode_t before = fs::exists(path) ? ModeOf(path) : 0;
    ASSERT_EQ(Save(path, "new contents"), 1) << c.what;
    for (const std::string& name : c.readers) EXPECT_EQ(ReadBytes(dir.File(name)), "new contents") << c.what;
    if (before) EXPECT_EQ(ModeOf(path), before) << c.what;
    EXPECT_TRUE(fs::is_symlink(path) || fs::is_regular_file(path)) << c.what;
    for (const std::string& name : dir.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.what << " " << name;
  }
}

// Makes the folder refuse new files while its files stay writable; false when
// this process cannot.
bool RefuseNewFiles(const fs::path& folder, bool refuse) {
  if (::geteuid() != 0) return ::chmod(folder.c_str(), refuse ? 0555 : 0755) == 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = refuse ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

TEST(AtomicFile, AFolderThatTakesNoNewFileHasItsTargetWrittenInPlace) {
  ScratchDir dir;
  WriteBytes(dir.File("kept.kor"), "old");
  if (!RefuseNewFiles(dir.path(), true)) GTEST_SKIP() << "this machine cannot make a folder refuse new files";
  const int saved = Save(dir.File("kept.kor"), "new contents");
  const int created = Save(dir.File("absent.kor"), "x");
  RefuseNewFiles(dir.path(), false);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(ReadBytes(dir.File("kept.kor")), "new contents");
  EXPECT_EQ(created, 0) << "a file that does not exist yet cannot be made there";
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.kor"});
}

TEST(AtomicFile, AWriteThatFailsKeepsThePreviousFileAndIsReported) {
  ScratchDir dir;
  for (const bool hardLinked : {false, true}) {
    WriteBytes(dir.File("big.kor"), "previous");
    if (hardLinked) fs::create_hard_link(dir.File("big.kor"), dir.File("other.kor"));
    {
      FileSizeLimit limit(64);
      EXPECT_EQ(Save(dir.File("big.kor"), std::string(4096, 'x')), 0) << hardLinked;
    }
    EXPECT_EQ(ReadBytes(dir.File("big.kor")), "previous") << hardLinked;
    fs::remove(dir.File("other.kor"));
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.kor"});
}

TEST(AtomicFile, TemporaryNamesFitTheLimitOfAFileName) {
  for (const size_t length : {1u, 200u, static_cast<unsigned>(NAME_MAX)}) {
    const std::string name = fs::path(TemporaryNameBeside("/data/" + std::string(length, 'a'), 999999)).filename();
    EXPECT_LE(name.size(), static_cast<size_t>(NAME_MAX)) << length;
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
  const std::string oldContents(2 << 20, 'o'), newContents(3 << 20, 'n');
  std::mt19937 random(12345);
  int cut = 0, recovered = 0, run = 0;
  for (; run < 40 || (recovered == 0 && run < 1000); ++run) {
    WriteBytes(target, oldContents);
    if (!fs::exists(other)) fs::create_hard_link(target, other);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) Save(target, newContents);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!FindRecoveryFile(target).empty()) {
      ++recovered;
      const std::string found = ReadBytes(target);
      cut += found != oldContents && found != newContents;
      ASSERT_EQ(RestoreFromRecovery(target), 1) << run;
      // The child saves in a loop: the copy holds what the killed save began
      // from, the old contents or those of a save that had completed.
      const std::string restored = ReadBytes(target);
      EXPECT_TRUE(restored == oldContents || restored == newContents) << run;
    }
    const std::string now = ReadBytes(target);
    ASSERT_TRUE(now == oldContents || now == newContents) << "run " << run << ": " << now.size() << " bytes";
    EXPECT_TRUE(ReadBytes(other) == now) << "both names see the same contents";
    EXPECT_TRUE(FindRecoveryFile(target).empty());
  }
  // The next save clears what the killed ones left.
  ASSERT_EQ(Save(target, "last"), 1);
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked.kor", "other.kor"}));
  EXPECT_GE(recovered, 1) << "none of " << run << " kills came while a recovery file was there";
  std::printf("%d of %d kills left a recovery file, %d of them a cut file\n", recovered, run, cut);
}

TEST(AtomicFile, ASaveRemovesTheTemporariesOfInterruptedSavesOfTheSameTarget) {
  ScratchDir dir;
  WriteBytes(dir.File("flat.kor"), "old");
  WriteBytes(TemporaryNameBeside(dir.File("flat.kor"), 123456), "left by a killed save");
  WriteBytes(TemporaryNameBeside(dir.File("flat.kor.recovery"), 42), "left by a killed save");
  WriteBytes(TemporaryNameBeside(dir.File("other.kor"), 7), "another file's");
  WriteBytes(dir.File("flat.kor.tmpnotes"), "not a temporary name");
  ASSERT_EQ(Save(dir.File("flat.kor"), "new"), 1);
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"flat.kor", "flat.kor.tmpnotes", "other.kor.tmp7"}));
}

TEST(AtomicFile, ARecoveryFileIsFoundRestoredOrDiscardedAndBlocksAnInPlaceSave) {
  ScratchDir dir;
  const std::string target = dir.File("flat.kor");
  WriteBytes(target, "cut");
  fs::create_hard_link(target, dir.File("twin.kor"));
  EXPECT_EQ(FindRecoveryFile(target), "");
  WriteBytes(dir.File("flat.kor.recovery"), "complete old contents");
  EXPECT_EQ(FindRecoveryFile(target), dir.File("flat.kor.recovery"));
  EXPECT_NE(RecoveryNotice(target, FindRecoveryFile(target)).find("flat.kor.recovery"), std::string::npos);
  // A save in place would replace the last complete copy by a cut file.
  {
    AtomicFile blocked(target);
    ASSERT_TRUE(blocked.get());
    std::fputs("new", blocked.get());
    EXPECT_EQ(blocked.Commit(), 0);
    EXPECT_NE(blocked.Cause().find("flat.kor.recovery"), std::string::npos) << blocked.Cause();
  }
  EXPECT_EQ(ReadBytes(target), "cut");
  ASSERT_EQ(RestoreFromRecovery(target), 1);
  EXPECT_EQ(ReadBytes(dir.File("twin.kor")), "complete old contents") << "restored in place, for every name";
  EXPECT_EQ(FindRecoveryFile(target), "");
  WriteBytes(dir.File("flat.kor.recovery"), "x");
  EXPECT_EQ(DiscardRecovery(target), 1);
  EXPECT_EQ(ReadBytes(target), "complete old contents");
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"flat.kor", "twin.kor"}));
}

TEST(AtomicFile, TargetsThatAreNoFilesAreRefusedWithTheirName) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.File("folder.kor"));
  for (const auto& [name, cause] : {std::pair{"pipe", "pipe is a pipe, not a file."},
                                    std::pair{"folder.kor", "folder.kor is a folder, not a file."}}) {
    AtomicFile out(dir.File(name));
    EXPECT_EQ(out.get(), nullptr) << name;
    EXPECT_EQ(out.Cause(), dir.File(cause)) << name;
  }
}

}  // namespace
