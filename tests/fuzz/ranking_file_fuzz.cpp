// The ranking file reader: a file it loads gives a ranking of the problem's
// alternatives that saves and reloads to the same ranking; a file it refuses
// leaves the ranking as it was.
#include "files/ranking_file.h"
#include "fuzz_support.h"

namespace {

void MakeProblem(MAIN& p) {
  p.AppendCrit("Price");
  for (const char* name : {"Car A", "Car B", "Car C", "car c", "D"}) p.AppendAlt(name);
  p.KOROrd.IniAtOnce(2);
  p.KOROrd.RealIndex[0] = 4;
  p.KOROrd.ClassPref[1] = 1;
}

void CheckRanking(const MAIN& p) {
  const KOROrder& r = p.KOROrd;
  FUZZ_CHECK(r.AltNumber >= 1, "a loaded ranking without entries");
  for (int k = 0; k < r.AltNumber; ++k) {
    FUZZ_CHECK(r.RealIndex.Row[k] >= 0 && r.RealIndex.Row[k] < p.AlNumber, "an entry names no alternative");
    FUZZ_CHECK(r.ClassPref.Row[k] == 0 || r.ClassPref.Row[k] == 1, "a class flag other than 0 or 1");
  }
  FUZZ_CHECK(p.USESCALE == 0 || p.USESCALE == 1, "the intensities switch is neither on nor off");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("ranking_file");
  const std::string input = scratch.Write("input.r01", data, size);
  MAIN problem;
  MakeProblem(problem);
  const auto load = [&] {
    RankLoad status = RankLoad::kCannotOpen;
    LoadRank(&problem, input, &status);
    return status == RankLoad::kLoaded;
  };
  if (!fuzz::LoadedOrUntouched(problem, load)) return 0;
  CheckRanking(problem);
  const std::string saved = scratch.File("saved.r01");
  RankSave save = RankSave::kFailed;
  SaveRank(&problem, saved, &save);
  if (problem.KOROrd.AltNumber < 2) {
    FUZZ_CHECK(save == RankSave::kNothingToSave, "a single entry was saved");
    return 0;
  }
  FUZZ_CHECK(save == RankSave::kSaved, "a loaded ranking cannot be saved");
  MAIN again;
  MakeProblem(again);
  RankLoad status = RankLoad::kCannotOpen;
  LoadRank(&again, saved, &status);
  FUZZ_CHECK(status == RankLoad::kLoaded, "a saved ranking does not load");
  FUZZ_CHECK(fuzz::Snapshot(again) == fuzz::Snapshot(problem), "a saved ranking loads as another");
  return 0;
}
