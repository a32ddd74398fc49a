/*
 * Checks ranking files: a tag, a count, a mark for intensities, then for each entry a name, a
 * class flag and, if marked, an intensity. Saving turns the indices of the problem's ranking into
 * names, and loading looks the names up again, so a ranking can move to a problem with its
 * alternatives in another order. The tests compare saved bytes with ones built by hand and load
 * damaged files to see that a refusal changes neither the ranking nor the problem's flags. Saves
 * that fail must keep the previous file.
 */
#include "files/ranking_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "persistence_fixture.h"
#include "support/fault_text.h"

using namespace fixture;

namespace {

// The problem has the alternatives A, B, C and D at the indices 0 to 3. The entry lists in the
// tests use these indices, so {3, 0} is D with class flag 0.
class RankingFileTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeProblem(problem, {"Price"}, {{"A", {1}}, {"B", {2}}, {"C", {3}}, {"D", {4}}}); }

  Outcome Save(const std::string& path) { return SaveRankingFile(problem, path); }
  Outcome Load(const std::string& path) { return LoadRankingFile(problem, path); }

  ScratchDir dir;
  Problem problem;
};

// A, B tied in the first class, C in the second: the example layout.
const std::string kTiedFile = Text("KORranking") + Int(3) + Int(0) + Text("A") + Int(0) + Text("B") + Int(0) +
                              Text("C") + Int(1);

TEST_F(RankingFileTest, SavesTheRankingByNameWithoutOrWithIntensities) {
  SetRanking(problem, {{0, 0, 0.9f}, {1, 0, 0.9f}, {2, 1, 0.25f}});
  EXPECT_TRUE(Save(dir.File("plain.r01")));
  EXPECT_EQ(ReadBytes(dir.File("plain.r01")), kTiedFile);

  // The ranking stays the same and only this switch changes. The first save left the intensities
  // out although the entries had them, so the switch, not the values, decides the layout.
  problem.useIntensities = 1;
  EXPECT_TRUE(Save(dir.File("scaled.r01")));
  EXPECT_EQ(ReadBytes(dir.File("scaled.r01")), Text("KORranking") + Int(3) + Int(1) + Text("A") + Int(0) +
                                                   Float(0.9f) + Text("B") + Int(0) + Float(0.9f) + Text("C") +
                                                   Int(1) + Float(0.25f));
}

TEST_F(RankingFileTest, NamesInWindows1252MatchTheProblemAndSaveBackByteForByte) {
  // The problem's names as its Windows-1252 file gave them.
  MakeProblem(problem, {"Price"}, {{"Caf\xc3\xa9", {1}}, {"Z\xc3\xbcrich \xc2\x81", {2}}, {"Plain", {3}}});
  problem.nameEncoding = NameEncoding::kWindows1252;
  // The name "CAF\xe9" differs from the problem's in the case of its ASCII letters, and the
  // ranking lists two of the three alternatives. Neither stops the load.
  const std::string file = Text("KORranking") + Int(2) + Int(0) + Text("CAF\xe9") + Int(0) + Text("Z\xfcrich \x81") + Int(1);
  WriteBytes(dir.File("cp.r01"), file);
  ASSERT_TRUE(Load(dir.File("cp.r01")));
  EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{0, 0}, {1, 1}}));
  ASSERT_TRUE(Save(dir.File("again.r01")));
  // The names come from the problem, not from the file that was loaded: "Caf\xe9" is saved, not
  // "CAF\xe9". They are written in the problem's Windows-1252, where U+0081 goes back to the
  // single byte 81.
  EXPECT_EQ(ReadBytes(dir.File("again.r01")), Text("KORranking") + Int(2) + Int(0) + Text("Caf\xe9") + Int(0) +
                                                  Text("Z\xfcrich \x81") + Int(1));
  // A ranking written in UTF-8 matches the same names.
  WriteBytes(dir.File("utf8.r01"), Text("KORranking") + Int(2) + Int(0) + Text("plain") + Int(0) + Text("Caf\xc3\xa9") + Int(1));
  ASSERT_TRUE(Load(dir.File("utf8.r01")));
  EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{2, 0}, {0, 1}}));
}

