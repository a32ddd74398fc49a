// korplus-cli's --order: an order it accepts is a ranking of at least two
// distinct alternatives whose class flags start at 0, and the ranking written
// back as an order reads back to the same ranking; an order it refuses leaves
// the ranking as it was.
#include "cli/reference_order.h"
#include "fuzz_support.h"

namespace {
void MakeProblem(Problem& p) {
  p.AppendCriterion("Price");
  for (const char* name : {"A", "a", "Car B", "Car C   ", "x>y", "p=q", "Ab", "AB", "  lead"}) p.AppendAlternative(name);
  p.ranking.Allocate(1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string order(reinterpret_cast<const char*>(data), size);
  Problem problem;
  MakeProblem(problem);
  const std::string before = fuzz::Snapshot(problem);
  if (ReadOrder(problem, order)) {
    FUZZ_CHECK(fuzz::Snapshot(problem) == before, "a refused order changed the ranking");
    return 0;
  }
  const ReferenceRanking& r = problem.ranking;
  FUZZ_CHECK(r.entryCount >= 2, "an order of fewer than two alternatives");
  FUZZ_CHECK(r.classFlag.elements[0] == 0, "the first class flag is not 0");
  for (int k = 0; k < r.entryCount; ++k) {
    FUZZ_CHECK(r.alternativeIndex.elements[k] >= 0 && r.alternativeIndex.elements[k] < problem.alternativeCount, "an entry names no alternative");
    for (int l = 0; l < k; ++l) FUZZ_CHECK(r.alternativeIndex.elements[l] != r.alternativeIndex.elements[k], "an alternative ranked twice");
  }
  const std::string accepted = fuzz::Snapshot(problem);
  Problem again;
  MakeProblem(again);
  FUZZ_CHECK(!ReadOrder(again, OrderText(problem)), "the ranking written back is refused");
  FUZZ_CHECK(fuzz::Snapshot(again) == accepted, "the ranking written back reads as another");
  return 0;
}
