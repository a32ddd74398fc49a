/*
 * Drives the CSV import and export of a problem through files in a scratch directory. A test
 * writes bytes or saves a problem, imports the file and then compares fields, messages or whole
 * files; the native format is the yardstick for a lossless round trip. Refusals share one
 * parameterised test, which hands over a fingerprint taken before the import so that a changed
 * problem shows. Tables that differ only in separator, encoding or comma style run in loops over
 * local case arrays. Success is asserted before fields or warnings are read, because a failed
 * outcome holds a fault instead.
 */
#include "files/problem_file.h"
#include "files/csv_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/final_ranking.h"
#include "files/number_text.h"
#include "interchange_fixture.h"
#include "support/fault_text.h"

namespace {

using fixture::ReadBytes;
using fixture::WriteBytes;
using interchange::Example;

class CsvFile : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each has its own ScratchDir object
  // and can reuse plain names such as sheet.csv.
  ScratchDir dir;
};

TEST_F(CsvFile, TheFlatExampleGoesThroughCsvAndBackByteForByte) {
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  const std::string csv = dir.File("flat.csv");
  ASSERT_TRUE(Succeeded(SaveCsvProblem(p, csv)));
  // Comparing from byte 0 also shows that the export starts without a byte order mark. The cut at
  // 60 falls two letters into the sixth criterion name; what follows is covered by the round trip
  // below.
  EXPECT_EQ(ReadBytes(csv).substr(0, 60), "alternative,Rent,Floor area,Travel time,Rooms,Noise level,Da");
  Problem back;
  ASSERT_TRUE(Succeeded(ImportCsvProblem(back, csv)));
  // Saving the imported problem in the native format lets one byte comparison cover whatever that
  // format stores, with no list of fields to keep up to date here.
  ASSERT_TRUE(Succeeded(SaveProblem(back, dir.File("back.kor"))));
  EXPECT_EQ(ReadBytes(dir.File("back.kor")), ReadBytes(Example("flat.kor")));
}

TEST_F(CsvFile, SpreadsheetExportsWithSemicolonsDecimalCommasQuotesAndAMarkAreRead) {
  const std::string csv = dir.File("sheet.csv");
  // The rows labelled Unit, Direction and Breakpoints describe the criteria and are not
  // alternatives, which leaves two alternatives below. Labels and directions are accepted with a
  // capital here and in lower case in other tests. The blank line between the two alternatives is
  // skipped, and a doubled quote inside a quoted cell stands for one quote.
  WriteBytes(csv,
             "\xEF\xBB\xBF" "Name;\"Price; net\";Comfort\r\n"
             "Unit;EUR;\r\n"
             "Direction;min;Gain\r\n"
             "Breakpoints;3;\r\n"
             "\"Car \"\"A\"\"\";1200,5;7\r\n"
             "\r\n"
             "\"Two\nlines\";990;8,25\r\n");
  Problem p;
  ASSERT_TRUE(Succeeded(ImportCsvProblem(p, csv)));
  ASSERT_EQ(p.criterionCount, 2);
  ASSERT_EQ(p.alternativeCount, 2);
  EXPECT_EQ(p.criteria[0].CritName, "Price; net");
  EXPECT_EQ(p.criteria[0].CritUnit, "EUR");
  // "min" is stored as 0 and "Gain" as 1; "cost" gives 0 as well, as the spreadsheet tables
  // further down show.
  EXPECT_EQ(p.criteria[0].CrKind, 0);
  EXPECT_EQ(p.criteria[0].Breaks, 3);
  EXPECT_EQ(p.criteria[1].CrKind, 1);
  EXPECT_EQ(p.criteria[1].Breaks, 2);  // an empty cell keeps the default
  EXPECT_EQ(p.alternatives[0].Name, "Car \"A\"");
  // 1200.5 and 8.25 are exact in binary, so comparing floats for equality is sound here.
  EXPECT_EQ(p.alternatives[0].Value, (std::vector<float>{1200.5f, 7.0f}));
  EXPECT_EQ(p.alternatives[1].Name, "Two lines") << "a line break inside a name becomes a blank";
  EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{990.0f, 8.25f}));
  // Written back, the fields that need it are quoted again and read the same.
  ASSERT_TRUE(Succeeded(SaveCsvProblem(p, dir.File("again.csv"))));
  // A second Problem is used so that nothing left from the first import can satisfy the checks.
  Problem again;
  ASSERT_TRUE(Succeeded(ImportCsvProblem(again, dir.File("again.csv"))));
  EXPECT_EQ(again.criteria[0].CritName, "Price; net");
  EXPECT_EQ(again.alternatives[1].Name, "Two lines");
}

