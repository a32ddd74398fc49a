/*
 * These tests write PC problem text to a scratch file, import it through ImportPcProblem into the
 * fixture's problem, and compare the result flattened to text lines. A file that reads replaces
 * the whole problem. One that is refused keeps the criteria and alternatives but still empties the
 * ranking, so the tests set up a known problem first wherever that difference matters. The last
 * tests cut the example short at each length and change each of its characters, checking that the
 * import gives either a consistent problem or the old one.
 */
#include "files/problem_file.h"
#include "files/pc_import.h"

#include <gtest/gtest.h>

#include "persistence_fixture.h"
#include "support/fault_text.h"

using namespace fixture;

namespace {

// Each alternative line starts with a name field of exactly 16 characters: "Car A" is followed by
// 11 blanks, and its first value starts right after them. Keep that width when editing, because
// other tests compare against this text.
const std::string kExample =
    "PROBLEM1\n"
    "PRICE COMFORT SPEED NB.MOR.LINEAIRES\n"
    "-3 2 4\n"
    "MAX 300 10 200\n"
    "MIN 100 0 120\n"
    "Car A           210 7 180\n"
    "Car B           175 5 150\n";

// One raw byte, as the saved problem file stores a criterion's breakpoint count and direction. The
// fixture's Int would write two.
std::string Byte(int v) { return std::string(1, static_cast<char>(v)); }

class PcImportTest : public ::testing::Test {
 protected:
  // Each call overwrites the same p.pc, so a loop over cases needs no cleanup. The problem is not
  // reset here: it carries over from one call to the next.
  Outcome Import(const std::string& text) {
    WriteBytes(dir.File("p.pc"), text);
    return ImportPcProblem(problem, dir.File("p.pc"));
  }
  // The problem as one line per criterion and alternative.
  std::vector<std::string> Contents() {
    std::vector<std::string> lines;
    for (const Criterion& c : problem.criteria)
      lines.push_back(c.CritName + " " + std::to_string(c.Breaks) + (c.CrKind ? " gain" : " cost"));
    for (int i = 0; i < problem.alternativeCount; ++i) {
      // The brackets make trailing blanks of a name visible, which matters because short names
      // keep theirs.
      std::string line(1, '[');
      line += problem.alternatives[i].Name;
      line += ']';
      for (float v : problem.alternatives[i].Value) {
        // Values are cut to whole numbers, so a difference in the decimals does not show in these
        // lines.
        line += ' ';
        line += std::to_string(static_cast<int>(v));
      }
      lines.push_back(line);
    }
    return lines;
  }