TEST_F(RankingFileTest, LeavesOutTheIdealAndAntiIdealEntries) {
  // The count in the file must be that of the entries written, 3, and not the 5 of the ranking. A
  // and B keep flag 1 and C keeps flag 0: leaving entries out does not renumber the others.
  SetRanking(problem, {{kIdealIndex, 0}, {0, 1}, {1, 1}, {2, 0}, {kAntiIdealIndex, 1}});
  EXPECT_TRUE(Save(dir.File("r.r01")));
  EXPECT_EQ(ReadBytes(dir.File("r.r01")), Text("KORranking") + Int(3) + Int(0) + Text("A") + Int(1) + Text("B") +
                                              Int(1) + Text("C") + Int(0));
}

TEST_F(RankingFileTest, RankingsOfFewerThanTwoAlternativesAreNotSaved) {
  // The ideal and anti-ideal entries do not count towards the two that are needed. The last
  // ranking has three entries but only one alternative of the problem, so it is refused too.
  const std::vector<std::vector<Entry>> rankings = {
      {}, {{0, 0}}, {{kIdealIndex, 0}, {kAntiIdealIndex, 1}}, {{kIdealIndex, 0}, {2, 1}, {kAntiIdealIndex, 0}}};
  for (const auto& ranking : rankings) {
    SetRanking(problem, ranking);
    const Outcome saved = Save(dir.File("none.r01"));
    EXPECT_EQ(KindOf(saved), FaultKind::NothingToSave) << ranking.size();
    EXPECT_EQ(saved.error().message, "No ranking");
    // The refusal has to come before the file is created, or an empty file would be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.r01")));
  }
}

TEST_F(RankingFileTest, AFailedSaveReportsFailureAndKeepsThePreviousFile) {
  const std::string path = dir.File("kept.r01");
  WriteBytes(path, kTiedFile);
  // The order differs from that in kTiedFile, so a file that was replaced after all would show in
  // the comparison.
  SetRanking(problem, {{3, 0}, {2, 1}, {1, 0}, {0, 1}});
  {
    // The tag alone has ten characters, so with the count and entries after it the file cannot fit
    // and the write fails part way. The block ends the life of this object before the rest of the
    // test runs.
    FileSizeLimit limit(10);
    const Outcome saved = Save(path);
    EXPECT_EQ(KindOf(saved), FaultKind::CannotWrite);
    EXPECT_EQ(saved.error().text, "Error opening file\n" + path + "\nFile too large");
    EXPECT_EQ(saved.error().cause, "File too large");
  }
  EXPECT_EQ(ReadBytes(path), kTiedFile);
  // The list of names shows that the failed save left no partly written file beside the old one.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.r01"});
  const Outcome nowhere = Save(dir.File("no/such/folder.r01"));
  EXPECT_EQ(KindOf(nowhere), FaultKind::CannotWrite);
  EXPECT_EQ(nowhere.error().path, dir.File("no/such/folder.r01"));
}

TEST_F(RankingFileTest, LoadsIntoAProblemWhoseNamesDifferInLetterCase) {
  SetRanking(problem, {{3, 0}, {1, 0}, {0, 1}});
  problem.useIntensities = 1;
  problem.ranking.intensity[0] = 1;
  problem.ranking.intensity[2] = 0.5f;
  ASSERT_TRUE(Save(dir.File("r.r01")));

  Problem other;
  // The same letters sit at other indices here: b is 0, a is 2 and d is 3. The saved order D, B, A
  // must therefore arrive as 3, 0, 2, which a loader that stored indices instead of names could
  // not give.
  MakeProblem(other, {"Price"}, {{"b", {0}}, {"x", {0}}, {"a", {0}}, {"d", {0}}});
  other.modelAccepted = 1;
  EXPECT_TRUE(LoadRankingFile(other, dir.File("r.r01")));
  EXPECT_EQ(RankingOf(other), (std::vector<Entry>{{3, 0, 1}, {0, 0, 0}, {2, 1, 0.5f}}));
  EXPECT_EQ(other.useIntensities, 1);
  // A model accepted for the old ranking does not count for the new one, so a successful load has
  // to clear the flag that was set above.
  EXPECT_EQ(other.modelAccepted, 0);
}

