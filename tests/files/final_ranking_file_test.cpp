#include "files/final_ranking_file.h"

#include <gtest/gtest.h>

#include "model/final_ranking.h"
#include "persistence_fixture.h"

using namespace fixture;

namespace {

class FinalRankingTest : public ::testing::Test {
 protected:
  // One criterion whose utility equals the evaluation, so that each
  // alternative's global utility is its value.
  void Define(const std::vector<AltRow>& alts) {
    MakeProblem(problem, {"U"}, alts);
    CRIT& c = problem.Crit[0];
    c.Alfa.Produce(2);
    c.UTValue.Produce(2);
    c.Alfa[1] = 1;
    c.UTValue[1] = 1;
    problem.UCrNumber = 1;
    problem.FuncOK = 1;
  }

  FakePlatform platform;
  ScratchDir dir;
  MAIN problem;
  int owner = 0;  // stands for the dialog that owns the messages
};

TEST_F(FinalRankingTest, SortsTheUsedAlternativesAndRanksThemDensely) {
  Define({{"First", {0.8f}}, {"Low", {0.5f}}, {"Unused", {0.9f}}, {"Second", {0.8f}}, {"Lowest", {0.25f}}});
  problem.Alt[2].IsUsed = 0;
  SetRanking(problem, {{1, 0}, {3, 1}});
  EXPECT_EQ(ListedTexts(ComputeFinalRanking(problem)),
            (std::vector<std::string>{"    1. U=0.800    First", "r.  1. U=0.800    Second",
                                      "r.  2. U=0.500    Low", "    3. U=0.250    Lowest"}));
  // Without an accepted model nothing is marked as a reference.
  problem.FuncOK = 0;
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) EXPECT_FALSE(line.reference) << line.text;
}

TEST_F(FinalRankingTest, ListedAndPrintedLinesFollowTheirFormats) {
  struct Case {
    FinalRankingLine line;
    const char* listed;
    const char* printed;
  };
  const Case cases[] = {
      {{1, 0.8f, 0, true, "Car A", ""}, "r.  1. U=0.800    Car A", "  1. U=0.800    [R] Car A"},
      {{12, 0.0625f, 0, false, "Car B", ""}, "   12. U=0.062    Car B", " 12. U=0.062    Car B"},
      {{1234, 1, 0, false, "", ""}, "  1234. U=1.000    ", "1234. U=1.000    "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedLine(c.line), c.listed);
    EXPECT_EQ(PrintedLine(c.line), c.printed);
  }
}

TEST_F(FinalRankingTest, TheFileHoldsTheLinesAndLoadsThemBack) {
  const std::vector<std::string> lines = {"r.  1. U=0.800    A", "    2. U=0.500    B"};
  ASSERT_EQ(SaveFinalRankingFile(dir.File("f.z01"), lines, &owner), FinalRankingSave::kDone);
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), Text("KORfinalranking") + Int(2) + Text(lines[0]) + Text(lines[1]));
  std::vector<std::string> loaded;
  ASSERT_EQ(LoadFinalRankingFile(dir.File("f.z01"), loaded, &owner), FinalRankingLoad::kDone);
  EXPECT_EQ(loaded, lines);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FinalRankingTest, EmptyLinesAreNeitherWrittenNorCounted) {
  ASSERT_EQ(SaveFinalRankingFile(dir.File("f.z01"), {"", "    1. U=1.000    A", ""}, &owner), FinalRankingSave::kDone);
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), Text("KORfinalranking") + Int(1) + Text("    1. U=1.000    A"));
  EXPECT_EQ(SaveFinalRankingFile(dir.File("none.z01"), {}, &owner), FinalRankingSave::kEmpty);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.z01")));
}

