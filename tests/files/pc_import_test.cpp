#include "files/pc_import.h"

#include <gtest/gtest.h>

#include "persistence_fixture.h"

using namespace fixture;

namespace {

const std::string kExample =
    "PROBLEM1\n"
    "PRICE COMFORT SPEED NB.MOR.LINEAIRES\n"
    "-3 2 4\n"
    "MAX 300 10 200\n"
    "MIN 100 0 120\n"
    "Car A           210 7 180\n"
    "Car B           175 5 150\n";

std::string Byte(int v) { return std::string(1, static_cast<char>(v)); }

class PcImportTest : public ::testing::Test {
 protected:
  int Import(const std::string& text) {
    WriteBytes(dir.File("p.pc"), text);
    platform.messages.clear();
    return problem.TakeProblemPC(dir.File("p.pc"));
  }
  // The problem as one line per criterion and alternative.
  std::vector<std::string> Contents() {
    std::vector<std::string> lines;
    for (const CRIT& c : problem.Crit)
      lines.push_back(c.CritName + " " + std::to_string(c.Breaks) + (c.CrKind ? " gain" : " cost"));
    for (int i = 0; i < problem.AlNumber; ++i) {
      std::string line(1, '[');
      line += problem.Alt[i].Name;
      line += ']';
      for (float v : problem.Alt[i].Value) {
        line += ' ';
        line += std::to_string(static_cast<int>(v));
      }
      lines.push_back(line);
    }
    return lines;
  }

  FakePlatform platform;
  ScratchDir dir;
  MAIN problem;
};

TEST_F(PcImportTest, ImportsTheExampleAndSavesExactlyTheProblemItDescribes) {
  SetRanking(problem, {{0, 0}, {1, 1}});
  problem.FuncOK = 1;
  ASSERT_EQ(Import(kExample), 1);
  EXPECT_EQ(Contents(), (std::vector<std::string>{"PRICE 2 cost", "COMFORT 3 gain", "SPEED 5 gain",
                                                  "[Car A] 210 7 180", "[Car B] 175 5 150"}));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(problem.KOROrd.AltNumber, 0);
  EXPECT_EQ(problem.FuncOK, 0);

  ASSERT_EQ(problem.SwapProblem(dir.File("p.kor")), 1);
  const std::string criteria = Text("PRICE") + Text("") + Byte(2) + Byte(0) + Text("COMFORT") + Text("") + Byte(3) +
                               Byte(1) + Text("SPEED") + Text("") + Byte(5) + Byte(1);
  const std::string alternatives = Text("Car A") + Int(3) + Float(210) + Float(7) + Float(180) + Text("Car B") +
                                   Int(3) + Float(175) + Float(5) + Float(150);
  EXPECT_EQ(ReadBytes(dir.File("p.kor")), Text("KOR*1.0") + Text("CrTab") + Int(3) + criteria + Text("AlTab") +
                                              Int(2) + alternatives + Text("Ok"));
}

TEST_F(PcImportTest, ReadsCrLfLinesAsTextLines) {
  std::string crlf;
  for (char c : kExample) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_EQ(Import(crlf), 1);
  EXPECT_EQ(Contents(), (std::vector<std::string>{"PRICE 2 cost", "COMFORT 3 gain", "SPEED 5 gain",
                                                  "[Car A] 210 7 180", "[Car B] 175 5 150"}));
}

struct PiecesCase {
  const char* pieces;
  int breaks;
  int kind;
};

TEST_F(PcImportTest, PieceCountsGiveBreakpointsAndTheirSignTheDirection) {
  const PiecesCase cases[] = {{"3", 4, 1}, {"2.7", 3, 1}, {"1", 2, 1}, {"0", 2, 1},
                              {"-1", 2, 0}, {"-3", 2, 0}, {"8", 9, 1}, {"8.99", 9, 1},
                              {"1e0", 2, 1}, {"-1e30", 2, 0}, {"-inf", 2, 0}, {"nan", 2, 0}};
  for (const PiecesCase& c : cases) {
    ASSERT_EQ(Import(std::string("P\nX NB.MOR.LINEAIRES\n") + c.pieces + "\nMAX 1 MIN 0\n"), 1) << c.pieces;
    ASSERT_EQ(problem.CrNumber, 1);
    EXPECT_EQ(problem.Crit[0].Breaks, c.breaks) << c.pieces;
    EXPECT_EQ(problem.Crit[0].CrKind, c.kind) << c.pieces;
    EXPECT_EQ(problem.AlNumber, 0) << "headers only give no alternative";
  }
}

struct NameCase {
  const char* what;
  std::string field;
  std::string name;
};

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
    ASSERT_EQ(Import("P\nX NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n" + c.field + "42\n"), 1) << c.what;
    ASSERT_EQ(problem.AlNumber, 1) << c.what;
    EXPECT_EQ(problem.Alt[0].Name, c.name) << c.what;
    EXPECT_EQ(problem.Alt[0].Value, std::vector<float>{42}) << c.what;
  }
}

