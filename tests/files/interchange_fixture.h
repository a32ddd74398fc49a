#pragma once
// What the XMCDA and CSV tests share: the sample problem and model of
// examples/, the user's problem a refused file must leave alone, and the
// utilities a model gives every alternative.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "files/problem_file.h"
#include "files/function_file.h"
#include "persistence_fixture.h"
#include "scratch_dir.h"
#include "support/fault_text.h"

namespace interchange {

inline std::string Example(const std::string& name) { return std::string(KOR_EXAMPLES_DIR) + "/" + name; }

// A problem the user is working on: one criterion, one alternative, a ranking.
inline void MakeUserProblem(Problem& p) {
  fixture::MakeProblem(p, {"Mine"}, {{"Kept", {1.5f}}});
  fixture::SetRanking(p, {{0, 0}});
}
// Everything a refused file must leave as it was.
inline std::string Fingerprint(Problem& p) {
  std::string s = std::to_string(p.criterionCount) + "/" + std::to_string(p.alternativeCount) + "/" +
                  std::to_string(p.ranking.entryCount) + "/" + std::to_string(p.modelAccepted);
  for (int j = 0; j < p.criterionCount; ++j) s += "|" + p.criteria[j].CritName;
  for (int i = 0; i < p.alternativeCount; ++i) s += "|" + p.alternatives[i].Name + "=" + std::to_string(p.alternatives[i].Value[0]);
  return s;
}

// The flat example with its model loaded as the main window loads a function file.
inline void LoadFlatModel(Problem& p) {
  ASSERT_TRUE(Succeeded(LoadProblem(p, Example("flat.kor"))));
  ASSERT_TRUE(Succeeded(LoadFunctionFile(p, Example("flat.f01"))));
  p.criteriaInUse = p.BringCriteriaInUseForward();
  p.MarkUsableAlternatives();
  p.modelAccepted = 1;
}

inline uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
// The global utility of every alternative in use, by name, as float bits.
inline std::map<std::string, uint32_t> UtilityBits(Problem& p) {
  std::map<std::string, uint32_t> out;
  for (int i = 0; i < p.alternativeCount; ++i)
    if (p.alternatives[i].IsUsed) out[p.alternatives[i].Name] = Bits(p.UtilityOf(i));
  return out;
}

// One refused file: its content and the message that follows its path.
struct Refusal {
  const char* name;
  std::string content;
  std::string message;
  FaultKind kind = FaultKind::Malformed;  // OtherFormat for a file of another kind
};
inline void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
inline std::string RefusalName(const testing::TestParamInfo<Refusal>& info) { return info.param.name; }

// The fault of a refused read, naming the file, and the user's problem unchanged.
inline void ExpectRefused(const Outcome& read, const std::string& path, const Refusal& refusal, Problem& p,
                          const std::string& before) {
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, refusal.kind);
  EXPECT_EQ(read.error().path, path);
  EXPECT_EQ(read.error().text, path + refusal.message);
  EXPECT_EQ(Fingerprint(p), before);
}

}  // namespace interchange
