// Spreadsheets and delimited text as the spreadsheet programs write them. The
// files under spreadsheets/ were made by LibreOffice Calc from table.csv:
// table.xlsx and table.ods as it saves a sheet, decimal_commas.csv as it
// exports one in German (commas between fields, quoted decimal commas), and
// unicode_text.txt as its "Unicode text" (UTF-16 with tabs, decimal commas).
#include "files/spreadsheet_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/csv_file.h"
#include "files/file_formats.h"
#include "files/number_text.h"
#include "files/problem_file.h"
#include "interchange_fixture.h"
#include "model/problem.h"
#include "support/fault_text.h"
#include "support/stored_zip.h"

namespace {

using fixture::ReadBytes;
using fixture::WriteBytes;

std::string Sheet(const std::string& name) { return std::string(KOR_TEST_FILES_DIR) + "/spreadsheets/" + name; }

// A problem as one line per criterion and alternative, floats by their shortest decimal.
std::string Described(const Problem& p) {
  std::ostringstream s;
  for (const Criterion& c : p.criteria)
    s << c.CritName << " [" << c.CritUnit << "] " << (c.CrKind ? "gain" : "cost") << " " << c.Breaks << " "
      << c.decimals << "\n";
  for (int i = 0; i < p.alternativeCount; ++i) {
    s << p.alternatives[i].Name << ":";
    for (float v : p.alternatives[i].Value) s << " " << FloatText(v);
    s << "\n";
  }
  return s.str();
}

const std::string kTable =
    "Rent [EUR/month] cost 4 1\n"
    "Floor area [m\xc2\xb2] gain 3 2\n"
    "Travel time [min] cost 3 0\n"
    "Caf\xc3\xa9 Stra\xc3\x9f" "e: 1150.5 68.25 15\n"
    "Z\xc3\xbcrich loft: 720 34.5 25\n"
    "\xc3\x85rhus flat: 980 0.25 35\n";

class Spreadsheets : public testing::TestWithParam<const char*> {};

// Each shape reads to the same problem, through the table of formats as
// convert, show and the desktop's import read it.
TEST_P(Spreadsheets, ReadTheTableTheirProgramSaved) {
  const std::string path = Sheet(GetParam());
  const FileFormat& format = FormatOfName(path);
  ASSERT_NE(format.read, nullptr);
  Problem p;
  FormatOptions options;
  const Outcome read = format.read(p, path, options);
  ASSERT_TRUE(Succeeded(read));
  EXPECT_TRUE(read->warnings.empty());
  EXPECT_EQ(Described(p), kTable);
  EXPECT_EQ(p.nameEncoding, NameEncoding::kUtf8);
}

INSTANTIATE_TEST_SUITE_P(Files, Spreadsheets,
                         testing::Values("table.csv", "table.xlsx", "table.ods", "decimal_commas.csv",
                                         "unicode_text.txt"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

class Workbook : public testing::Test {
 protected:
  // The table of the fixtures, with values whose shortest decimals are long.
  void SetUp() override {
    ASSERT_TRUE(Succeeded(ImportCsvProblem(problem, Sheet("table.csv"))));
    problem.alternatives[0].Value[1] = 0.1f;
    problem.alternatives[1].Value[1] = 1.0e-7f;
    problem.alternatives[2].Value[1] = 16777217.0f;
    ASSERT_TRUE(Succeeded(SaveProblem(problem, dir.File("table.kor"))));
  }

  ScratchDir dir;
  Problem problem;
};

TEST_F(Workbook, ReadsBackAsTheProblemItWasWrittenFrom) {
  const std::string path = dir.File("written.xlsx");
  ASSERT_TRUE(Succeeded(SaveXlsxProblem(problem, path)));
  Problem back;
  ASSERT_TRUE(Succeeded(ImportXlsxProblem(back, path)));
  ASSERT_TRUE(Succeeded(SaveProblem(back, dir.File("back.kor"))));
  EXPECT_EQ(ReadBytes(dir.File("back.kor")), ReadBytes(dir.File("table.kor")));
}

// LibreOffice reads the workbook this program writes: its CSV export holds the same problem.
TEST_F(Workbook, IsReadByLibreOffice) {
  if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
  const std::string path = dir.File("written.xlsx");
  ASSERT_TRUE(Succeeded(SaveXlsxProblem(problem, path)));
  // A profile of its own, so that nothing lands in the home folder.
  const std::string command = "cd '" + dir.File("") + "' && soffice -env:UserInstallation=file://" + dir.File("profile") +
                              " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' written.xlsx" +
                              " > soffice.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir.File("soffice.log"));
  Problem back;
  ASSERT_TRUE(Succeeded(ImportCsvProblem(back, dir.File("written.csv"))));
  EXPECT_EQ(Described(back), Described(problem));
}

TEST_F(Workbook, AFailedSaveKeepsThePreviousFile) {
  const std::string path = dir.File("kept.xlsx");
  WriteBytes(path, "previous");
  std::optional<Outcome> saved;
  {
    fixture::FileSizeLimit limit(1024);
    saved = SaveXlsxProblem(problem, path);
  }
  ASSERT_FALSE(*saved);
  EXPECT_EQ(saved->error().kind, FaultKind::CannotWrite);
  EXPECT_EQ(ReadBytes(path), "previous");
}

// ---------------------------------------------------------------- archives made here

using stored_zip::Part;
using stored_zip::Zip;

const std::string kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A workbook of one sheet whose rows are given, with the shared strings given.
std::string Xlsx(const std::string& rows, const std::string& strings = {}) {
  std::vector<Part> parts = {
      {"xl/workbook.xml", "<workbook " + kMain +
                              " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"worksheets/first.xml\"/></Relationships>"},
      {"xl/worksheets/first.xml", "<worksheet " + kMain + "><sheetData>" + rows + "</sheetData></worksheet>"}};
  if (!strings.empty()) parts.push_back({"xl/sharedStrings.xml", "<sst " + kMain + ">" + strings + "</sst>"});
  return Zip(parts);
}

const std::string kOdsNames =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

std::string Ods(const std::string& rows, const std::string& mimeType = "application/vnd.oasis.opendocument.spreadsheet") {
  return Zip({{"mimetype", mimeType},
              {"content.xml", "<office:document-content " + kOdsNames +
                                  "><office:body><office:spreadsheet><table:table table:name=\"S\">" + rows +
                                  "</table:table></office:spreadsheet></office:body></office:document-content>"}});
}

std::string Text(const std::string& text) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
}
std::string Float(const std::string& value) {
  return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + value +
         "</text:p></table:table-cell>";
}

class SheetsMadeHere : public testing::Test {
 protected:
  Outcome Read(const std::string& name, const std::string& bytes) {
    path = dir.File(name);
    WriteBytes(path, bytes);
    return FormatOfName(path).read(problem, path, options);
  }

  ScratchDir dir;
  Problem problem;
  FormatOptions options;
  std::string path;
};

// Cells as other programs write them: without references, as inline or shared
// text, rows and cells left out, and far columns that stay empty.
TEST_F(SheetsMadeHere, AWorkbookSaysItsCellsInSeveralWays) {
  const std::string rows =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>name</t></is></c><c t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><r><t>Car </t></r><r><t>A</t></r><rPh><t>reading</t></rPh></is></c>"
      "<c r=\"B3\"><v>1.5</v></c><c r=\"C3\" t=\"str\"><v>2</v></c></row>"
      "<row><c r=\"A4\" t=\"s\"><v>2</v></c><c r=\"B4\"><v>3</v></c><c r=\"C4\"><v>4E-1</v></c><c r=\"XFD4\"/></row>";
  const std::string strings = "<si><t>Price</t></si><si><t xml:space=\"preserve\">Area</t></si><si><t>Car B</t></si>";
  ASSERT_TRUE(Succeeded(Read("cells.xlsx", Xlsx(rows, strings))));
  EXPECT_EQ(Described(problem), "Price [] gain 2 2\nArea [] gain 2 2\nCar A: 1.5 2\nCar B: 3 0.4\n");
}

// Repeated cells and rows, as LibreOffice ends every row and the sheet.
TEST_F(SheetsMadeHere, ASpreadsheetRepeatsItsCellsAndRows) {
  const std::string empties = "<table:table-cell table:number-columns-repeated=\"16380\"/>";
  const std::string rows =
      "<table:table-row>" + Text("name") + Text("Price") + Text("Area") + empties + "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">" + Text("Car<text:s text:c=\"2\"/>A") +
      "<table:table-cell office:value-type=\"float\" office:value=\"7\" table:number-columns-repeated=\"2\"/>" + empties +
      "</table:table-row>"
      "<table:table-row-group><table:table-row>" + Text("Car B") + Float("1.25") + Float("-3") + "</table:table-row>"
      "</table:table-row-group>"
      "<table:table-row table:number-rows-repeated=\"1048570\">" + empties + "</table:table-row>";
  const Outcome read = Read("repeats.ods", Ods(rows));
  ASSERT_TRUE(Succeeded(read));
  EXPECT_EQ(Described(problem), "Price [] gain 2 2\nArea [] gain 2 2\nCar  A: 7 7\nCar  A: 7 7\nCar B: 1.25 -3\n");
  EXPECT_EQ(read->warnings, std::vector<std::string>{path + ": row 2 and row 3 both name the alternative \"Car  A\""});
}

// A sheet leaves out the empty cells at the end of a row: the row of units
// may end after its first cell, a row of values may not.
TEST_F(SheetsMadeHere, ARowEndsWhereItsLastCellThatHoldsSomethingIs) {
  const auto cell = [](const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; };
  const std::string header = "<row>" + cell("name") + cell("Price") + cell("Area") + "</row>";
  ASSERT_TRUE(Succeeded(Read("units.xlsx", Xlsx(header + "<row>" + cell("unit") + "</row><row>" + cell("A") +
                                                "<c><v>1</v></c><c><v>2</v></c></row>"))));
  EXPECT_EQ(Described(problem), "Price [] gain 2 2\nArea [] gain 2 2\nA: 1 2\n");
  const Outcome cut = Read("cut.xlsx", Xlsx(header + "<row>" + cell("A") + "<c><v>1</v></c></row>"));
  EXPECT_EQ(TextOf(cut), path + ", row 2: no value in the column \"Area\"");
}

// Texts and groups of rows nested deeper than any program nests them are not
// followed down (which could exhaust the stack): the text stops, the groups are refused.
TEST_F(SheetsMadeHere, NestingIsFollowedNoDeeperThanASheetNestsIt) {
  std::string deepText = "Car";
  for (int k = 0; k < 100000; ++k) deepText += "<text:span>";
  deepText += "hidden";
  for (int k = 0; k < 100000; ++k) deepText += "</text:span>";
  const std::string header = "<table:table-row>" + Text("name") + Text("Price") + "</table:table-row>";
  ASSERT_TRUE(Succeeded(Read("spans.ods", Ods(header + "<table:table-row>" + Text(deepText) + Float("1") +
                                              "</table:table-row>"))));
  EXPECT_EQ(Described(problem), "Price [] gain 2 2\nCar: 1\n");
  std::string groups;
  for (int k = 0; k < 100000; ++k) groups += "<table:table-row-group>";
  for (int k = 0; k < 100000; ++k) groups += "</table:table-row-group>";
  const Outcome nested = Read("groups.ods", Ods(header + groups));
  EXPECT_EQ(TextOf(nested), path + ", row 2: groups of rows nested deeper than a sheet holds them");
}

// A long text repeated along a row would take gigabytes; the row is refused first.
TEST_F(SheetsMadeHere, ARowHoldsNoMoreTextThanARowOfATable) {
  const std::string row = "<table:table-row>" + Text("name") +
                          "<table:table-cell table:number-columns-repeated=\"16000\"><text:p>x<text:s text:c=\"65536\"/>y"
                          "</text:p></table:table-cell></table:table-row>";
  const Outcome read = Read("long.ods", Ods(row));
  EXPECT_EQ(TextOf(read), path + ", row 1: a row that holds more text than a row of a table can");
}

struct SheetRefusal {
  const char* name;
  const char* file;
  std::string bytes;
  FaultKind kind;
  std::string message;  // after the file's path
};

class RefusedSheet : public SheetsMadeHere, public testing::WithParamInterface<SheetRefusal> {};

TEST_P(RefusedSheet, NamesTheFileAndWhyAndLeavesTheProblemAlone) {
  interchange::MakeUserProblem(problem);
  const std::string before = interchange::Fingerprint(problem);
  const Outcome read = Read(GetParam().file, GetParam().bytes);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, GetParam().kind);
  EXPECT_EQ(read.error().path, path);
  const std::string& message = GetParam().message;
  // The table's own faults begin with the path; the others with the program's words.
  const bool table = message.front() == ',' || message.front() == ':';
  EXPECT_EQ(read.error().text, table ? path + message : "Can't open the file\n" + path + message);
  EXPECT_EQ(interchange::Fingerprint(problem), before);
}

