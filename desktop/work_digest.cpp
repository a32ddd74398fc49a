/*
 * Reduces a Problem to three 64-bit hashes and three flags, one of each for the problem, the
 * ranking and the model. Each digest function feeds its own Hash in a fixed order, so the same
 * fields in another order give another value. The parts overlap in names: renaming a ranked
 * alternative changes both the problem and the ranking digest. Nothing here modifies the Problem
 * or keeps state between calls.
 */
#include "desktop/work_digest.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/problem.h"

namespace {

// FNV-1a over the bytes of every field, floats by their bit patterns: equal
// digests mean equal contents for every practical purpose.
class Hash {
 public:
  Hash& Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      // Unsigned arithmetic wraps modulo 2^64, which the hash relies on.
      value_ *= 1099511628211ull;
    }
    return *this;
  }
  Hash& Int(int v) { return Bytes(&v, sizeof v); }
  Hash& Float(float v) { return Bytes(&v, sizeof v); }
  // The length first, so that "ab" + "c" differs from "a" + "bc".
  Hash& Text(const std::string& text) {
    Int(static_cast<int>(text.size()));
    return Bytes(text.data(), text.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

// An array without storage counts as empty, whatever its VarNumber says, so the loops below never
// read through a null Row.
template <class T>
int CountOf(const Arr1D<T>& array) {
  return array.Row ? array.VarNumber : 0;
}

std::uint64_t ProblemDigest(const Problem& problem) {
  Hash hash;
  hash.Int(problem.criterionCount).Int(problem.alternativeCount);
  for (int j = 0; j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[static_cast<size_t>(j)];
    hash.Text(c.CritName).Text(c.CritUnit).Int(c.Breaks).Int(c.CrKind).Int(c.decimals).Int(c.Active);
    hash.Int(c.MinInUse).Int(c.MaxInUse).Float(c.MinUseVal).Float(c.MaxUseVal);
  }
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const Alternative& a = problem.alternatives[static_cast<size_t>(i)];
    hash.Text(a.Name).Int(a.CritNumber);
    for (float v : a.Value) hash.Float(v);
  }
  return hash.Value();
}

// The ranking by the names it ranks, as its file keeps it: deleting or adding
// an alternative elsewhere leaves it as it was.
std::uint64_t RankingDigest(const Problem& problem) {
  Hash hash;
  const ReferenceRanking& ranking = problem.ranking;
  hash.Int(problem.useIntensities);
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alternative = ranking.alternativeIndex[k];
    // An entry that points at no existing alternative has no name to hash; it is skipped, as
    // SavableEntries skips it.
    if (alternative < 0 || alternative >= problem.alternativeCount) continue;
    hash.Text(problem.alternatives[static_cast<size_t>(alternative)].Name).Int(ranking.classFlag[k]);
    if (ranking.intensitiesOn && k < CountOf(ranking.intensity)) hash.Float(ranking.intensity[k]);
  }
  return hash.Value();
}

std::uint64_t ModelDigest(const Problem& problem) {
  Hash hash;
  hash.Int(problem.modelAccepted);
  // Without an accepted model the digest is one constant, so edits to the functions do not show
  // until the model is accepted.
  if (!problem.modelAccepted) return hash.Value();
  hash.Int(problem.criteriaInUse);
  for (int j = 0; j < problem.criteriaInUse && j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[static_cast<size_t>(j)];
    hash.Text(c.CritName);
    for (int b = 0; b < CountOf(c.breakpoints); ++b) hash.Float(c.breakpoints.Row[b]);
    for (int b = 0; b < CountOf(c.utilities); ++b) hash.Float(c.utilities.Row[b]);
  }
  return hash.Value();
}

// Counts the entries that name an existing alternative: with 4 alternatives, the indexes 0, 5, 2
// give 2, just enough for PartsHeldBy to report a ranking.
int SavableEntries(const Problem& problem) {
  int entries = 0;
  const ReferenceRanking& ranking = problem.ranking;
  for (int k = 0; k < ranking.entryCount; ++k)
    if (ranking.alternativeIndex[k] >= 0 && ranking.alternativeIndex[k] < problem.alternativeCount) ++entries;
  return entries;
}

}  // namespace

// The values must follow the member order of WorkDigest: all three have the same type, so a swap
// would still compile.
WorkDigest DigestOf(const Problem& problem) {
  return {ProblemDigest(problem), RankingDigest(problem), ModelDigest(problem)};
}

WorkParts PartsHeldBy(const Problem& problem) {
  return {problem.criterionCount > 0 || problem.alternativeCount > 0, SavableEntries(problem) >= 2,
          problem.modelAccepted != 0 && problem.criteriaInUse > 0};
}
