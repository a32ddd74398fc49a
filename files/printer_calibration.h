#pragma once
// The default printer entry and the per-driver printer calibration: eleven
// small integers (font sizes, pen widths, distances in printer pixels) kept in
// "<driver>.PRD" in the current directory, shared by printers of one driver.
#include <string>

#include "port/fault.h"

inline constexpr const char* kCalibrationHeader = "KOR+ printer calibration";
inline constexpr const char* kCalibrationExtension = ".PRD";
inline constexpr int kCalibrationValues = 11;

// Widths of the three parts of a printer entry, in bytes; longer parts are cut.
inline constexpr int kPrinterNameWidth = 49;
inline constexpr int kPrinterDriverWidth = 29;
inline constexpr int kPrinterPortWidth = 19;

struct PrinterEntry {
  std::string name;
  std::string driver;
  std::string port;
};

// Splits a "name,driver,port" entry (the platform's default printer) at its
// first two commas; blanks are kept, a third comma stays in the port.
// 1 with entry filled; 0 for an empty entry or one with fewer than two commas.
int ChoosePrinter(const std::string& profileEntry, PrinterEntry& entry);

struct PrinterCalibration {
  int nH1 = 24;     // width of the digits font of the function printout
  int nV1 = 18;     // height of that font
  int nH2 = 32;     // width of the text font of the function printout
  int nV2 = 24;     // height of that font
  int nH3 = 32;     // width of the font of the final ranking printout
  int nV3 = 24;     // height of that font
  int npixA = 1;    // pen width of the axes
  int npixC = 2;    // pen width of the function curve
  int ndist1 = 4;   // from the horizontal axis down to the scale values
  int ndist2 = 8;   // from the scale values down to the criterion's name
  int ndistR = 4;   // extra distance between the lines of the final ranking

  // Value i (0-based) in file order.
  int& At(int i);
  int At(int i) const;
};

// Valid range of value i (0-based, file order).
int CalibrationMinimum(int i);
int CalibrationMaximum(int i);

// The calibration file of a driver: its name reduced to a plain file name (no
// folder separators, no leading dots) followed by ".PRD"; empty when the
// driver name leaves nothing to name a file with.
std::string GetPrnPRD(const std::string& driver);

enum class CalibrationLoad {
  kStored = 0,
  kDefaults = 1,  // a missing or unreadable file, another header, a short file or any value out of range
};

// Writes the calibration file of driver; a fault leaves any previous file as it was.
[[nodiscard]] Outcome SavePrnCalib(const std::string& driver, const PrinterCalibration& values);

// The stored values, or all eleven defaults: never a mixture. values is always filled.
CalibrationLoad LoadPrnCalib(const std::string& driver, PrinterCalibration& values);
