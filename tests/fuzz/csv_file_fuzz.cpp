// The CSV reader of performance tables.
#include "files/csv_file.h"
#include "interchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("csv_file");
  fuzz::CheckImport(data, size, scratch, ".csv", ImportCsvProblem, SaveCsvProblem);
  return 0;
}
