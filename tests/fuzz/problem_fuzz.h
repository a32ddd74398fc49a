#pragma once
// Oracles shared by the harnesses that load a whole problem (the problem file
// and the PC import).
#include <cmath>

#include "files/problem_file.h"
#include "fuzz_support.h"

namespace fuzz {

// A small problem that a refused file must leave exactly as it was.
inline void MakeSentinelProblem(Problem& p) {
  p.AppendCriterion("Price");
  p.criteria[0].SetUnit("EUR");
  p.AppendAlternative("Kept");
  p.alternatives[0][0] = 12.5f;
}

// What a loaded problem always is: criteria with 2 to 9 breakpoints and a
// direction, texts within their fields, every alternative with a number for
// every criterion, no ranking and no accepted model.
inline void CheckNormalised(const Problem& p) {
  FUZZ_CHECK(p.criterionCount >= 1 && static_cast<int>(p.criteria.size()) == p.criterionCount, "criteria count");
  FUZZ_CHECK(p.alternativeCount >= 0 && static_cast<int>(p.alternatives.size()) >= p.alternativeCount, "alternatives count");
  for (const Criterion& c : p.criteria) {
    FUZZ_CHECK(c.Breaks >= 2 && c.Breaks <= kMaxBreaks, "breakpoint count");
    FUZZ_CHECK(c.CrKind == 0 || c.CrKind == 1, "direction");
    FUZZ_CHECK(FitsField(c.CritName, kMaxNameLength, p.nameEncoding), "criterion name");
    FUZZ_CHECK(FitsField(c.CritUnit, kMaxUnitLength, p.nameEncoding), "unit");
  }
  for (int i = 0; i < p.alternativeCount; ++i) {
    const Alternative& a = p.alternatives[i];
    FUZZ_CHECK(FitsField(a.Name, kMaxNameLength, p.nameEncoding), "alternative name");
    FUZZ_CHECK(a.CritNumber >= p.criterionCount && static_cast<int>(a.Value.size()) == a.CritNumber,
               "an alternative without a value for every criterion");
    for (const float v : a.Value) FUZZ_CHECK(std::isfinite(v), "an evaluation that is not a number");
  }
  FUZZ_CHECK(p.ranking.entryCount == 0 && p.modelAccepted == 0, "a loaded problem keeps a ranking or a model");
}

// Saves p, loads the file into a fresh problem and saves that again: the two
// problems and the two files must be equal.
inline void CheckRoundTrip(Problem& p, const Scratch& scratch) {
  const std::string first = scratch.File("saved1.kor"), second = scratch.File("saved2.kor");
  FUZZ_CHECK(SaveProblem(p, first).has_value(), "a loaded problem cannot be saved");
  Problem again;
  FUZZ_CHECK(LoadProblem(again, first).has_value(), "a saved problem does not load");
  FUZZ_CHECK(Snapshot(again) == Snapshot(p), "a saved problem loads as another");
  FUZZ_CHECK(SaveProblem(again, second).has_value(), "a reloaded problem cannot be saved");
  FUZZ_CHECK(Bytes(first) == Bytes(second), "saving the reloaded problem writes other bytes");
}

}  // namespace fuzz
