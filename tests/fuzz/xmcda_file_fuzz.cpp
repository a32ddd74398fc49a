// The XMCDA reader, with the ranking and model a file may hold.
#include "files/xmcda_file.h"
#include "interchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("xmcda_file");
  fuzz::CheckImport(
      data, size, scratch, ".xml", [](Problem& p, const std::string& path) { return ImportXmcda(p, {path}); },
      [](Problem& p, const std::string& path) { return SaveXmcda(p, path, AvailableXmcdaParts(p)); });
  return 0;
}