// One whole file that must be refused, with the kind, message and cause expected. The field what
// is free text, since the suite below turns it into a valid test name.
struct BadRankingCase {
  const char* what;
  std::string bytes;
  FaultKind kind;
  const char* message;
  const char* cause;
};

class RefusedRankingFile : public RankingFileTest, public ::testing::WithParamInterface<BadRankingCase> {};

TEST_P(RefusedRankingFile, LeavesTheRankingAsItWas) {
  SetRanking(problem, {{2, 1}, {3, 0}});
  // These values differ from what a load would set: the file without its last intensity marks
  // intensities as used, and a load that succeeds clears modelAccepted. A loader that changed the
  // problem before reading to the end would be caught.
  problem.useIntensities = 0;
  problem.modelAccepted = 1;
  WriteBytes(dir.File("bad.r01"), GetParam().bytes);
  const Outcome loaded = Load(dir.File("bad.r01"));
  EXPECT_EQ(KindOf(loaded), GetParam().kind);
  // The words of the program, the file on the next line and why on the one after.
  EXPECT_EQ(TextOf(loaded), std::string(GetParam().message) + "\n" + dir.File("bad.r01") + "\n" + GetParam().cause);
  EXPECT_EQ(loaded.error().path, dir.File("bad.r01"));
  EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{2, 1}, {3, 0}}));
  EXPECT_EQ(problem.useIntensities, 0);
  EXPECT_EQ(problem.modelAccepted, 1);
}

// Only a wrong or missing tag gives OtherFormat. Behind the right tag, a name the problem lacks,
// such as E, gives UnknownAlternative, and the other faults are Malformed. In "intensity missing"
// the header promises intensities, but the file ends after the flag of B.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRankingFile,
    ::testing::Values(
        BadRankingCase{"missing alternative", Text("KORranking") + Int(2) + Int(0) + Text("A") + Int(0) +
                                                  Text("E") + Int(1), FaultKind::UnknownAlternative, "Different alternatives!",
                       "no alternative of the problem is named \"E\""},
        BadRankingCase{"class flag 2", Text("KORranking") + Int(2) + Int(0) + Text("A") + Int(0) + Text("B") +
                                           Int(2), FaultKind::Malformed, "Different alternatives!", "a class flag other than 0 or 1"},
        BadRankingCase{"no entries", Text("KORranking") + Int(0) + Int(0), FaultKind::Malformed, "Different alternatives!",
                       "the file ranks no alternative"},
        BadRankingCase{"negative count", Text("KORranking") + Int(-1) + Int(0), FaultKind::Malformed,
                       "Different alternatives!", "the file counts fewer than no entries"},
        BadRankingCase{"intensity missing", Text("KORranking") + Int(2) + Int(1) + Text("A") + Int(0) +
                                                Float(1) + Text("B") + Int(1), FaultKind::Malformed, "Different alternatives!",
                       "the file ends inside its entries"},
        BadRankingCase{"a name that reorders text", Text("KORranking") + Int(2) + Int(0) + Text("A") + Int(0) +
                                                        Text("\xe2\x80\xae" "B") + Int(1), FaultKind::Malformed,
                       "Different alternatives!", "the name of an entry holds a control character"},
        BadRankingCase{"another tag", Text("KORfunction") + Int(0) + Int(0), FaultKind::OtherFormat, "Bad file format",
                       "not a ranking file"},
        BadRankingCase{"empty file", "", FaultKind::OtherFormat, "Bad file format", "not a ranking file"},
        BadRankingCase{"a problem file", Text("KOR*1.0") + Text("CrTab"), FaultKind::OtherFormat, "Bad file format",
                       "not a ranking file"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in test names, so "class flag 2"
      // becomes "class_flag_2". Two descriptions that differ only in other characters would
      // collide. The cast to unsigned char is needed because isalnum is undefined for negative
      // values.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(RankingFileTest, TagLetterCaseIsIgnoredAndAFileThatCannotBeOpenedSaysWhy) {
  // Problem files need their tag in exact letter case; here the tag and the names may both differ
  // in it. The entries d and c become 3 and 2.
  WriteBytes(dir.File("upper.r01"), Text("KORRANKING") + Int(2) + Int(0) + Text("d") + Int(1) + Text("c") + Int(0));
  EXPECT_TRUE(Load(dir.File("upper.r01")));
  EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{3, 1}, {2, 0}}));
  const Outcome missing = Load(dir.File("missing.r01"));
  EXPECT_EQ(KindOf(missing), FaultKind::CannotOpen);
  EXPECT_EQ(missing.error().message, "Unable to open a file");
  EXPECT_EQ(missing.error().cause, "No such file or directory");
  // When the file cannot be opened, the cause follows the path on the same line after a colon. A
  // file that was opened and refused has its cause on a line of its own.
  EXPECT_EQ(TextOf(missing), "Unable to open a file\n" + dir.File("missing.r01") + ": No such file or directory");
}