TEST_F(CsvFile, TheFinalRankingListsRankNameUtilityAndReferenceClass) {
  Problem p;
  interchange::LoadFlatModel(p);
  const std::string csv = dir.File("ranking.csv");
  ASSERT_TRUE(Succeeded(SaveFinalRankingCsv(p, csv)));
  const std::string text = ReadBytes(csv);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), std::string(kFinalRankingCsvHeader) + "\r\n");
  // One row per alternative in use, ranks from 1, the reference classes of the ranking file.
  std::vector<FinalRankingLine> lines = ComputeFinalRanking(p);
  // at is the offset of the next unread row and starts just behind the header. Each row is taken
  // up to and including its line feed, so adding its size moves at to the start of the next one.
  size_t at = text.find('\n') + 1;
  for (const FinalRankingLine& line : lines) {
    const std::string row = text.substr(at, text.find('\n', at) + 1 - at);
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix. The prefix ends with the comma before the reference class, so that last field is
    // left to the check after the loop.
    EXPECT_EQ(row.rfind(std::to_string(line.rank) + "," + line.name + "," + FloatText(line.utility) + ",", 0), 0u) << row;
    at += row.size();
  }
  // Ending exactly at the file's size shows that there are as many rows as ranking lines and that
  // nothing follows the last one.
  EXPECT_EQ(at, text.size());
  EXPECT_NE(text.find(",Park view flat,"), std::string::npos);
  // A row has to end in class 1, so an export that left the last field empty throughout would fail
  // here.
  EXPECT_NE(text.find(",1\r\n"), std::string::npos);
}

using interchange::Refusal;

// Joins the fixture's scratch directory with a Refusal parameter, so each bad table becomes a test
// of its own with its own name.
class CsvRefusal : public CsvFile, public testing::WithParamInterface<Refusal> {};

