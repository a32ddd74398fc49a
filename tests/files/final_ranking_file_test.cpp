/*
 * Checks how the final ranking is stored and shown: as a binary file with a tag, a line count and
 * the lines, and as a text export. The fixture builds a problem from names and utilities for the
 * tests that compute a ranking; the others hand lines or raw bytes straight to the save and load
 * functions. Faults are checked by kind, cause and the text for the user, and a failed save must
 * leave the earlier file as it was.
 */
#include "files/final_ranking_file.h"

#include <gtest/gtest.h>

#include "model/final_ranking.h"
#include "persistence_fixture.h"
#include "support/fault_text.h"
#include "utility_problem.h"

using namespace fixture;

namespace {

class FinalRankingTest : public ::testing::Test {
 protected:
  // Only the first value of each row is used, as the utility of that alternative; at() throws for
  // a row without values.
  void Define(const std::vector<AltRow>& alts) {
    std::vector<std::string> names;
    std::vector<float> utilities;
    for (const AltRow& a : alts) {
      names.push_back(a.name);
      utilities.push_back(a.values.at(0));
    }
    MakeUtilityProblem(problem, names, utilities);
  }

  ScratchDir dir;
  Problem problem;
};

TEST_F(FinalRankingTest, TheFileHoldsTheLinesAndLoadsThemBack) {
  const std::vector<std::string> lines = {"r.  1. U=0.800    A", "    2. U=0.500    B"};
  const Outcome saved = SaveFinalRankingFile(dir.File("f.z01"), lines);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->warnings.empty());
  // The count stands between the tag and the lines, so it has to be known before the first line is
  // written.
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), Text("KORfinalranking") + Int(2) + Text(lines[0]) + Text(lines[1]));
  const Result<std::vector<std::string>> loaded = LoadFinalRankingFile(dir.File("f.z01"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, lines);
}

TEST_F(FinalRankingTest, EmptyLinesAreNeitherWrittenNorCounted) {
  ASSERT_TRUE(SaveFinalRankingFile(dir.File("f.z01"), {"", "    1. U=1.000    A", ""}));
  // Three lines go in and the count is 1: it has to be taken after the empty ones are dropped, or
  // a load would look for lines that are not there.
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), Text("KORfinalranking") + Int(1) + Text("    1. U=1.000    A"));
  // Nothing to save is a fault the user is not told of.
  const Outcome none = SaveFinalRankingFile(dir.File("none.z01"), {});
  EXPECT_EQ(KindOf(none), FaultKind::NothingToSave);
  // The kind still tells the caller what happened, while the empty text keeps the user from seeing
  // a message.
  EXPECT_EQ(TextOf(none), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.z01")));
}

TEST_F(FinalRankingTest, TheTextExportHasTheHeadingAndCrLfLines) {
  Define({{"A", {0.5f}}, {"B", {0.75f}}});
  // Entries are pairs of alternative index and class, so B (index 1) is in class 0 and A in class
  // 1. Both alternatives are in this ranking, and both lines of the export start with "r.".
  SetRanking(problem, {{1, 0}, {0, 1}});
  ASSERT_TRUE(SaveFinalRankingText(dir.File("f.t01"), problem));
  EXPECT_EQ(ReadBytes(dir.File("f.t01")),
            "The final ranking [KOR+]\r\nr.  1. U=0.750    B\r\nr.  2. U=0.500    A\r\n");
}

TEST_F(FinalRankingTest, ALineLongerThanAFileHoldsIsCutOnACharacterBoundary) {
  // 200 two-byte characters: 255 bytes would end inside the 128th.
  std::string line;
  for (int i = 0; i < 200; ++i) line += "\xc3\xa9";
  ASSERT_TRUE(SaveFinalRankingFile(dir.File("long.z01"), {line}));
  const Result<std::vector<std::string>> loaded = LoadFinalRankingFile(dir.File("long.z01"));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->size(), 1u);
  // 127 whole characters of two bytes make 254, one less than the 255 allowed, because the last
  // byte would have held half a character.
  EXPECT_EQ((*loaded)[0], line.substr(0, 254));
}