TEST_F(RankingFileTest, EveryTruncationIsRefusedAndChangesNothing) {
  const std::string full = Text("KORranking") + Int(2) + Int(1) + Text("A") + Int(0) + Float(1) + Text("B") +
                           Int(1) + Float(0);
  // Set once before the loop, because a refused load must leave it alone. The check after each cut
  // thus also covers the cuts before it.
  SetRanking(problem, {{3, 1}, {2, 0}});
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes(dir.File("cut.r01"), full.substr(0, length));
    const Outcome loaded = Load(dir.File("cut.r01"));
    // The kind depends on where the cut falls: inside the tag the file is not recognised, and
    // behind it the file is recognised but incomplete. The test accepts either.
    EXPECT_TRUE(KindOf(loaded) == FaultKind::Malformed || KindOf(loaded) == FaultKind::OtherFormat) << length;
    EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{3, 1}, {2, 0}})) << length;
  }
  // The whole file must load, which shows that the shorter ones were refused for their length and
  // not for a mistake in the bytes.
  WriteBytes(dir.File("cut.r01"), full);
  EXPECT_TRUE(Load(dir.File("cut.r01")));
}

TEST_F(RankingFileTest, AnyByteChangeLoadsAConsistentRankingOrNothing) {
  // Each byte of a valid file replaced by a few telling values: whatever loads
  // refers only to existing alternatives with flags 0 or 1.
  for (size_t at = 0; at < kTiedFile.size(); ++at) {
    for (const unsigned char value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
      std::string bytes = kTiedFile;
      bytes[at] = static_cast<char>(value);
      WriteBytes(dir.File("mutated.r01"), bytes);
      // Set again for each change, since a file that loads replaces the ranking and the next
      // refusal is compared with this one.
      SetRanking(problem, {{3, 1}, {2, 0}});
      if (!Load(dir.File("mutated.r01"))) {
        EXPECT_EQ(RankingOf(problem), (std::vector<Entry>{{3, 1}, {2, 0}}));
        continue;
      }
      // Some changes still give a valid file, for instance another flag, so success is allowed.
      // What matters is that an index outside the alternatives or a flag beyond 0 and 1 never
      // reaches the problem, because later code uses the index to reach an alternative.
      for (const Entry& e : RankingOf(problem)) {
        EXPECT_TRUE(e.alt >= 0 && e.alt < problem.alternativeCount) << at;
        EXPECT_TRUE(e.flag == 0 || e.flag == 1) << at;
      }
    }
  }
}

}  // namespace