const std::string kHeader = "<row><c t=\"inlineStr\"><is><t>name</t></is></c><c t=\"inlineStr\"><is><t>Price</t></is></c></row>";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSheet,
    testing::Values(
        SheetRefusal{"NoZipArchive", "text.xlsx", "name,Price\nA,1\n", FaultKind::OtherFormat,
                     "\nnot an Excel workbook (it is no zip archive: Not a zip archive)"},
        SheetRefusal{"AnArchiveOfSomethingElse", "other.xlsx", Zip({{"hello.txt", "hello"}}), FaultKind::OtherFormat,
                     "\nnot an Excel workbook (it holds no xl/workbook.xml)"},
        SheetRefusal{"AnOpenDocumentText", "letter.ods", Ods("", "application/vnd.oasis.opendocument.text"),
                     FaultKind::OtherFormat,
                     "\nnot an OpenDocument spreadsheet (it is \"application/vnd.oasis.opendocument.text\")"},
        // An archive that says a part unpacks into more than a part may is refused before it is unpacked.
        SheetRefusal{"APartThatSaysItIsHuge", "bomb.ods",
                     Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"content.xml", "<x/>", 4000000000}}),
                     FaultKind::Malformed, "\nthe part content.xml unpacks into more than 268435456 bytes"},
        SheetRefusal{"APartLongerThanItSays", "lie.ods",
                     Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"content.xml", std::string(100000, ' '), 10}}),
                     FaultKind::Malformed, "\nthe part content.xml unpacks into more than the 10 bytes the archive gives it"},
        SheetRefusal{"ATextTheWorkbookLacks", "strings.xlsx", Xlsx("<row><c t=\"s\"><v>7</v></c></row>"),
                     FaultKind::Malformed, ", row 1: a cell refers to a text the workbook does not hold"},
        SheetRefusal{"ACellBeyondTheLastColumn", "wide.xlsx", Xlsx("<row><c r=\"XFE1\"><v>1</v></c></row>"),
                     FaultKind::Malformed, ", row 1: a cell beyond the last column of a sheet"},
        SheetRefusal{"TextInANumberCell", "text.xlsx",
                     Xlsx(kHeader + "<row r=\"3\"><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t>cheap</t>"
                                    "</is></c></row>"),
                     FaultKind::Malformed, ", row 3: \"cheap\" in the column \"Price\" is not a number"},
        SheetRefusal{"AnEmptySheet", "empty.ods", Ods(""), FaultKind::Malformed, ": the file is empty"},
        SheetRefusal{"BrokenXml", "broken.xlsx", Xlsx("<row><c>"), FaultKind::Malformed,
                     "\nthe part xl/worksheets/first.xml is not well-formed XML (Start-end tags mismatch)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
