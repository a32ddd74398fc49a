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
#include <map>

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

// A sparse file: as large as a name says, without taking the disk, its first
// bytes a header that no reader takes.
void WriteSparse(const std::string& path, const std::string& header, std::uint64_t size) {
  WriteBytes(path, header);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

// Each format's cap is the largest size it reads: a file of that size is read
// (and refused for what it holds), one byte more is refused before it is read.
TEST_F(BoundedReading, AFileLargerThanItsFormatsCapIsRefusedBeforeItIsRead) {
  const std::map<std::string, std::pair<std::uint64_t, std::string>> caps = {
      {"kor", {read_cap::kProblem, "junk"}},         {"pc", {read_cap::kPc, "junk\n"}},
      {"csv", {read_cap::kCsv, "junk\n"}},           {"xml", {read_cap::kXmcda, "<junk"}},
      {"r01", {read_cap::kRanking, "junk"}},         {"f01", {read_cap::kFunction, "junk"}},
      {"z01", {read_cap::kFinalRanking, Text(kFinalRankingTag) + Int(0)}}};  // no lines: a bad format
  for (const Reader& reader : kReaders) {
    const auto& [cap, header] = caps.at(reader.format);
    for (const std::uint64_t size : {cap, cap + 1}) {
      const std::string path = dir.File(std::string("big.") + reader.format);
      WriteSparse(path, header, size);
      Problem p;
      const Outcome read = reader.read(p, path);
      ASSERT_FALSE(read) << reader.format << " " << size;
      const std::string& text = read.error().text;
      const bool tooLarge = text.find("is too large for its format") != std::string::npos;
      EXPECT_EQ(tooLarge, size > cap) << reader.format << " of " << size << " bytes: " << text;
      EXPECT_EQ(read.error().kind == FaultKind::CannotOpen, size > cap) << reader.format << " of " << size;
      fs::remove(path);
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
  EXPECT_EQ(p.criteria[0].name, "Floor area");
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

namespace {

// A problem of the given size, every criterion and alternative named, the
// evaluations all different.
void MakeWide(Problem& p, int criteria, int alternatives) {
  ASSERT_EQ(p.Produce(criteria, alternatives), 1);
  for (int j = 0; j < criteria; ++j) p.criteria[j].Define("c" + std::to_string(j));
  for (int i = 0; i < alternatives; ++i) {
    p.alternatives[i].SetName("a" + std::to_string(i));
    for (int j = 0; j < criteria; ++j) p.alternatives[i][j] = static_cast<float>(i + j);
  }
}

// The formats that hold a whole problem: its writer and its reader.
struct ProblemFormat {
  const char* name;
  std::function<Outcome(Problem&, const std::string&)> save;
  std::function<Outcome(Problem&, const std::string&)> load;
};

const ProblemFormat kProblemFormats[] = {
    {"wide.kor", [](Problem& p, const std::string& f) { return SaveProblem(p, f); },
     [](Problem& p, const std::string& f) { return LoadProblem(p, f); }},
    {"wide.csv", [](Problem& p, const std::string& f) { return SaveCsvProblem(p, f); },
     [](Problem& p, const std::string& f) { return ImportCsvProblem(p, f); }},
    {"wide.xml", [](Problem& p, const std::string& f) { return SaveXmcda(p, f, {}); },
     [](Problem& p, const std::string& f) { return ImportXmcda(p, {f}); }},
};

// 32,767 criteria or alternatives is as many as the files hold: written and
// read back whole; one criterion more is refused on save (one alternative
// more: see above).
TEST_F(BoundedReading, TheMostCriteriaAndAlternativesAFileHoldsAreWrittenAndReadBack) {
  const std::pair<int, int> sizes[] = {{kMaxFileCount, 2}, {2, kMaxFileCount}};
  for (const auto& [criteria, alternatives] : sizes) {
    Problem p;
    MakeWide(p, criteria, alternatives);
    for (const ProblemFormat& format : kProblemFormats) {
      const std::string path = dir.File(format.name);
      ASSERT_TRUE(Succeeded(format.save(p, path))) << format.name << " " << criteria << " x " << alternatives;
      Problem read;
      ASSERT_TRUE(Succeeded(format.load(read, path))) << format.name << " " << criteria << " x " << alternatives;
      EXPECT_EQ(read.criterionCount, criteria) << format.name;
      EXPECT_EQ(read.alternativeCount, alternatives) << format.name;
      EXPECT_EQ(read.criteria[criteria - 1].name, "c" + std::to_string(criteria - 1)) << format.name;
      EXPECT_EQ(read.alternatives[alternatives - 1].Name, "a" + std::to_string(alternatives - 1)) << format.name;
      EXPECT_EQ(read.alternatives[alternatives - 1][criteria - 1], static_cast<float>(alternatives + criteria - 2))
          << format.name;
      fs::remove(path);
    }
  }
  Problem over;
  MakeWide(over, kMaxFileCount + 1, 2);
  for (const ProblemFormat& format : kProblemFormats) {
    const Outcome saved = format.save(over, dir.File(format.name));
    EXPECT_EQ(KindOf(saved), FaultKind::TooLarge) << format.name;
    EXPECT_FALSE(fs::exists(dir.File(format.name))) << format.name;
    EXPECT_NE(TextOf(saved).find("the problem has 32768 criteria, more than the 32767 a file can hold"), std::string::npos)
        << format.name << ": " << TextOf(saved);
  }
}

// A ranking of 32,767 entries and a final ranking of as many lines are
// written and read back whole.
TEST_F(BoundedReading, TheLongestRankingsAFileHoldsAreWrittenAndReadBack) {
  Problem p;
  MakeWide(p, 2, kMaxFileCount);
  ASSERT_TRUE(p.ranking.Allocate(kMaxFileCount));
  for (int k = 0; k < kMaxFileCount; ++k) {
    p.ranking.alternativeIndex[k] = kMaxFileCount - 1 - k;
    p.ranking.classFlag[k] = (k / 3) % 2;
  }
  ASSERT_TRUE(Succeeded(SaveRankingFile(p, dir.File("long.r01"))));
  p.ranking.Destroy();
  ASSERT_TRUE(Succeeded(LoadRankingFile(p, dir.File("long.r01"))));
  ASSERT_EQ(p.ranking.entryCount, kMaxFileCount);
  EXPECT_EQ(p.ranking.alternativeIndex[0], kMaxFileCount - 1);
  EXPECT_EQ(p.ranking.alternativeIndex[kMaxFileCount - 1], 0);
  EXPECT_EQ(p.ranking.ClassCount(), (kMaxFileCount + 2) / 3);

  std::vector<std::string> lines;
  for (int k = 0; k < kMaxFileCount; ++k) lines.push_back("line " + std::to_string(k));
  ASSERT_TRUE(Succeeded(SaveFinalRankingFile(dir.File("long.z01"), lines)));
  const Result<std::vector<std::string>> read = LoadFinalRankingFile(dir.File("long.z01"));
  ASSERT_TRUE(Succeeded(read));
  EXPECT_EQ(*read, lines);
}

// What the text readers take from a file of other tools: as many criteria or
// alternatives as the program's own files hold, and not one more.
std::string PcText(int criteria, int alternatives) {
  std::string text = "P\n";
  for (int j = 0; j < criteria; ++j) text += "c" + std::to_string(j) + " ";
  text += "NB.MOR.LINEAIRES\n";
  for (int j = 0; j < criteria; ++j) text += "1 ";
  text += "\nMAX";
  for (int j = 0; j < criteria; ++j) text += " 9";
  text += " MIN";
  for (int j = 0; j < criteria; ++j) text += " 0";
  for (int i = 0; i < alternatives; ++i) {
    char name[17];
    std::snprintf(name, sizeof name, "a%-15d", i);
    text += "\n" + std::string(name);
    for (int j = 0; j < criteria; ++j) text += " 1";
  }
  return text + "\n";
}

std::string CsvText(int criteria, int alternatives) {
  std::string text = "name";
  for (int j = 0; j < criteria; ++j) text += ",c" + std::to_string(j);
  for (int i = 0; i < alternatives; ++i) {
    text += "\na" + std::to_string(i);
    for (int j = 0; j < criteria; ++j) text += ",1";
  }
  return text + "\n";
}

std::string XmcdaText(int criteria, int alternatives) {
  std::string text = "<XMCDA><alternatives>";
  for (int i = 0; i < alternatives; ++i) text += "<alternative id=\"a" + std::to_string(i) + "\"/>";
  text += "</alternatives><criteria>";
  for (int j = 0; j < criteria; ++j) text += "<criterion id=\"c" + std::to_string(j) + "\"/>";
  text += "</criteria><criteriaScales>";
  for (int j = 0; j < criteria; ++j)
    text += "<criterionScale><criterionID>c" + std::to_string(j) +
            "</criterionID><scales><scale><quantitative><preferenceDirection>max</preferenceDirection>"
            "</quantitative></scale></scales></criterionScale>";
  text += "</criteriaScales><performanceTable>";
  for (int i = 0; i < alternatives; ++i) {
    text += "<alternativePerformances><alternativeID>a" + std::to_string(i) + "</alternativeID>";
    for (int j = 0; j < criteria; ++j)
      text += "<performance><criterionID>c" + std::to_string(j) +
              "</criterionID><values><value><integer>1</integer></value></values></performance>";
    text += "</alternativePerformances>";
  }
  return text + "</performanceTable></XMCDA>\n";
}

TEST_F(BoundedReading, ForeignFilesOfMoreCriteriaOrAlternativesThanAFileHoldsAreRefused) {
  struct Foreign {
    const char* name;
    std::function<std::string(int, int)> text;
    std::function<Outcome(Problem&, const std::string&)> read;
  };
  const Foreign formats[] = {
      {"many.pc", PcText, [](Problem& p, const std::string& f) { return ImportPcProblem(p, f); }},
      {"many.csv", CsvText, [](Problem& p, const std::string& f) { return ImportCsvProblem(p, f); }},
      {"many.xml", XmcdaText, [](Problem& p, const std::string& f) { return ImportXmcda(p, {f}); }},
  };
  for (const Foreign& format : formats) {
    for (const auto& [criteria, alternatives] : {std::pair{kMaxFileCount, 1}, std::pair{1, kMaxFileCount},
                                                 std::pair{kMaxFileCount + 1, 1}, std::pair{1, kMaxFileCount + 1}}) {
      WriteBytes(dir.File(format.name), format.text(criteria, alternatives));
      Problem p;
      fixture::MakeProblem(p, {"Price"}, {{"A", {1}}, {"B", {2}}});
      const bool fits = criteria <= kMaxFileCount && alternatives <= kMaxFileCount;
      EXPECT_EQ(format.read(p, dir.File(format.name)).has_value(), fits)
          << format.name << " " << criteria << " x " << alternatives;
      EXPECT_EQ(p.criterionCount, fits ? criteria : 1) << format.name;
      EXPECT_EQ(p.alternativeCount, fits ? alternatives : 2) << format.name;
    }
  }
}

}  // namespace
