#pragma once
// A fingerprint of each of the three parts of the user's work, so that the
// document can tell which of them differ from what was last read or saved:
// the problem (criteria and alternatives), the reference ranking (by the
// names it ranks) and the accepted model (the functions of the criteria in use).
#include <cstdint>

class Problem;

struct WorkDigest {
  std::uint64_t problem = 0;
  std::uint64_t ranking = 0;
  std::uint64_t model = 0;
  bool operator==(const WorkDigest&) const = default;
};

WorkDigest DigestOf(const Problem& problem);

// Whether each part holds something a save would write: criteria or
// alternatives, a ranking of two alternatives or more, an accepted model.
struct WorkParts {
  bool problem = false;
  bool ranking = false;
  bool model = false;
  bool operator==(const WorkParts&) const = default;
  bool Any() const { return problem || ranking || model; }
};

WorkParts PartsHeldBy(const Problem& problem);