TEST_P(CsvRefusal, NamesTheFileAndTheLineAndLeavesTheProblemAlone) {
  Problem p;
  interchange::MakeUserProblem(p);
  // The fingerprint has to be taken before the import, as it is the only record of what the
  // problem looked like.
  const std::string before = interchange::Fingerprint(p);
  const std::string path = dir.File("refused.csv");
  WriteBytes(path, GetParam().content);
  interchange::ExpectRefused(ImportCsvProblem(p, path), path, GetParam(), p, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefusal,
    testing::Values(
        Refusal{"RaggedRow", "name,Price,Speed\nA,1,2\nB,3\n", ", line 3: 2 cells, but the first row has 3"},
        Refusal{"EmptyFile", "", ": the file is empty"},
        Refusal{"OnlyAMarkAndBlankLines", "\xEF\xBB\xBF\r\n\r\n", ": the file is empty"},
        Refusal{"TextInANumber", "name,Price\nunit,EUR\nA,cheap\n",
                ", line 3: \"cheap\" in the column \"Price\" is not a number"},
        Refusal{"MissingValue", "name,Price,Speed\nA,1,\n", ", line 2: no value in the column \"Speed\""},
        Refusal{"NoDirection", "name,Price\ndirection,\nA,1\n", ", line 2: the criterion \"Price\" has no direction"},
        Refusal{"BadDirection", "name,Price\ndirection,up\n",
                ", line 2: \"up\" is not a direction (gain, cost, max or min)"},
        Refusal{"TooManyBreakpoints", "name,Price\nbreakpoints,12\n",
                ", line 2: \"12\" is not a number of breakpoints from 2 to 9"},
        Refusal{"NoCriteria", "name\nA\n", ", line 1: no criteria: the first row names the criteria after its first cell"},
        Refusal{"OpenQuote", "name,Price\n\"A,1\nB,2\n", ", line 2: the quote that opens here is never closed"},
        Refusal{"CellPastTheHeader", "name,Price,,\nA,1,,x\n", ", line 2: 4 cells, but the first row has 2"},
        // A value quoted in a message shows its first forty characters.
        Refusal{"AValueOfThousandsOfDigits", "name,Price\nA," + std::string(5000, '7') + "x\n",
                ", line 2: \"" + std::string(40, '7') + "\u2026\" in the column \"Price\" is not a number"},
        // With ',' between fields, a comma in a number is read as the file's other numbers read theirs.
        Refusal{"ACommaThatReadsBothWays", "name,Price\nA,\"1,150\"\nB,2\n",
                ", line 2: \"1,150\" in the column \"Price\" can be read with a decimal comma or with a comma "
                "between thousands, and no other number of the file tells which"},
        Refusal{"CommasReadBothWays", "name,Price\nA,\"1150,5\"\nB,\"1,150.5\"\n",
                ", line 3: \"1,150.5\" in the column \"Price\" reads its comma otherwise than \"1150,5\" at line 2"},
        Refusal{"ANumberWithTwoDecimalCommas", "name,Price\nA,\"1,5,0\"\n",
                ", line 2: \"1,5,0\" in the column \"Price\" is not a number"}),
    interchange::RefusalName);

TEST_F(CsvFile, AFailedSaveKeepsThePreviousFile) {
  Problem p;
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  const std::string path = dir.File("kept.csv");
  WriteBytes(path, "previous");
  // Declared outside the block so that the outcome can still be examined once the limit is gone.
  std::optional<Outcome> saved;
  {
    // 64 bytes is too little for this table, whose header alone runs past 60. The block ends the
    // limit before the checks, and "previous" is written before it starts, so only the save is
    // affected.
    fixture::FileSizeLimit limit(64);
    saved = SaveCsvProblem(p, path);
  }
  EXPECT_EQ(ReadBytes(path), "previous");
  EXPECT_EQ(KindOf(*saved), FaultKind::CannotWrite);
  EXPECT_EQ(TextOf(*saved), "Can't write " + path + ": File too large");
}

}  // namespace

namespace {

// Tables as spreadsheets write them, each read to the same small problem.
struct SheetCase {
  // Added to each assertion, because all cases share one test and a failure would otherwise not
  // tell which table caused it.
  const char* what;
  // A std::string keeps its length, so the zero bytes that Utf16 produces stay part of the
  // content.
  std::string bytes;
};

// Puts the byte order mark first and then widens each character to two bytes by adding a zero high
// byte: 'A' becomes 41 00 in little endian and 00 41 in big endian. This holds for ASCII only; a
// byte above 7F would give the wrong character.
std::string Utf16(const std::string& ascii, bool little) {
  std::string out = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
  for (char c : ascii) {
    if (little) {
      out += c;
      out += '\0';
    } else {
      out += '\0';
      out += c;
    }
  }
  return out;
}

TEST_F(CsvFile, TablesAsSpreadsheetsWriteThemAreRead) {
  // All five tables hold the same data: Price as a cost, Area as a gain, A with 1 and 2, B with 3
  // and 4. One set of checks therefore serves them all, and a new case has to keep to these
  // values. In the first table the row of bare semicolons must not become a third alternative, nor
  // the empty columns further criteria.
  const SheetCase cases[] = {
      {"trailing empty columns and rows", "name;Price;Area;;\r\ndirection;cost;gain;;\r\nA;1;2;;\r\nB;3;4;;\r\n;;;;\r\n"},
      {"Excel's sep= line", "sep=;\r\nname;Price;Area\r\ndirection;cost;gain\r\nA;1;2\r\nB;3;4\r\n"},
      {"tabs", "name\tPrice\tArea\ndirection\tcost\tgain\nA\t1\t2\nB\t3\t4\n"},
      {"UTF-16 little endian, tabs", Utf16("name\tPrice\tArea\r\ndirection\tcost\tgain\r\nA\t1\t2\r\nB\t3\t4\r\n", true)},
      {"UTF-16 big endian, tabs", Utf16("name\tPrice\tArea\r\ndirection\tcost\tgain\r\nA\t1\t2\r\nB\t3\t4\r\n", false)},
  };
  for (const SheetCase& c : cases) {
    const std::string path = dir.File("sheet.csv");
    WriteBytes(path, c.bytes);
    Problem p;
    // The outcome is kept, not just tested, because its warnings are checked at the end: these
    // habits of spreadsheets are to be read silently.
    const Outcome imported = ImportCsvProblem(p, path);
    ASSERT_TRUE(Succeeded(imported)) << c.what;
    ASSERT_EQ(p.criterionCount, 2) << c.what;
    ASSERT_EQ(p.alternativeCount, 2) << c.what;
    EXPECT_EQ(p.criteria[1].CritName, "Area") << c.what;
    EXPECT_EQ(p.criteria[0].CrKind, 0) << c.what;
    EXPECT_EQ(p.alternatives[1].Name, "B") << c.what;
    EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{3.0f, 4.0f})) << c.what;
    EXPECT_TRUE(imported->warnings.empty()) << c.what;
  }
}

