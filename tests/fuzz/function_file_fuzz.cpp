// The function file reader, followed by what a loaded model goes through: the
// final ranking and the workspace's range search and sensitivity zones. A file
// it loads gives criteria whose functions are numbers, which save and reload to
// the same file; a file it refuses leaves the problem as it was; the searches
// end and leave the functions as they found them.
#include <cmath>
#include <vector>

#include "files/final_ranking_file.h"
#include "model/final_ranking.h"
#include "model/model_status.h"
#include "files/function_file.h"
#include "fuzz_support.h"
#include "solver/function_edit.h"

namespace {

// Three criteria, four alternatives, a ranking of two: what a function file meets.
void MakeProblem(Problem& p) {
  for (const char* name : {"Price", "Comfort", "Speed"}) p.AppendCriterion(name);
  const float values[4][3] = {{100, 1, 120}, {200, 5, 150}, {300, 10, 200}, {150, 3, 130}};
  const char* names[4] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    p.AppendAlternative(names[i]);
    for (int j = 0; j < 3; ++j) p.alternatives[i][j] = values[i][j];
  }
  p.ranking.Allocate(2);
  p.ranking.alternativeIndex[0] = 3;
  p.ranking.classFlag[1] = 1;
}

// As korplus-cli rank takes a loaded model.
void Adopt(Problem& p) {
  AdoptLoadedModel(p);
  p.MarkUsableAlternatives();
}

void CheckFunctions(const Problem& p) {
  for (const Criterion& c : p.criteria) {
    if (!c.Active) continue;
    FUZZ_CHECK(c.Breaks >= 2 && c.Breaks <= kMaxBreaks, "breakpoint count");
    FUZZ_CHECK(c.breakpoints.count == c.Breaks && c.utilities.count == c.Breaks, "a function without its points");
    for (int i = 0; i < c.Breaks; ++i)
      FUZZ_CHECK(std::isfinite(c.breakpoints.elements[i]) && std::isfinite(c.utilities.elements[i]), "a point that is not a number");
  }
}

// The workspace's searches on every inner breakpoint and the zones of every chart.
void Search(Problem& p) {
  FunctionBounds bounds;
  bounds.threshold = ThresholdForStatus(ModelStatus::Loaded, 0);
  bounds.kendallReference = CurrentKendall(p);
  const std::string before = fuzz::Snapshot(p);
  for (int j = 0; j < p.criteriaInUse; ++j) {
    for (int b = 1; b + 1 < p.criteria[j].Breaks; ++b) {
      for (const int dir : {kUp, kDown}) {
        float value = 0;
        FindRange(p, bounds, j, b, dir, 40, value);
      }
    }
  }
  std::vector<float> maxZone, minZone;
  CalcZones(p, bounds, p.criteriaInUse, maxZone, minZone);
  for (size_t j = 0; j < maxZone.size(); ++j)
    FUZZ_CHECK(std::isfinite(maxZone[j]) && std::isfinite(minZone[j]), "a zone that is not a number");
  FUZZ_CHECK(fuzz::Snapshot(p) == before, "a search changed the functions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Scratch scratch("function_file");
  const std::string input = scratch.Write("input.f01", data, size);
  Problem problem;
  MakeProblem(problem);
  if (!fuzz::LoadedOrUntouched(problem, input, [&] { return LoadFunctionFile(problem, input); })) return 0;
  CheckFunctions(problem);
  Adopt(problem);
  ComputeFinalRanking(problem);
  Search(problem);

  const std::string first = scratch.File("saved1.f01"), second = scratch.File("saved2.f01");
  FUZZ_CHECK(SaveFunctionFile(problem, first).has_value(), "a loaded model cannot be saved");
  if (fuzz::Bytes(first).empty()) return 0;  // no criterion left in use
  Problem again;
  MakeProblem(again);
  FUZZ_CHECK(LoadFunctionFile(again, first).has_value(), "a saved model does not load");
  Adopt(again);
  FUZZ_CHECK(SaveFunctionFile(again, second).has_value(), "a reloaded model cannot be saved");
  FUZZ_CHECK(fuzz::Bytes(first) == fuzz::Bytes(second), "a saved model loads as another");
  return 0;
}
