/*
 * Keeps eleven integer print settings in a small file whose name is built from the printer
 * driver's name. Saving and loading both start from GetPrnPRD for the path and walk the values by
 * index through At, so one order table fixes the layout for both. Loading gives either a full set
 * of values within their ranges or the defaults, not a mixture.
 */
#include "files/printer_calibration.h"

#include "files/atomic_file.h"
#include "files/file_fault.h"
#include "files/binary_io.h"
#include "files/file_names.h"
#include "files/file_text.h"

namespace {

// Position in this table is position in the file and also the index into kRanges. Moving an entry
// alone would load existing files into the wrong fields and check them against the wrong limits.
constexpr int PrinterCalibration::*kFileOrder[kCalibrationValues] = {
    &PrinterCalibration::nH1,   &PrinterCalibration::nV1,   &PrinterCalibration::nH2,    &PrinterCalibration::nV2,    &PrinterCalibration::nH3,   &PrinterCalibration::nV3,
    &PrinterCalibration::npixA, &PrinterCalibration::npixC, &PrinterCalibration::ndist1, &PrinterCalibration::ndist2, &PrinterCalibration::ndistR};

struct Range {
  int minimum, maximum;
};
// Font sizes, pen widths, distances.
constexpr Range kRanges[kCalibrationValues] = {{10, 64}, {10, 64}, {10, 64}, {10, 64}, {10, 64}, {10, 64},
                                               {1, 5},   {1, 5},   {4, 32},  {4, 32},  {4, 32}};

bool IsReservedInFileName(unsigned char c) {
  return c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
         c == '>' || c == '|';
}

}  // namespace

int& PrinterCalibration::At(int i) { return this->*kFileOrder[i]; }
int PrinterCalibration::At(int i) const { return this->*kFileOrder[i]; }

int CalibrationMinimum(int i) { return kRanges[i].minimum; }
int CalibrationMaximum(int i) { return kRanges[i].maximum; }

// Returns 0 with entry untouched when the profile entry is empty or cannot be split, since the
// parts go to a local first.
int ChoosePrinter(const std::string& profileEntry, PrinterEntry& entry) {
  PrinterEntry split;
  if (profileEntry.empty() || !SplitPrinter(profileEntry, split.name, split.driver, split.port)) return 0;
  entry.name = CutToBytes(split.name, kPrinterNameWidth);
  entry.driver = CutToBytes(split.driver, kPrinterDriverWidth);
  entry.port = CutToBytes(split.port, kPrinterPortWidth);
  return 1;
}

std::string GetPrnPRD(const std::string& driver) {
  // The driver name comes from outside the program: it may name a file here,
  // never a folder, a hidden file, "." or "..".
  std::string name;
  for (size_t i = 0; i < driver.size(); ++i) {
    const char c = driver[i];
    // Neighbours are looked up in driver, not in the partly replaced name, so both dots of a pair
    // are caught: "a..b" gives "a__b", ".x" gives "_x", and "a.b" stays.
    const bool besideDot = (i > 0 && driver[i - 1] == '.') || (i + 1 < driver.size() && driver[i + 1] == '.');
    const bool badDot = c == '.' && (i == 0 || besideDot);
    name += IsReservedInFileName(static_cast<unsigned char>(c)) || badDot ? '_' : c;
  }
  if (name.empty()) return {};
  return name + kCalibrationExtension;
}

Outcome SavePrnCalib(const std::string& driver, const PrinterCalibration& values) {
  const std::string path = GetPrnPRD(driver);
  if (path.empty()) {
    Fault fault;
    fault.kind = FaultKind::CannotWrite;
    fault.cause = "no printer driver names a calibration file";
    fault.text = "Can't write the printer calibration: " + fault.cause;
    return fault;
  }
  AtomicFile out(path);
  std::FILE* file = out.get();
  int ok = file && WriteText(file, kCalibrationHeader);
  for (int i = 0; ok && i < kCalibrationValues; ++i) ok = WriteAsInt(file, values.At(i));
  // Commit is reached only when the header and all values were written.
  if (ok && out.Commit()) return SavedThrough(out);
  return WriteFault(out, path);
}

CalibrationLoad LoadPrnCalib(const std::string& driver, PrinterCalibration& values) {
  // Set first, so that every early return below leaves the defaults in values.
  values = PrinterCalibration{};
  const std::string path = GetPrnPRD(driver);
  if (path.empty()) return CalibrationLoad::kDefaults;
  InputFile file = OpenForReading(path, read_cap::kCalibration);
  if (!file || !ReadTagIgnoringCase(file.get(), kCalibrationHeader)) return CalibrationLoad::kDefaults;
  PrinterCalibration stored;
  for (int i = 0; i < kCalibrationValues; ++i) {
    int& v = stored.At(i);
    // Both limits are allowed: at index 6 a 5 passes, while a 6 rejects the whole file.
    if (!ReadFromInt(file.get(), &v) || v < kRanges[i].minimum || v > kRanges[i].maximum) return CalibrationLoad::kDefaults;
  }
  values = stored;
  return CalibrationLoad::kStored;
}