struct CommaCase {
  const char* what;
  std::string table;  // the prices of A and B under a header "name,Price"
  // The first price belongs to A and the second to B. Only the first criterion is compared, so a
  // table may have further columns.
  std::vector<float> prices;
};

// LibreOffice in a language with a decimal comma, told to separate fields by
// commas, quotes the numbers that hold one.
TEST_F(CsvFile, CommasInNumbersAreReadAsTheFilesNumbersShow) {
  // The same "1,150" is read in different ways here. Beside "0,25" it is 1.15, since two digits
  // after a comma cannot be a group of thousands; beside "1,150,000.5" it is 1150. In the fourth
  // table the telling number, "2,000,000", comes after it, so the reading cannot be fixed at the
  // first number met. With semicolons between fields a lone "1,150" is 1.15 and needs no other
  // number to decide.
  const CommaCase cases[] = {
      {"decimal commas quoted", "name,Price\nA,\"1150,5\"\nB,990\n", {1150.5f, 990}},
      {"one that could be either follows the others", "name,Price\nA,\"1,150\"\nB,\"0,25\"\n", {1.15f, 0.25f}},
      {"commas between thousands", "name,Price\nA,\"1,150\"\nB,\"1,150,000.5\"\n", {1150, 1150000.5f}},
      {"told later in the same row", "name,Price,Area\nA,\"1,150\",\"2,000,000\"\nB,1,2\n", {1150, 1}},
      {"a decimal comma with an exponent", "name,Price\nA,\"-1,5e3\"\nB,\"12,5\"\n", {-1500, 12.5f}},
      {"semicolons between fields", "name;Price\nA;1,150\nB;2\n", {1.15f, 2}},
  };
  for (const CommaCase& c : cases) {
    const std::string path = dir.File("commas.csv");
    WriteBytes(path, c.table);
    Problem p;
    ASSERT_TRUE(Succeeded(ImportCsvProblem(p, path))) << c.what;
    ASSERT_EQ(p.alternativeCount, 2) << c.what;
    EXPECT_EQ(p.alternatives[0].Value[0], c.prices[0]) << c.what;
    EXPECT_EQ(p.alternatives[1].Value[0], c.prices[1]) << c.what;
  }
}

TEST_F(CsvFile, ALineBreakInAQuotedNameIsOneBlankWhateverTheLineEnds) {
  // "\r\n" is the case to watch: it is two characters but has to give one blank, not two.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string path = dir.File("breaks.csv");
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and \x9fe would not fit a char. The other lines end in "\r\n" throughout, so the
    // break inside the name may differ from the file's own.
    WriteBytes(path, std::string("name,Price\r\n\"Caf\xc3\xa9") + end + "Stra\xc3\x9f" "e\",1\r\n");
    Problem p;
    ASSERT_TRUE(Succeeded(ImportCsvProblem(p, path))) << end;
    ASSERT_EQ(p.alternativeCount, 1);
    EXPECT_EQ(p.alternatives[0].Name, "Caf\xc3\xa9 Stra\xc3\x9f" "e");
  }
}

