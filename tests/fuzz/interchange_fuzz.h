#pragma once
// Oracles of the XMCDA and CSV readers: a refused file leaves the problem as
// it was; an accepted one holds a sound problem, and saving it, reading the
// file back and saving again writes the very same bytes.
#include <functional>

#include "problem_fuzz.h"

namespace fuzz {

// What every imported problem is, whatever ranking or model came with it.
inline void CheckImported(const Problem& p) {
  FUZZ_CHECK(p.criterionCount >= 1 && static_cast<int>(p.criteria.size()) == p.criterionCount, "criteria count");
  FUZZ_CHECK(p.alternativeCount >= 0 && static_cast<int>(p.alternatives.size()) >= p.alternativeCount, "alternatives count");
  for (const Criterion& c : p.criteria) {
    FUZZ_CHECK(c.Breaks >= 2 && c.Breaks <= kMaxBreaks, "breakpoint count");
    FUZZ_CHECK(c.CrKind == 0 || c.CrKind == 1, "direction");
    FUZZ_CHECK(FitsField(c.CritName, kMaxNameLength, p.nameEncoding) && FitsField(c.CritUnit, kMaxUnitLength, p.nameEncoding), "criterion texts");
    FUZZ_CHECK(c.breakpoints.VarNumber == c.utilities.VarNumber, "breakpoints and utilities disagree");
  }
  for (int i = 0; i < p.alternativeCount; ++i) {
    const Alternative& a = p.alternatives[i];
    FUZZ_CHECK(FitsField(a.Name, kMaxNameLength, p.nameEncoding), "alternative name");
    FUZZ_CHECK(a.CritNumber == p.criterionCount && static_cast<int>(a.Value.size()) == a.CritNumber, "evaluation count");
    for (const float v : a.Value) FUZZ_CHECK(std::isfinite(v), "an evaluation that is not a number");
  }
  for (int k = 0; k < p.ranking.entryCount; ++k)
    FUZZ_CHECK(p.ranking.alternativeIndex.Row[k] >= 0 && p.ranking.alternativeIndex.Row[k] < p.alternativeCount, "a ranked alternative");
}

using Import = std::function<Outcome(Problem&, const std::string&)>;
using Save = std::function<Outcome(Problem&, const std::string&)>;

inline void CheckImport(const uint8_t* data, size_t size, const Scratch& scratch, const char* extension,
                        const Import& import, const Save& save) {
  const std::string input = scratch.Write(std::string("input") + extension, data, size);
  Problem problem;
  MakeSentinelProblem(problem);
  if (!LoadedOrUntouched(problem, input, [&] { return import(problem, input); })) return;
  CheckImported(problem);
  const std::string first = scratch.File(std::string("saved1") + extension);
  const std::string second = scratch.File(std::string("saved2") + extension);
  FUZZ_CHECK(save(problem, first).has_value(), "an imported problem cannot be saved");
  Problem again;
  FUZZ_CHECK(import(again, first).has_value(), "a saved problem does not read");
  FUZZ_CHECK(save(again, second).has_value(), "a problem read back cannot be saved");
  FUZZ_CHECK(Bytes(first) == Bytes(second), "saving the problem read back writes other bytes");
}

}  // namespace fuzz