TEST_F(FinalRankingTest, TheTextExportHasTheHeadingAndCrLfLines) {
  Define({{"A", {0.5f}}, {"B", {0.75f}}});
  SetRanking(problem, {{1, 0}, {0, 1}});
  ASSERT_EQ(SaveFinalRankingText(dir.File("f.t01"), problem, &owner), FinalRankingSave::kDone);
  EXPECT_EQ(ReadBytes(dir.File("f.t01")),
            "The final ranking [KOR+]\r\nr.  1. U=0.750    B\r\nr.  2. U=0.500    A\r\n");
}

TEST_F(FinalRankingTest, FailedWritesReportAndKeepThePreviousFile) {
  Define({{"A", {0.5f}}, {"B", {0.75f}}});
  WriteBytes(dir.File("f.z01"), "previous");
  WriteBytes(dir.File("f.t01"), "previous");
  {
    FileSizeLimit limit(8);
    EXPECT_EQ(SaveFinalRankingFile(dir.File("f.z01"), ListedTexts(ComputeFinalRanking(problem)), &owner),
              FinalRankingSave::kFailed);
    EXPECT_EQ(SaveFinalRankingText(dir.File("f.t01"), problem, &owner), FinalRankingSave::kFailed);
  }
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), "previous");
  EXPECT_EQ(ReadBytes(dir.File("f.t01")), "previous");
  EXPECT_EQ(dir.Names().size(), 2u);
  ASSERT_EQ(platform.messages.size(), 2u);
  for (const RecordedMessage& m : platform.messages) {
    EXPECT_EQ(m.text, "Unable to create a file ");
    EXPECT_EQ(m.kind, kor::MessageKind::Error);
    EXPECT_EQ(m.owner, &owner);
  }
}

struct RefusedCase {
  const char* what;
  std::string bytes;
  FinalRankingLoad result;
  const char* message;  // "" for none
};

TEST_F(FinalRankingTest, RefusedFilesLoadNothing) {
  const RefusedCase cases[] = {
      {"empty file", "", FinalRankingLoad::kFailed, "Bad file format!"},
      {"count 0", Text("KORfinalranking") + Int(0), FinalRankingLoad::kFailed, "Bad file format!"},
      {"negative count", Text("KORfinalranking") + Int(-2), FinalRankingLoad::kFailed, "Bad file format!"},
      {"no count", Text("KORfinalranking"), FinalRankingLoad::kFailed, "Bad file format!"},
      {"a line missing", Text("KORfinalranking") + Int(2) + Text("x"), FinalRankingLoad::kFailed, "File corrupted!"},
      {"another kind", Text("KORranking") + Int(1), FinalRankingLoad::kOtherKind, ""},
  };
  for (const RefusedCase& c : cases) {
    platform.messages.clear();
    WriteBytes(dir.File("bad.z01"), c.bytes);
    std::vector<std::string> lines = {"kept"};
    EXPECT_EQ(LoadFinalRankingFile(dir.File("bad.z01"), lines, &owner), c.result) << c.what;
    EXPECT_EQ(lines, std::vector<std::string>{"kept"}) << c.what;
    EXPECT_EQ(platform.Texts(), std::string(c.message).empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.message})
        << c.what;
  }
  std::vector<std::string> lines;
  platform.messages.clear();
  EXPECT_EQ(LoadFinalRankingFile(dir.File("absent.z01"), lines, &owner), FinalRankingLoad::kFailed);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Unable to open a file"});
}

TEST_F(FinalRankingTest, EveryTruncationIsRefused) {
  const std::string full = Text("KORFINALRANKING") + Int(2) + Text("    1. U=1.000    A") + Text("    2. U=0.000    B");
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes(dir.File("cut.z01"), full.substr(0, length));
    std::vector<std::string> lines;
    EXPECT_EQ(LoadFinalRankingFile(dir.File("cut.z01"), lines, &owner), FinalRankingLoad::kFailed) << length;
    EXPECT_TRUE(lines.empty());
  }
  WriteBytes(dir.File("cut.z01"), full);
  std::vector<std::string> lines;
  EXPECT_EQ(LoadFinalRankingFile(dir.File("cut.z01"), lines, &owner), FinalRankingLoad::kDone);
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
