// The ranking file reader: a file it loads gives a ranking of the problem's
// alternatives that saves and reloads to the same ranking; a file it refuses
// leaves the ranking as it was.
#include "files/ranking_file.h"
#include "fuzz_support.h"

namespace {

// The five names include "Car C" and "car c", which differ only in case. The problem starts with a
// ranking of two entries, the first naming alternative 4 ("D"), so a refused file that cleared or
// overwrote it would show up as a change.
void MakeProblem(Problem& p) {
  p.AppendCriterion("Price");
  for (const char* name : {"Car A", "Car B", "Car C", "car c", "D"}) p.AppendAlternative(name);
  p.ranking.Allocate(2);
  p.ranking.alternativeIndex[0] = 4;
  p.ranking.classFlag[1] = 1;
}

void CheckRanking(const Problem& p) {
  const ReferenceRanking& r = p.ranking;
  FUZZ_CHECK(r.entryCount >= 1, "a loaded ranking without entries");
  for (int k = 0; k < r.entryCount; ++k) {
    // An entry is an index into the alternatives; with the five made above, 0 to 4 pass and 5
    // fails.
    FUZZ_CHECK(r.alternativeIndex.elements[k] >= 0 && r.alternativeIndex.elements[k] < p.alternativeCount, "an entry names no alternative");
    FUZZ_CHECK(r.classFlag.elements[k] == 0 || r.classFlag.elements[k] == 1, "a class flag other than 0 or 1");
  }
  FUZZ_CHECK(p.useIntensities == 0 || p.useIntensities == 1, "the intensities switch is neither on nor off");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("ranking_file");
  const std::string input = scratch.Write("input.r01", data, size);
  Problem problem;
  MakeProblem(problem);
  if (!fuzz::LoadedOrUntouched(problem, input, [&] { return LoadRankingFile(problem, input); })) return 0;
  CheckRanking(problem);
  const std::string saved = scratch.File("saved.r01");
  const Outcome save = SaveRankingFile(problem, saved);
  // One entry loads but compares nothing, so saving it has to fail with NothingToSave, and there
  // is no file to read back.
  if (problem.ranking.entryCount < 2) {
    FUZZ_CHECK(!save && save.error().kind == FaultKind::NothingToSave, "a single entry was saved");
    return 0;
  }
  FUZZ_CHECK(save.has_value(), "a loaded ranking cannot be saved");
  Problem again;
  // Entries are stored as indexes, so the second problem needs the same alternatives before the
  // saved names can give equal snapshots.
  MakeProblem(again);
  FUZZ_CHECK(LoadRankingFile(again, saved).has_value(), "a saved ranking does not load");
  FUZZ_CHECK(fuzz::Snapshot(again) == fuzz::Snapshot(problem), "a saved ranking loads as another");
  return 0;
}