struct UnreadableCase {
  const char* what;
  std::string text;
};

TEST_F(PcImportTest, UnreadableFilesChangeNothingButTheRanking) {
  const std::string longWord(100, 'W');
  const UnreadableCase cases[] = {
      {"empty", ""},
      {"no end of the criteria", "P\nA B C\n1 2 3\n"},
      {"no MAX", "P\nA NB.MOR.LINEAIRES 1\nMIN 0\n"},
      {"MAX with too few values", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 MIN 0 0\n"},
      {"no MIN values", "P\nA B NB.MOR.LINEAIRES 1 1\nMAX 1 2 MIN 0\n"},
      {"piece counts cut short", "P\nA B NB.MOR.LINEAIRES 1"},
      {"a word of 100 characters", "P\n" + longWord + " NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n"},
      {"a 100-character first word", longWord + "\nA NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n"},
      {"nine pieces are ten breakpoints", "P\nA B NB.MOR.LINEAIRES 1 9 MAX 1 2 MIN 0 0\n"},
      {"an endless piece count", "P\nA NB.MOR.LINEAIRES inf MAX 1 MIN 0\n"},
  };
  for (const UnreadableCase& c : cases) {
    MakeProblem(problem, {"Kept"}, {{"Old", {1}}});
    SetRanking(problem, {{0, 0}});
    EXPECT_EQ(Import(c.text), 0) << c.what;
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Can't read the file"}) << c.what;
    EXPECT_EQ(platform.Last()->kind, kor::MessageKind::SystemInfo);
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Kept 2 gain", "[Old] 1"})) << c.what;
    EXPECT_EQ(problem.KOROrd.AltNumber, 0) << c.what;
  }
}

TEST_F(PcImportTest, AWordOfNinetyNineCharactersIsRead) {
  const std::string word(99, 'W');
  ASSERT_EQ(Import("P\n" + word + " NB.MOR.LINEAIRES 1 MAX 1 MIN 0\n"), 1);
  // A criterion name is kept within what the problem file stores.
  EXPECT_EQ(problem.Crit[0].CritName, std::string(39, 'W'));
}

TEST_F(PcImportTest, AFileThatCannotBeOpenedIsReported) {
  MakeProblem(problem, {"Kept"}, {});
  EXPECT_EQ(problem.TakeProblemPC(dir.File("absent.pc")), 0);
  EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Unable to open the file"});
  EXPECT_EQ(problem.CrNumber, 1);
}

TEST_F(PcImportTest, EveryTruncationImportsWhatItHoldsOrNothing) {
  for (size_t length = 0; length < kExample.size(); ++length) {
    MakeProblem(problem, {"Kept"}, {});
    const int result = Import(kExample.substr(0, length));
    if (result == 0) {
      EXPECT_EQ(Contents(), std::vector<std::string>{"Kept 2 gain"}) << length;
      EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Can't read the file"}) << length;
      continue;
    }
    // Once the header is complete, alternatives whose name field is whole are read.
    EXPECT_EQ(problem.CrNumber, 3) << length;
    EXPECT_LE(problem.AlNumber, 2) << length;
    for (int i = 0; i < problem.AlNumber; ++i) EXPECT_EQ(problem.Alt[i].Value.size(), 3u) << length;
  }
}

}  // namespace

namespace {

TEST_F(PcImportTest, AnyCharacterChangeImportsAConsistentProblemOrNothing) {
  for (size_t at = 0; at < kExample.size(); ++at) {
    for (const char value : {' ', '\n', '\r', '\0', 'x', '-', '9', '\xff'}) {
      std::string text = kExample;
      text[at] = value;
      MakeProblem(problem, {"Kept"}, {});
      if (Import(text) == 0) {
        EXPECT_EQ(Contents(), std::vector<std::string>{"Kept 2 gain"}) << at;
        continue;
      }
      for (int i = 0; i < problem.AlNumber; ++i) {
        EXPECT_EQ(problem.Alt[i].CritNumber, problem.CrNumber) << at;
        EXPECT_EQ(static_cast<int>(problem.Alt[i].Value.size()), problem.CrNumber) << at;
        EXPECT_LE(problem.Alt[i].Name.size(), 39u) << at;
      }
      for (const CRIT& c : problem.Crit) EXPECT_TRUE(c.Breaks >= 2 && c.Breaks <= kMaxBreaks) << at;
    }
  }
}

}  // namespace
