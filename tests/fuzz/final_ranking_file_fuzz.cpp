// The final ranking file reader: a file it loads gives lines that save, in the
// encoding they were read in, and reload to the same lines (a text longer than
// a file holds cut on a character boundary); a file it refuses leaves the
// lines as they were.
#include <vector>

#include "files/binary_io.h"
#include "files/final_ranking_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("final_ranking_file");
  const std::string input = scratch.Write("input.z01", data, size);
  NameEncoding encoding = NameEncoding::kUtf8;
  const Result<std::vector<std::string>> loaded = LoadFinalRankingFile(input, &encoding);
  if (!loaded) {
    const Fault& fault = loaded.error();
    FUZZ_CHECK(fault.path == input, "a refusal that does not name its file");
    // Only a file of another kind is passed over without a word.
    FUZZ_CHECK(fault.text.empty() == (fault.kind == FaultKind::OtherFormat), "a refusal that tells nothing");
    return 0;
  }
  const std::vector<std::string>& lines = *loaded;
  FUZZ_CHECK(!lines.empty(), "a loaded file without lines");
  std::vector<std::string> stored;
  for (const std::string& line : lines) {
    FUZZ_CHECK(IsValidUtf8(line), "a line that is not UTF-8");
    // A line is stored in the file's encoding, where it takes at most 255 bytes.
    if (!line.empty()) stored.push_back(DecodeText(CutToBytes(*EncodeText(line, encoding), kMaxTextBytes), encoding));
  }
  const std::string saved = scratch.File("saved.z01");
  const Outcome save = SaveFinalRankingFile(saved, lines, encoding);
  if (stored.empty()) {
    FUZZ_CHECK(!save && save.error().kind == FaultKind::NothingToSave, "empty lines were saved");
    return 0;
  }
  FUZZ_CHECK(save.has_value(), "loaded lines cannot be saved");
  const Result<std::vector<std::string>> again = LoadFinalRankingFile(saved);
  FUZZ_CHECK(again.has_value(), "saved lines do not load");
  FUZZ_CHECK(*again == stored, "saved lines load as others");
  return 0;
}