  ScratchDir dir;
  Problem problem;
};

TEST_F(PcImportTest, ImportsTheExampleAndSavesExactlyTheProblemItDescribes) {
  // A ranking and an accepted model are set beforehand, so that the zeros checked below can only
  // come from the import.
  SetRanking(problem, {{0, 0}, {1, 1}});
  problem.modelAccepted = 1;
  const Outcome imported = Import(kExample);
  ASSERT_TRUE(imported);
  EXPECT_TRUE(imported->warnings.empty());
  // The piece count becomes one breakpoint more, and a minus sign makes a cost: -3 gives PRICE 4
  // breakpoints and cost, 2 gives COMFORT 3 and gain.
  EXPECT_EQ(Contents(), (std::vector<std::string>{"PRICE 4 cost", "COMFORT 3 gain", "SPEED 5 gain",
                                                  "[Car A] 210 7 180", "[Car B] 175 5 150"}));
  EXPECT_EQ(problem.ranking.entryCount, 0);
  EXPECT_EQ(problem.modelAccepted, 0);

  ASSERT_TRUE(SaveProblem(problem, dir.File("p.kor")));
  // A criterion is saved as its name, an empty second text (a single zero byte), its breakpoint
  // count and its direction.
  const std::string criteria = Text("PRICE") + Text("") + Byte(4) + Byte(0) + Text("COMFORT") + Text("") + Byte(3) +
                               Byte(1) + Text("SPEED") + Text("") + Byte(5) + Byte(1);
  const std::string alternatives = Text("Car A") + Int(3) + Float(210) + Float(7) + Float(180) + Text("Car B") +
                                   Int(3) + Float(175) + Float(5) + Float(150);
  // Comparing the whole file also shows that the MAX and MIN values of the PC file are not saved
  // anywhere.
  EXPECT_EQ(ReadBytes(dir.File("p.kor")), Text("KOR*1.0") + Text("CrTab") + Int(3) + criteria + Text("AlTab") +
                                              Int(2) + alternatives + Text("Ok"));
}

TEST_F(PcImportTest, ReadsCrLfLinesAsTextLines) {
  std::string crlf;
  // Only the line ends differ from the example, so the expected contents are the same: no carriage
  // return may end up in a name or spoil the number before it.
  for (char c : kExample) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(Import(crlf));
  EXPECT_EQ(Contents(), (std::vector<std::string>{"PRICE 4 cost", "COMFORT 3 gain", "SPEED 5 gain",
                                                  "[Car A] 210 7 180", "[Car B] 175 5 150"}));
}

// The piece count as written in the file, then the breakpoints and the direction expected from it,
// 1 for gain and 0 for cost.
struct PiecesCase {
  const char* pieces;
  int breaks;
  int kind;
};

TEST_F(PcImportTest, PieceCountsGiveBreakpointsAndTheirSignTheDirection) {
  // A cost criterion's count is its magnitude; nine pieces or more give the nine
  // breakpoints a criterion holds at most.
  const PiecesCase cases[] = {{"3", 4, 1},  {"2.7", 3, 1},  {"1", 2, 1},    {"0", 2, 1},      {"-1", 2, 0},
                              {"-3", 4, 0}, {"-2.5", 3, 0}, {"8", 9, 1},    {"8.99", 9, 1},   {"9", 9, 1},
                              {"-12", 9, 0}, {"1e0", 2, 1}, {"1e30", 9, 1}, {"-1e30", 9, 0}};
  // The magnitude is cut towards zero, held between 1 and 8 pieces, and one is added: -2.5 gives 2
  // pieces and 3 breakpoints, 0 counts as one piece and gives 2, and 8.99 gives 9. As 1e30 does
  // not fit an int, the limit has to apply before any conversion to int.
  for (const PiecesCase& c : cases) {
    ASSERT_TRUE(Import(std::string("P\nX NB.MOR.LINEAIRES\n") + c.pieces + "\nMAX 1 MIN 0\n")) << c.pieces;
    ASSERT_EQ(problem.criterionCount, 1);
    EXPECT_EQ(problem.criteria[0].Breaks, c.breaks) << c.pieces;
    EXPECT_EQ(problem.criteria[0].CrKind, c.kind) << c.pieces;
    EXPECT_EQ(problem.alternativeCount, 0) << "headers only give no alternative";
  }
}

struct NameCase {
  const char* what;
  std::string field;
  std::string name;
};

// Trailing blanks are cut only when at least four characters remain, so "ABCD" loses its 12 blanks
// while "ABC" stays 16 characters long. The Windows-1252 case is four characters in the file and
// five bytes once decoded to UTF-8.
TEST_F(PcImportTest, NameFieldsAreSixteenCharactersAndShortNamesKeepTheirBlanks) {
  const NameCase cases[] = {
      {"trailing blanks cut", "Car A           ", "Car A"},
      {"two letters keep the field", "AB              ", "AB              "},
      {"three letters keep the field", "ABC             ", "ABC             "},
      {"four letters are cut", "ABCD            ", "ABCD"},
      {"blanks only stay within the field", std::string(16, ' '), std::string(16, ' ')},
      {"sixteen characters", "Sixteen_chars_xy", "Sixteen_chars_xy"},
      {"inner blanks kept", "A B   C         ", "A B   C"},
      {"Windows-1252 decoded", "Caf\xe9            ", "Caf\xc3\xa9"},
  };
  for (const NameCase& c : cases) {
    // The number follows the field without a separator, so "Sixteen_chars_xy42" must split by
    // width into a name and 42. The header stands on one line here, as line ends count like blanks
    // between its words.
    ASSERT_TRUE(Import("P\nX NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n" + c.field + "42\n")) << c.what;
    ASSERT_EQ(problem.alternativeCount, 1) << c.what;
    EXPECT_EQ(problem.alternatives[0].Name, c.name) << c.what;
    EXPECT_EQ(problem.alternatives[0].Value, std::vector<float>{42}) << c.what;
  }
}

struct UnreadableCase {
  const char* what;
  std::string text;
  std::string cause;  // what the message says under the words and the file
};

TEST_F(PcImportTest, UnreadableFilesChangeNothingButTheRanking) {
  const std::string longWord(100, 'W');
  // Several causes depend on what the reader expected at that point. The word of 100 characters
  // splits into 99 and 1, which makes two criteria with a single piece count, so MAX stands where
  // the second count should be. The values inf and -nan are refused although they are spelled as
  // numbers, and 1e39 is refused because it exceeds the largest float, about 3.4e38.
  const UnreadableCase cases[] = {
      {"empty", "", "the file is empty"},
      {"no end of the criteria", "P\nA B C\n1 2 3\n", "not a PC problem file: no NB.MOR.LINEAIRES ends the names of the criteria"},
      {"no MAX", "P\nA NB.MOR.LINEAIRES 1\nMIN 0\n", "MAX does not follow the piece counts"},
      {"MAX with too few values", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 MIN 0 0\n", "MIN does not follow the 2 maxima"},
      {"no MIN values", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 2 MIN 0\n", "the file ends inside the minima"},
      {"piece counts cut short", "P\nA B NB.MOR.LINEAIRES 1", "the file ends before the piece count of every criterion"},
      {"a number with a decimal comma", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 2 MIN 0 0\nCar A           210,5 7\n",
       "a number is missing or cannot be read\nline 4: Car A           210,5 7"},
      {"a record cut short", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 2 MIN 0 0\nCar A           210",
       "a number is missing or cannot be read"},
      {"an endless piece count", "P\nA NB.MOR.LINEAIRES inf MAX 1 MIN 0\n", "the piece count of criterion \"A\" is not a number"},
      {"a piece count that is not a number", "P\nA NB.MOR.LINEAIRES -nan MAX 1 MIN 0\n",
       "the piece count of criterion \"A\" is not a number"},
      {"an endless evaluation", "P\nA NB.MOR.LINEAIRES 1 MAX 1 MIN 0\nCar A           inf\n",
       "a value of alternative \"Car A\" is not a number"},
      {"an evaluation beyond a float", "P\nA NB.MOR.LINEAIRES 1 MAX 1 MIN 0\nCar B           1e39\n",
       "a value of alternative \"Car B\" is not a number"},
      // The line is quoted cut, as every value a message quotes.
      {"a word of 100 characters counts as two", "P\n" + longWord + " NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n",
       "a number is missing or cannot be read\nline 2: " + longWord.substr(0, 40) + "\u2026"},
      {"a control character in a name", "P\nA\x1b[2J NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n",
       "The name of criterion 1 holds a control character"},
  };
  for (const UnreadableCase& c : cases) {
    // The problem is rebuilt for each case because the refusal before it has emptied the ranking.
    MakeProblem(problem, {"Kept"}, {{"Old", {1}}});
    SetRanking(problem, {{0, 0}});
    const Outcome imported = Import(c.text);
    EXPECT_EQ(KindOf(imported), FaultKind::Malformed) << c.what;
    EXPECT_EQ(TextOf(imported), "Can't read the file\n" + dir.File("p.pc") + "\n" + c.cause) << c.what;
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Kept 2 gain", "[Old] 1"})) << c.what;
    // The ranking goes even though the import failed, unlike the criteria and alternatives checked
    // above.
    EXPECT_EQ(problem.ranking.entryCount, 0) << c.what;
  }
}

TEST_F(PcImportTest, AWordLongerThanNinetyNineCharactersIsReadInParts) {
  const std::string word(99, 'W');
  // A word of 99 characters is still one word, so the single piece count, maximum and minimum
  // match one criterion. Its name is then cut to 39 characters.
  ASSERT_TRUE(Import("P\n" + word + " NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n"));
  // A criterion name is kept within what the problem file stores.
  EXPECT_EQ(problem.criteria[0].CritName, std::string(39, 'W'));

  // 150 characters are a word of 99 and a word of 51: two criteria.
  ASSERT_TRUE(Import("P\n" + std::string(99, 'X') + std::string(51, 'Y') + " NB.MOR.LINEAIRES 1 2 MAX 1 2 MIN 0 0\n"));
  // Two counts, two maxima and two minima follow the long word, so the header only fits if that
  // word was split in two.
  ASSERT_EQ(problem.criterionCount, 2);
  EXPECT_EQ(problem.criteria[0].CritName, std::string(39, 'X'));
  EXPECT_EQ(problem.criteria[1].CritName, std::string(39, 'Y'));
  // The first word, not interpreted, may be long too.
  ASSERT_TRUE(Import(std::string(99, 'P') + "\nA NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n"));
  EXPECT_EQ(problem.criteria[0].CritName, "A");
}

TEST_F(PcImportTest, AFileThatCannotBeOpenedIsReported) {
  // The file is never written, so opening it fails before anything is read, and this one criterion
  // must survive.
  MakeProblem(problem, {"Kept"}, {});
  const Outcome imported = ImportPcProblem(problem, dir.File("absent.pc"));
  EXPECT_EQ(KindOf(imported), FaultKind::CannotOpen);
  EXPECT_EQ(TextOf(imported), "Unable to open the file\n" + dir.File("absent.pc") + ": No such file or directory");
  EXPECT_EQ(imported.error().path, dir.File("absent.pc"));
  EXPECT_EQ(problem.criterionCount, 1);
}

TEST_F(PcImportTest, EveryTruncationImportsWhatItHoldsOrNothing) {
  // Length 0 is the empty file, and the full length is left out because the example test covers
  // it.
  for (size_t length = 0; length < kExample.size(); ++length) {
    MakeProblem(problem, {"Kept"}, {});
    const Outcome imported = Import(kExample.substr(0, length));
    if (!imported) {
      EXPECT_EQ(Contents(), std::vector<std::string>{"Kept 2 gain"}) << length;
      EXPECT_EQ(imported.error().message, "Can't read the file") << length;
      continue;
    }
    // Once the header is complete, alternatives whose name field is whole are read.
    EXPECT_EQ(problem.criterionCount, 3) << length;
    // A cut can fall inside a number and leave a shorter one that still reads, such as 15 for 150.
    // The test therefore checks counts and sizes and not the values.
    EXPECT_LE(problem.alternativeCount, 2) << length;
    for (int i = 0; i < problem.alternativeCount; ++i) EXPECT_EQ(problem.alternatives[i].Value.size(), 3u) << length;
  }
}

}  // namespace

namespace {

// Eight replacement characters are tried at each position: separators, a zero byte, a letter, a
// sign, a digit and a byte outside ASCII.
TEST_F(PcImportTest, AnyCharacterChangeImportsAConsistentProblemOrNothing) {
  for (size_t at = 0; at < kExample.size(); ++at) {
    for (const char value : {' ', '\n', '\r', '\0', 'x', '-', '9', '\xff'}) {
      std::string text = kExample;
      text[at] = value;
      MakeProblem(problem, {"Kept"}, {});
      if (!Import(text)) {
        EXPECT_EQ(Contents(), std::vector<std::string>{"Kept 2 gain"}) << at;
        continue;
      }
      // The number of criteria is not fixed here, since a changed blank can join two names and a
      // changed letter can split one. What must hold is that each alternative has one value per
      // criterion.
      for (int i = 0; i < problem.alternativeCount; ++i) {
        EXPECT_EQ(problem.alternatives[i].CritNumber, problem.criterionCount) << at;
        EXPECT_EQ(static_cast<int>(problem.alternatives[i].Value.size()), problem.criterionCount) << at;
        EXPECT_LE(problem.alternatives[i].Name.size(), 39u) << at;
      }
      // Two breakpoints are the least a criterion can have, and kMaxBreaks the most, whatever the
      // damaged piece count says.
      for (const Criterion& c : problem.criteria) EXPECT_TRUE(c.Breaks >= 2 && c.Breaks <= kMaxBreaks) << at;
    }
  }
}

}  // namespace