TEST_F(FinalRankingTest, FailedWritesReportAndKeepThePreviousFile) {
  Define({{"A", {0.5f}}, {"B", {0.75f}}});
  WriteBytes(dir.File("f.z01"), "previous");
  WriteBytes(dir.File("f.t01"), "previous");
  std::vector<Outcome> saves;
  {
    // "previous" is 8 bytes long and is written before the limit applies; either new file needs
    // more than 8, so both saves fail partway.
    FileSizeLimit limit(8);
    saves.push_back(SaveFinalRankingFile(dir.File("f.z01"), ListedTexts(ComputeFinalRanking(problem))));
    saves.push_back(SaveFinalRankingText(dir.File("f.t01"), problem));
  }
  EXPECT_EQ(ReadBytes(dir.File("f.z01")), "previous");
  EXPECT_EQ(ReadBytes(dir.File("f.t01")), "previous");
  // Two names in the directory mean that the failed saves left no partial file beside the old
  // ones.
  EXPECT_EQ(dir.Names().size(), 2u);
  for (const Outcome& saved : saves) {
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, FaultKind::CannotWrite);
    EXPECT_EQ(saved.error().cause, "File too large");
    EXPECT_EQ(saved.error().text, "Unable to create a file " + saved.error().path + "\nFile too large");
  }
  EXPECT_EQ(saves[0].error().path, dir.File("f.z01"));
}

struct RefusedCase {
  const char* what;
  std::string bytes;
  FaultKind kind;
  const char* message;  // "" for none
  // Checked on its own as well, since the fault keeps its cause even when the user is shown no
  // text.
  const char* cause;
};

TEST_F(FinalRankingTest, RefusedFilesLoadNothing) {
  const RefusedCase cases[] = {
      {"empty file", "", FaultKind::Malformed, "Bad file format!", "the file is empty"},
      {"count 0", Text("KORfinalranking") + Int(0), FaultKind::Malformed, "Bad file format!", "the file counts no lines"},
      {"negative count", Text("KORfinalranking") + Int(-2), FaultKind::Malformed, "Bad file format!", "the file counts no lines"},
      {"no count", Text("KORfinalranking"), FaultKind::Malformed, "Bad file format!", "the file counts no lines"},
      {"a line missing", Text("KORfinalranking") + Int(2) + Text("x"), FaultKind::Malformed, "File corrupted!",
       "the file ends inside line 2"},
      {"a control character", Text("KORfinalranking") + Int(2) + Text("x") + Text("\x1b[2J"), FaultKind::Malformed,
       "File corrupted!", "line 2 holds a control character"},
      {"another kind", Text("KORranking") + Int(1), FaultKind::OtherFormat, "", "not a final ranking file"},
  };
  const std::string path = dir.File("bad.z01");
  for (const RefusedCase& c : cases) {
    WriteBytes(path, c.bytes);
    const Result<std::vector<std::string>> lines = LoadFinalRankingFile(path);
    EXPECT_EQ(KindOf(lines), c.kind) << c.what;
    // A file of another kind is told nothing: the dialog shows nothing new.
    EXPECT_EQ(TextOf(lines), *c.message ? std::string(c.message) + "\n" + path + "\n" + c.cause : "") << c.what;
    // Has to stop the test here, because error() may be read only when the load failed.
    ASSERT_FALSE(lines) << c.what;
    EXPECT_EQ(lines.error().cause, c.cause) << c.what;
  }
  const Result<std::vector<std::string>> absent = LoadFinalRankingFile(dir.File("absent.z01"));
  EXPECT_EQ(KindOf(absent), FaultKind::CannotOpen);
  EXPECT_EQ(TextOf(absent), "Unable to open a file\n" + dir.File("absent.z01") + ": No such file or directory");
}

TEST_F(FinalRankingTest, EveryTruncationIsRefused) {
  // The tag is in capitals, unlike the one the save writes, and the complete file still loads at
  // the end, so case does not matter.
  const std::string full = Text("KORFINALRANKING") + Int(2) + Text("    1. U=1.000    A") + Text("    2. U=0.000    B");
  // Runs from the empty file to one byte short of the full one. A tag that is cut off counts as
  // Malformed, whereas a complete tag of another kind gives OtherFormat.
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes(dir.File("cut.z01"), full.substr(0, length));
    EXPECT_EQ(KindOf(LoadFinalRankingFile(dir.File("cut.z01"))), FaultKind::Malformed) << length;
  }
  // Loading the uncut bytes shows that the refusals came from the cuts and not from a mistake in
  // the sample.
  WriteBytes(dir.File("cut.z01"), full);
  const Result<std::vector<std::string>> lines = LoadFinalRankingFile(dir.File("cut.z01"));
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 2u);
}

}  // namespace
