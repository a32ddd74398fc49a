// The printer calibration file: a file whose values are taken has every value
// in its range and saves and reloads to the same values; any other file gives
// all eleven defaults, never a mixture.
#include <unistd.h>

#include "files/printer_calibration.h"
#include "fuzz_support.h"

namespace {
bool Same(const PrinterCalibration& a, const PrinterCalibration& b) {
  for (int i = 0; i < kCalibrationValues; ++i)
    if (a.At(i) != b.At(i)) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The calibration files lie in the current folder.
  static const fuzz::Scratch scratch("calibration_file");
  static const int entered = ::chdir(scratch.Folder().c_str());
  FUZZ_CHECK(entered == 0, "the scratch folder cannot be entered");
  scratch.Write("FUZZ.PRD", data, size);
  PrinterCalibration values;
  values.nH1 = -1;
  if (LoadPrnCalib("FUZZ", values) == CalibrationLoad::kDefaults) {
    FUZZ_CHECK(Same(values, PrinterCalibration{}), "a refused file gave other values than the defaults");
    return 0;
  }
  for (int i = 0; i < kCalibrationValues; ++i)
    FUZZ_CHECK(values.At(i) >= CalibrationMinimum(i) && values.At(i) <= CalibrationMaximum(i), "a value out of range");
  FUZZ_CHECK(SavePrnCalib("SAVED", values).has_value(), "taken values cannot be saved");
  FUZZ_CHECK(fuzz::Bytes(scratch.File("SAVED.PRD")).size() == 48, "a calibration file is not 48 bytes");
  PrinterCalibration again;
  FUZZ_CHECK(LoadPrnCalib("SAVED", again) == CalibrationLoad::kStored && Same(again, values),
             "saved values load as others");
  return 0;
}
