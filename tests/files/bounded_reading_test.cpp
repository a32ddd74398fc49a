// Every reader takes regular files only, within the cap of its format, and
// refuses names that hold control characters: each case ends at once, names
// the file, and leaves the problem as it was.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "files/problem_file.h"
#include "files/pc_import.h"
#include "files/csv_file.h"
#include "files/file_text.h"
#include "files/final_ranking_file.h"
#include "files/function_file.h"
#include "files/input_file.h"
#include "files/ranking_file.h"
#include "files/xmcda_file.h"
#include "interchange_fixture.h"
#include "persistence_fixture.h"
#include "support/fault_text.h"

namespace {

namespace fs = std::filesystem;
using fixture::Float;
using fixture::Int;
using fixture::Text;
using fixture::WriteBytes;

// A reader of one format, loading path into problem.
struct Reader {
  const char* format;
  std::function<Outcome(Problem&, const std::string&)> read;
};

const Reader kReaders[] = {
    {"kor", [](Problem& p, const std::string& path) { return LoadProblem(p, path); }},
    {"pc", [](Problem& p, const std::string& path) { return ImportPcProblem(p, path); }},
    {"csv", [](Problem& p, const std::string& path) { return ImportCsvProblem(p, path); }},
    {"xml", [](Problem& p, const std::string& path) { return ImportXmcda(p, {path}); }},
    {"r01", [](Problem& p, const std::string& path) { return LoadRankingFile(p, path); }},
    {"f01", [](Problem& p, const std::string& path) { return LoadFunctionFile(p, path); }},
    {"z01",
     [](Problem&, const std::string& path) {
       const Result<std::vector<std::string>> lines = LoadFinalRankingFile(path);
       return lines ? Outcome(Done{}) : Outcome(lines.error());
     }},
};

class BoundedReading : public testing::Test {
 protected:
  ScratchDir dir;
};

// What each kind of path that is no regular file is called in the message.
TEST_F(BoundedReading, FoldersPipesAndDevicesAreRefusedAtOnceWithTheirName) {
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("zero"));
  fs::create_directory(dir.File("folder"));
  const std::pair<const char*, const char*> paths[] = {
      {"pipe", "is a pipe, not a file."}, {"zero", "is a device, not a file."}, {"folder", "is a folder, not a file."}};
  for (const Reader& reader : kReaders) {
    for (const auto& [name, note] : paths) {
      Problem p;
      fixture::MakeProblem(p, {"Price"}, {{"A", {1}}, {"B", {2}}});
      const Outcome read = reader.read(p, dir.File(name));
      ASSERT_FALSE(read) << reader.format << " " << name;
      EXPECT_EQ(read.error().kind, FaultKind::CannotOpen) << reader.format << " " << name;
      const std::string& text = read.error().text;
      EXPECT_NE(text.find(std::string(name) + " " + note), std::string::npos) << reader.format << ": " << text;
      EXPECT_EQ(p.alternativeCount, 2) << reader.format;
    }
  }
}

TEST_F(BoundedReading, AFileLargerThanItsFormatCanBeIsRefusedBeforeItIsRead) {
  const std::pair<const char*, std::uint64_t> caps[] = {
      {"r01", read_cap::kRanking}, {"f01", read_cap::kFunction}, {"z01", read_cap::kFinalRanking},
      {"xml", read_cap::kXmcda}};
  for (const Reader& reader : kReaders) {
    for (const auto& [format, cap] : caps) {
      if (std::string(format) != reader.format) continue;
      // A sparse file: as large as a name says, without taking the disk.
      const std::string path = dir.File(std::string("big.") + format);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(cap + 1)), 0);
      ::close(fd);
      Problem p;
      const Outcome read = reader.read(p, path);
      ASSERT_FALSE(read) << format;
      EXPECT_EQ(read.error().kind, FaultKind::CannotOpen) << format;
      EXPECT_NE(read.error().text.find("is too large for its format"), std::string::npos)
          << format << ": " << read.error().text;
    }
  }
}

