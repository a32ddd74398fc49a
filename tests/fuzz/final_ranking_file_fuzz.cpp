// The final ranking file reader: a file it loads gives lines that save and
// reload to the same lines (a text longer than a file holds cut on a character
// boundary); a file it refuses leaves the lines as they were.
#include <vector>

#include "files/binary_io.h"
#include "files/final_ranking_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("final_ranking_file");
  const std::string input = scratch.Write("input.z01", data, size);
  const std::vector<std::string> kept = {"r.  1. U=0.800    kept"};
  std::vector<std::string> lines = kept;
  if (LoadFinalRankingFile(input, lines, nullptr) != FinalRankingLoad::kDone) {
    FUZZ_CHECK(lines == kept, "a refused file changed the lines");
    return 0;
  }
  FUZZ_CHECK(!lines.empty(), "a loaded file without lines");
  std::vector<std::string> stored;
  for (const std::string& line : lines) {
    FUZZ_CHECK(IsValidUtf8(line), "a line that is not UTF-8");
    if (!line.empty()) stored.push_back(CutToBytes(line, kMaxTextBytes));
  }
  const std::string saved = scratch.File("saved.z01");
  const FinalRankingSave save = SaveFinalRankingFile(saved, lines, nullptr);
  if (stored.empty()) {
    FUZZ_CHECK(save == FinalRankingSave::kEmpty, "empty lines were saved");
    return 0;
  }
  FUZZ_CHECK(save == FinalRankingSave::kDone, "loaded lines cannot be saved");
  std::vector<std::string> again;
  FUZZ_CHECK(LoadFinalRankingFile(saved, again, nullptr) == FinalRankingLoad::kDone, "saved lines do not load");
  FUZZ_CHECK(again == stored, "saved lines load as others");
  return 0;
}