// The separator is the one that stands as often in every record: a name with
// commas in a table of tabs, or semicolons in a quoted name, do not mislead.
TEST_F(CsvFile, TheSeparatorIsFoundFromTheRecords) {
  // In the first table each record has 2 tabs, while commas number 3, 0, 0 and 1. In the second
  // the quoted name holds 2 semicolons of its own: counting them would give that record 4 against
  // 2 in the others, so only those outside quotes may count.
  const SheetCase cases[] = {
      {"commas in a name", "name\tPrice, net\tArea, m2, built\ndirection\tcost\tgain\nA\t1\t2\nB, old\t3\t4\n"},
      {"a quoted name over two lines", "name;Price;Area\n\"A\nwith; and ;\";1;2\nB;3;4\n"},
  };
  for (const SheetCase& c : cases) {
    const std::string path = dir.File("sniffed.csv");
    WriteBytes(path, c.bytes);
    Problem p;
    ASSERT_TRUE(Succeeded(ImportCsvProblem(p, path))) << c.what;
    ASSERT_EQ(p.criterionCount, 2) << c.what;
    ASSERT_EQ(p.alternativeCount, 2) << c.what;
    EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{3.0f, 4.0f})) << c.what;
  }
}

TEST_F(CsvFile, DuplicateNamesAreWarnedAboutWithBothLines) {
  const std::string path = dir.File("twice.csv");
  WriteBytes(path, "name,Price\nA,1\nB,2\nA,3\n");
  Problem p;
  const Outcome imported = ImportCsvProblem(p, path);
  ASSERT_TRUE(Succeeded(imported));
  // A repeated name is no reason to refuse the file or to merge rows: both A rows stay, with B
  // between them.
  EXPECT_EQ(p.alternativeCount, 3);
  // Comparing the whole vector also shows that there is exactly one warning.
  EXPECT_EQ(imported->warnings, std::vector<std::string>{path + ": line 2 and line 4 both name the alternative \"A\""});
}

// The limit counts alternatives, not rows: 32,767 alternatives under a header
// and a direction row are read, one more is refused at its line.
TEST_F(CsvFile, TheLimitCountsAlternativesNotRows) {
  std::string table = "name,Price\ndirection,cost\n";
  for (int i = 0; i < 32767; ++i) table += "a" + std::to_string(i) + ",1\n";
  WriteBytes(dir.File("full.csv"), table);
  Problem p;
  ASSERT_TRUE(Succeeded(ImportCsvProblem(p, dir.File("full.csv"))));
  EXPECT_EQ(p.alternativeCount, 32767);
  WriteBytes(dir.File("over.csv"), table + "one more,1\n");
  Problem q;
  const Outcome over = ImportCsvProblem(q, dir.File("over.csv"));
  EXPECT_EQ(KindOf(over), FaultKind::Malformed);
  EXPECT_EQ(over.error().line, 32770);
  EXPECT_EQ(TextOf(over), dir.File("over.csv") + ", line 32770: more than 32767 alternatives");
  // A problem beyond what a file can count is refused on save, never written with a count that wraps.
  p.AppendAlternative("over");
  // p now holds 32768 alternatives. In a signed 16-bit count that number would turn into -32768.
  const Outcome big = SaveProblem(p, dir.File("big.kor"));
  EXPECT_EQ(KindOf(big), FaultKind::TooLarge);
  EXPECT_EQ(TextOf(big),
            "Can't write " + dir.File("big.kor") + ": the problem has 32768 alternatives, more than the 32767 a file can hold");
  // The refusal has to come before the file is created, so not even an empty one may be left.
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.kor")));
}

}  // namespace