// Under a limit on the address space of 1 GB, a link to /dev/zero and a FIFO
// end at once in a child process (a reader that read them would block or
// grow until it died). A sanitized build reserves more address space than
// such a limit allows: there the case cannot run.
TEST_F(BoundedReading, DevZeroAndAPipeEndAtOnceUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized build cannot live under a memory limit";
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "a sanitized build cannot live under a memory limit";
#endif
#endif
  ASSERT_EQ(::mkfifo(dir.File("pipe.csv").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("zero.xml"));
  fs::create_symlink("/dev/zero", dir.File("zero.csv"));
  for (const std::string name : {"pipe.csv", "zero.xml", "zero.csv"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{1ull << 30, 1ull << 30};
      ::setrlimit(RLIMIT_AS, &limit);
      ::alarm(5);  // a reader that blocks is killed, and the case fails
      Problem p;
      const bool read = name.find(".xml") != std::string::npos ? ImportXmcda(p, {dir.File(name)}).has_value()
                                                               : ImportCsvProblem(p, dir.File(name)).has_value();
      ::_exit(read ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " status " << status;
  }
}

// A name with a control character is refused with the field it stands in;
// a tab becomes a blank.
struct UnsafeName {
  const char* what;
  const char* file;
  std::string bytes;
  const char* message;  // part of the message
};

TEST_F(BoundedReading, NamesWithControlCharactersAreRefusedWithTheFieldNamed) {
  const std::string criteria = Text("KOR*1.0") + Text("CrTab") + Int(1) + Text("Pri\x1b[2Jce") + Text("EUR") +
                               std::string{2, 1};
  const std::string alternatives = Text("AlTab") + Int(1) + Text("A") + Int(1) + Float(1) + Text("Ok");
  const UnsafeName cases[] = {
      {"ESC in a criterion of a problem file", "p.kor", criteria + alternatives, "The name of criterion 1 holds a control character"},
      {"NUL in an alternative of a problem file", "q.kor",
       Text("KOR*1.0") + Text("CrTab") + Int(1) + Text("Price") + Text("EUR") + std::string{2, 1} + Text("AlTab") +
           Int(1) + Text(std::string("A\0B", 3)) + Int(1) + Float(1) + Text("Ok"),
       "The name of alternative 1 holds a control character"},
      {"ESC in a CSV name", "s.csv", "name,Price\nA\x1b,1\n", "line 2: the name of alternative 1 holds a control character"},
      {"a character reference to ESC in XMCDA", "x.xml",
       "<XMCDA><criteria><criterion id=\"g1\" name=\"P&#x1b;]0;x\"/></criteria></XMCDA>",
       "the name of the criterion \"g1\" holds a control character"},
      {"a character reference to NUL in XMCDA", "n.xml",
       "<XMCDA><alternatives><alternative id=\"a1\" name=\"A&#0;B\"/></alternatives></XMCDA>", "a character XML does not allow"},
  };
  for (const UnsafeName& c : cases) {
    WriteBytes(dir.File(c.file), c.bytes);
    Problem p;
    const std::string path = dir.File(c.file);
    const Outcome read = fs::path(path).extension() == ".kor"   ? LoadProblem(p, path)
                         : fs::path(path).extension() == ".csv" ? ImportCsvProblem(p, path)
                                                                : ImportXmcda(p, {path});
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error().kind, FaultKind::Malformed) << c.what;
    EXPECT_NE(read.error().text.find(c.message), std::string::npos) << c.what << ": " << read.error().text;
  }
  WriteBytes(dir.File("tab.csv"), "name,Floor\tarea\nA\tone,1\n");
  Problem p;
  ASSERT_TRUE(ImportCsvProblem(p, dir.File("tab.csv")));
  EXPECT_EQ(p.criteria[0].CritName, "Floor area");
  EXPECT_EQ(p.alternatives[0].Name, "A one");
}

}  // namespace

namespace {

// Every writer refuses a count its format cannot hold, instead of writing one
// that wraps to a negative number and reads back empty; no file is made.
TEST_F(BoundedReading, WritersRefuseCountsTheirFormatCannotHold) {
  Problem p;
  p.AppendCriterion("Price");
  p.alternatives = std::vector<Alternative>(static_cast<size_t>(kMaxFileCount) + 1);
  for (int i = 0; i <= kMaxFileCount; ++i) p.alternatives[i].Produce("a" + std::to_string(i), 1);
  p.alternativeCount = kMaxFileCount + 1;
  ASSERT_EQ(p.alternativeCount, 32768);
  ASSERT_TRUE(p.ranking.Allocate(p.alternativeCount));
  for (int k = 0; k < p.alternativeCount; ++k) {
    p.ranking.alternativeIndex[k] = k;
    p.ranking.classFlag[k] = k % 2;
  }
  const std::vector<std::string> lines(32768, "a line");
  const std::pair<const char*, std::function<Outcome(const std::string&)>> writers[] = {
      {"big.kor", [&](const std::string& path) { return SaveProblem(p, path); }},
      {"big.csv", [&](const std::string& path) { return SaveCsvProblem(p, path); }},
      {"big.xml", [&](const std::string& path) { return SaveXmcda(p, path, {}); }},
      {"big.r01", [&](const std::string& path) { return SaveRankingFile(p, path); }},
      {"big.f01", [&](const std::string& path) { return SaveFunctionFile(p, path); }},
      {"big.z01", [&](const std::string& path) { return SaveFinalRankingFile(path, lines); }},
  };
  for (const auto& [name, write] : writers) {
    const Outcome written = write(dir.File(name));
    EXPECT_EQ(KindOf(written), FaultKind::TooLarge) << name;
    // The cause names the count the file cannot hold.
    EXPECT_NE(TextOf(written).find("more than the 32767"), std::string::npos) << name << ": " << TextOf(written);
    EXPECT_FALSE(fs::exists(dir.File(name))) << name;
  }
}

}  // namespace
