/*
 * Saves the final ranking as a binary file of lines and as a text export, loads the binary form
 * back, and checks bytes, results and messages. The binary calls take ready-made lines, while the
 * text export works from a problem that the fixture fills with names and utilities. The failure
 * tests check that a refused load leaves the caller's lines alone and a failed save leaves the
 * previous file. Messages land in the fake platform's log, which a loop over cases has to clear.
 */
#include "files/final_ranking_file.h"

#include <gtest/gtest.h>

#include "model/final_ranking.h"
#include "persistence_fixture.h"
#include "utility_problem.h"

using namespace fixture;

namespace {

class FinalRankingTest : public ::testing::Test {
 protected:
  // Takes the first value of each row as the utility of that alternative; at(0) throws on a row
  // without values, so a badly built test stops here.
  void Define(const std::vector<AltRow>& alts) {
    std::vector<std::string> names;
    std::vector<float> utilities;
    for (const AltRow& a : alts) {
      names.push_back(a.name);
      utilities.push_back(a.values.at(0));
    }
    MakeUtilityProblem(problem, names, utilities);
  }

  FakePlatform platform;
  ScratchDir dir;
  Problem problem;
  int owner = 0;  // stands for the dialog that owns the messages
};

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
  // Three lines go in, but the count is 1: it has to match the texts that follow, or a load would
  // look for lines that are not there.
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

TEST_F(FinalRankingTest, ALineLongerThanAFileHoldsIsCutOnACharacterBoundary) {
  // 200 two-byte characters: 255 bytes would end inside the 128th.
  std::string line;
  for (int i = 0; i < 200; ++i) line += "\xc3\xa9";
  ASSERT_EQ(SaveFinalRankingFile(dir.File("long.z01"), {line}, &owner), FinalRankingSave::kDone);
  std::vector<std::string> loaded;
  ASSERT_EQ(LoadFinalRankingFile(dir.File("long.z01"), loaded, &owner), FinalRankingLoad::kDone);
  ASSERT_EQ(loaded.size(), 1u);
  // 127 whole characters of two bytes make 254, the largest even size within 255.
  EXPECT_EQ(loaded[0], line.substr(0, 254));
}

TEST_F(FinalRankingTest, FailedWritesReportAndKeepThePreviousFile) {
  Define({{"A", {0.5f}}, {"B", {0.75f}}});
  WriteBytes(dir.File("f.z01"), "previous");
  WriteBytes(dir.File("f.t01"), "previous");
  {
    // The file heading alone is longer than 8 bytes, so both saves fail while writing. The old
    // files are made before the limit is set.
    FileSizeLimit limit(8);
    EXPECT_EQ(SaveFinalRankingFile(dir.File("f.z01"), ListedTexts(ComputeFinalRanking(problem)), &owner),
              FinalRankingSave::kFailed);
    EXPECT_EQ(SaveFinalRankingText(dir.File("f.t01"), problem, &owner), FinalRankingSave::kFailed);
  }
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), "previous");
  EXPECT_EQ(ReadBytes(dir.File("f.t01")), "previous");
  // Two names in the folder mean that neither failed save left a partial file beside the old ones.
  EXPECT_EQ(dir.Names().size(), 2u);
  ASSERT_EQ(platform.messages.size(), 2u);
  for (const RecordedMessage& m : platform.messages) {
    EXPECT_EQ(m.text.rfind("Unable to create a file " + dir.File("f."), 0), 0u) << m.text;
    EXPECT_NE(m.text.find("\nFile too large"), std::string::npos) << m.text;
    EXPECT_EQ(m.kind, kor::MessageKind::Error);
    // The address is compared, which shows that the caller's owner is handed through to the
    // message.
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
  // A bad heading or count gives one message, and lines that run out after a good count give
  // another. A readable heading of another kind gives its own result without a message, so the
  // caller can tell it from a damaged file.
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
    // The old entry shows that nothing is handed over on failure, even in the case where the line
    // x could be read before the next one was missing.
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
  // The open error gives the file name without its folder, unlike the save errors above, which
  // hold the full path.
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Unable to open a file\nabsent.z01: No such file or directory"});
}

TEST_F(FinalRankingTest, EveryTruncationIsRefused) {
  const std::string full = Text("KORFINALRANKING") + Int(2) + Text("    1. U=1.000    A") + Text("    2. U=0.000    B");
  // Cuts run from the empty file to one that lacks just its last byte. A cut inside the heading
  // must count as failed, not as another kind, and a cut after the first line must not pass with
  // one line, since the count says 2.
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes(dir.File("cut.z01"), full.substr(0, length));
    std::vector<std::string> lines;
    EXPECT_EQ(LoadFinalRankingFile(dir.File("cut.z01"), lines, &owner), FinalRankingLoad::kFailed) << length;
    EXPECT_TRUE(lines.empty());
  }
  // The uncut bytes load, so the refusals above come from the cuts. The heading is in capitals
  // here and still accepted, so its case does not matter.
  WriteBytes(dir.File("cut.z01"), full);
  std::vector<std::string> lines;
  EXPECT_EQ(LoadFinalRankingFile(dir.File("cut.z01"), lines, &owner), FinalRankingLoad::kDone);
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
