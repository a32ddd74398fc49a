/*
 * These tests save and load printer calibration files, which are named after the driver and looked
 * up in the current directory, so the fixture moves into a scratch directory for each test. A load
 * either takes all eleven stored values or resets the whole calibration to its defaults, never a
 * mixture. The tests reach the defaults through a missing file, a value out of range, a wrong
 * header, a truncation and an oversized file. A separate test covers splitting a printer entry
 * into name, driver and port.
 */
#include "files/printer_calibration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/input_file.h"
#include "persistence_fixture.h"
#include "support/fault_text.h"

using namespace fixture;

namespace {

// The eleven values in file order, each followed by a blank. The expected strings therefore end
// with a blank too.
std::string Values(const PrinterCalibration& c) {
  std::string s;
  for (int i = 0; i < kCalibrationValues; ++i) s += std::to_string(c.At(i)) + " ";
  return s;
}

const char* kDefaults = "24 18 32 24 32 24 1 2 4 8 4 ";

// The calibration files lie in the current directory: each test works in a scratch one.
class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  // The old directory is restored before dir is destroyed, so the process does not stand in the
  // scratch directory at that moment.
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Builds the file by hand, so that tests can store values and headers of their own choosing
  // without going through SavePrnCalib.
  static std::string FileOf(const PrinterCalibration& c, const std::string& header = "KOR+ printer calibration") {
    std::string bytes = Text(header);
    for (int i = 0; i < kCalibrationValues; ++i) bytes += Int(c.At(i));
    return bytes;
  }

  ScratchDir dir;
  std::filesystem::path previous_;
};

TEST_F(CalibrationTest, SavingTheDefaultsWritesFortyEightBytes) {
  ASSERT_TRUE(SavePrnCalib("HPPCL", PrinterCalibration{}));
  const std::string bytes = ReadBytes("HPPCL.PRD");
  EXPECT_EQ(bytes.size(), 48u);
  // The length byte 0x18 is 24, the size of the header text, so the literal is 25 bytes. With the
  // closing zero and eleven values of two bytes that makes 25 + 1 + 22 = 48.
  EXPECT_EQ(bytes, std::string("\x18KOR+ printer calibration", 25) + std::string(1, '\0') +
                       Int(24) + Int(18) + Int(32) + Int(24) + Int(32) + Int(24) + Int(1) + Int(2) + Int(4) +
                       Int(8) + Int(4));
}

TEST_F(CalibrationTest, StoredValuesComeBackForTheSameDriverOnly) {
  PrinterCalibration c;
  for (int i = 0; i < kCalibrationValues; ++i) c.At(i) = CalibrationMaximum(i);
  ASSERT_TRUE(SavePrnCalib("EPSON9", c));
  PrinterCalibration loaded;
  EXPECT_EQ(LoadPrnCalib("EPSON9", loaded), CalibrationLoad::kStored);
  EXPECT_EQ(Values(loaded), "64 64 64 64 64 64 5 5 32 32 32 ");
  // No file exists for this driver. The values loaded just before must be replaced by the
  // defaults, not left in place.
  EXPECT_EQ(LoadPrnCalib("OTHER", loaded), CalibrationLoad::kDefaults);
  EXPECT_EQ(Values(loaded), kDefaults);
}

TEST_F(CalibrationTest, OneValueOutOfRangeGivesAllElevenDefaults) {
  for (int i = 0; i < kCalibrationValues; ++i) {
    for (const int bad : {CalibrationMinimum(i) - 1, CalibrationMaximum(i) + 1}) {
      PrinterCalibration c;
      // All other values sit at their minimum, which is valid, so value i alone causes the
      // refusal.
      for (int k = 0; k < kCalibrationValues; ++k) c.At(k) = CalibrationMinimum(k);
      c.At(i) = bad;
      WriteBytes("DRV.PRD", FileOf(c));
      PrinterCalibration loaded;
      // 99 is not among the defaults, so it would show in the comparison if the load left the
      // calibration untouched.
      loaded.nH1 = 99;
      EXPECT_EQ(LoadPrnCalib("DRV", loaded), CalibrationLoad::kDefaults) << i << " " << bad;
      EXPECT_EQ(Values(loaded), kDefaults) << i << " " << bad;
    }
  }
}

TEST_F(CalibrationTest, HeaderLetterCaseIsIgnoredButNotAnotherHeader) {
  PrinterCalibration c;
  c.npixC = 5;
  WriteBytes("DRV.PRD", FileOf(c, "kor+ PRINTER calibration"));
  PrinterCalibration loaded;
  EXPECT_EQ(LoadPrnCalib("DRV", loaded), CalibrationLoad::kStored);
  EXPECT_EQ(loaded.npixC, 5);
  // The wrong header has the same length, with a digit 1 in place of a letter, so only comparing
  // the text can tell them apart.
  WriteBytes("DRV.PRD", FileOf(c, "KOR+ printer calibrat1on"));
  EXPECT_EQ(LoadPrnCalib("DRV", loaded), CalibrationLoad::kDefaults);
  EXPECT_EQ(Values(loaded), kDefaults);
}

