#include "files/atomic_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>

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

}  // namespace
