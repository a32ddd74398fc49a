// The spreadsheet readers (.xlsx and .ods). The first byte of an input says
// what the rest is: the whole file, or the XML of a sheet (with the shared
// texts after a NUL) or of a spreadsheet's content, packed here into a sound
// archive so that the runs reach the reading of the cells. A refused file
// leaves the problem as it was; an accepted one holds a sound problem that
// goes through a workbook of this program's unchanged and saves as a problem file.
#include "files/spreadsheet_file.h"
#include "interchange_fuzz.h"
#include "tests/support/stored_zip.h"

namespace {

std::string Packed(unsigned mode, const std::string& rest) {
  switch (mode % 4) {
    case 0: {
      const size_t nul = rest.find('\0');
      std::vector<stored_zip::Part> parts = {
          {"xl/workbook.xml", "<workbook><sheets><sheet name='S' sheetId='1'/></sheets></workbook>"},
          {"xl/worksheets/sheet1.xml", rest.substr(0, nul)}};
      if (nul != std::string::npos) parts.push_back({"xl/sharedStrings.xml", rest.substr(nul + 1)});
      return stored_zip::Zip(parts);
    }
    case 1:
      return stored_zip::Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", rest}});
    default: return rest;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("spreadsheet_file");
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool ods = data[0] % 4 == 1 || data[0] % 4 == 3;
  const std::string bytes = Packed(data[0], rest);
  const std::string input = scratch.Write(ods ? "input.ods" : "input.xlsx", reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size());
  Problem problem;
  fuzz::MakeSentinelProblem(problem);
  const auto read = [&](Problem& p, const std::string& path) {
    return ods ? ImportOdsProblem(p, path) : ImportXlsxProblem(p, path);
  };
  if (!fuzz::LoadedOrUntouched(problem, input, [&] { return read(problem, input); })) return 0;
  fuzz::CheckImported(problem);
  const std::string workbook = scratch.File("saved.xlsx");
  FUZZ_CHECK(SaveXlsxProblem(problem, workbook).has_value(), "an imported problem cannot be saved as a workbook");
  Problem again;
  FUZZ_CHECK(ImportXlsxProblem(again, workbook).has_value(), "a saved workbook does not read");
  FUZZ_CHECK(fuzz::Snapshot(again) == fuzz::Snapshot(problem), "a saved workbook reads as another problem");
  // Its names and units fit the fields of a problem file.
  FUZZ_CHECK(SaveProblem(problem, scratch.File("saved.kor")).has_value(), "an imported problem cannot be saved");
  return 0;
}