TEST_F(CalibrationTest, EveryTruncationGivesTheDefaults) {
  PrinterCalibration c;
  // 30 is not a default, so a load that kept part of a cut file would show. The longest cut, 47
  // bytes, lacks only the high byte of the last value.
  c.ndistR = 30;
  const std::string full = FileOf(c);
  for (size_t length = 0; length < full.size(); ++length) {
    WriteBytes("DRV.PRD", full.substr(0, length));
    PrinterCalibration loaded;
    EXPECT_EQ(LoadPrnCalib("DRV", loaded), CalibrationLoad::kDefaults) << length;
    EXPECT_EQ(Values(loaded), kDefaults) << length;
  }
}

TEST_F(CalibrationTest, TheDriverNameNamesAPlainFileHere) {
  // Dots, slashes, backslashes and colons each become an underscore: the six characters of
  // "../../" give six underscores. An empty driver name gives an empty file name, without the
  // extension.
  const std::pair<const char*, const char*> cases[] = {
      {"HPPCL", "HPPCL.PRD"}, {"../../etc/x", "______etc_x.PRD"}, {"a..b.c", "a__b.c.PRD"}, {"..", "__.PRD"},
      {"C:\\WIN\\PSCRIPT", "C__WIN_PSCRIPT.PRD"}, {"", ""}, {"PDF", "PDF.PRD"}};
  for (const auto& [driver, file] : cases) EXPECT_EQ(GetPrnPRD(driver), file) << driver;

  ASSERT_TRUE(SavePrnCalib("../escape", PrinterCalibration{}));
  EXPECT_TRUE(std::filesystem::exists("___escape.PRD"));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.PRD"));
  // Without a driver name there is no calibration file.
  EXPECT_EQ(KindOf(SavePrnCalib("", PrinterCalibration{})), FaultKind::CannotWrite);
}

TEST_F(CalibrationTest, AFileThatCannotBeWrittenSaysWhyAndKeepsThePreviousFile) {
  WriteBytes("DRV.PRD", "previous");
  {
    // The limit of 20 bytes is below the 48 of a calibration file, so the write fails part way.
    // The inner block lifts the limit again before the old content is checked.
    FileSizeLimit limit(20);
    const Outcome saved = SavePrnCalib("DRV", PrinterCalibration{});
    EXPECT_EQ(KindOf(saved), FaultKind::CannotWrite);
    EXPECT_EQ(TextOf(saved), "Can't write DRV.PRD: File too large");
  }
  EXPECT_EQ(ReadBytes("DRV.PRD"), "previous");
  // A directory that already has the target's name makes the save fail for a different reason.
  std::filesystem::create_directory("DIR.PRD");
  const Outcome folder = SavePrnCalib("DIR", PrinterCalibration{});
  EXPECT_EQ(KindOf(folder), FaultKind::CannotWrite);
  EXPECT_EQ(folder.error().path, "DIR.PRD");
}

TEST(ChoosePrinterTest, SplitsTheEntryAtItsFirstTwoCommas) {
  struct Case {
    std::string entry;
    int result;
    const char* name;
    const char* driver;
    const char* port;
  };
  // Blanks around the parts are kept, further commas belong to the port, and an empty port is
  // accepted as long as the second comma is there. With fewer than two commas the result is 0 and
  // all three parts are empty. The last entry shows that each overlong part is shortened.
  const Case cases[] = {
      {"HP LaserJet III,HPPCL,LPT1:", 1, "HP LaserJet III", "HPPCL", "LPT1:"},
      {" PS , PSCRIPT , FILE:", 1, " PS ", " PSCRIPT ", " FILE:"},
      {"A,B,C,D", 1, "A", "B", "C,D"},
      {"A,B,", 1, "A", "B", ""},
      {"A,B", 0, "", "", ""},
      {"no commas", 0, "", "", ""},
      {"", 0, "", "", ""},
      {std::string(60, 'n') + "," + std::string(40, 'd') + "," + std::string(30, 'p'), 1,
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "ddddddddddddddddddddddddddddd", "ppppppppppppppppppp"},
  };
  for (const Case& c : cases) {
    PrinterEntry entry;
    EXPECT_EQ(ChoosePrinter(c.entry, entry), c.result) << c.entry;
    EXPECT_EQ(entry.name, c.name) << c.entry;
    EXPECT_EQ(entry.driver, c.driver) << c.entry;
    EXPECT_EQ(entry.port, c.port) << c.entry;
  }
}

}  // namespace

namespace {

// A calibration file is read up to its cap: what follows the 48 bytes is not
// looked at, and a file of one byte more is not read at all.
TEST_F(CalibrationTest, AFileUpToItsCapIsReadAndOneByteMoreIsNot) {
  PrinterCalibration c;
  c.ndistR = 30;
  for (const std::uint64_t size : {read_cap::kCalibration, read_cap::kCalibration + 1}) {
    std::string bytes = FileOf(c);
    // The zero bytes are added after the complete calibration, so the stored values stay valid and
    // the size alone decides the outcome.
    bytes.resize(size, '\0');
    WriteBytes("DRV.PRD", bytes);
    PrinterCalibration loaded;
    const bool withinTheCap = size <= read_cap::kCalibration;
    EXPECT_EQ(LoadPrnCalib("DRV", loaded), withinTheCap ? CalibrationLoad::kStored : CalibrationLoad::kDefaults) << size;
    EXPECT_EQ(loaded.ndistR, withinTheCap ? 30 : PrinterCalibration{}.ndistR) << size;
  }
}

}  // namespace
