#pragma once
// The decision problem: criteria, alternatives, the reference ranking and the
// status of the model its criteria hold. Reading and writing it are free
// functions of files/; solving it is a solve session's (solver/).
#include <functional>
#include <string>
#include <vector>

#include "model/array.h"
#include "model/criterion.h"
#include "model/name_text.h"
#include "model/reference_ranking.h"
#include "port/fault.h"

// The alternative array always grows by this many slots.
inline constexpr int kAltGrowth = 5;

// What the criterion operations say when their memory could not be had.
inline constexpr const char* kCannotAppendCriterion = "Not enough memory!";
inline constexpr const char* kCannotDeleteCriterion = "Can't delete!";
// What the user is told when cleaning the ranking took entries out (%d: how many).
inline constexpr const char* kUnusedEntriesNotice = "I must delete (%d) not used alternatives in ranking.";

// What cleaning the reference ranking did.
struct RankingCleaning {
  int removed = 0;      // entries taken out: their alternative is not in use, or no longer exists
  bool usable = false;  // more than one entry is left
  explicit operator bool() const { return usable; }
};
// What the user is told of a cleaning: kUnusedEntriesNotice with the count, or
// "" when nothing was taken out.
std::string CleaningNotice(const RankingCleaning& cleaning);

class Problem {
 public:
  int spareSlots = 0;
  // Whether the reference ranking is to be solved with its preference
  // intensities: the setting the ranking files keep.
  int useIntensities = 0;
  int criteriaInUse = 0;
  int criterionCount = 0;
  int alternativeCount = 0;
  int alternativesInUse = 0;
  std::vector<Alternative> alternatives;    // alternativeCount alternatives followed by spareSlots spare slots
  std::vector<Criterion> criteria;  // exactly criterionCount criteria
  ReferenceRanking ranking;
  int modelAccepted = 0;  // the criteria in use hold an accepted model
  // The encoding the names and units take in the program's own files: that of
  // the file the problem was read from, so that saving it writes the bytes it had.
  NameEncoding nameEncoding = NameEncoding::kUtf8;

  Problem() = default;
  ~Problem() { Destroy(); }
  Problem(const Problem&) = delete;
  Problem& operator=(const Problem&) = delete;

  // --- the container (model/problem.cpp) ---
  void Destroy();
  // Whether the problem holds criteria or alternatives (what clearing it would lose).
  bool HoldsData() const { return criterionCount != 0 || alternativeCount != 0; }
  int Produce(int crits, int alts);
  // Appends a criterion (every alternative gets an evaluation 0 for it); a
  // fault NoMemory leaves the problem as it was.
  Outcome AppendCriterion(const std::string& name);
  int AppendAlternative(const std::string& name);
  int AppendSpareSlot();
  int GrowAlternatives();
  int DeleteAlternative(int k);
  // Takes alternative k out of the reference ranking before it is deleted.
  void ForgetInRanking(int k);
  // Deletes criterion j and every alternative's evaluation on it; a fault
  // NoMemory leaves the problem as it was.
  Outcome DeleteCriterion(int j);
  int FindValueRanges();
  int PlaceAllBreakpoints();
  int BringCriteriaInUseForward();
  void ExchangePlaces(int a, int b);
  int NotActiveInCore(int n);
  int ActiveOutOfCore(int n);
  int MarkUsableAlternatives();
  int DropUnusableEntry();
  // Every entry DropUnusableEntry would drop, dropped at once.
  void DropUnusableEntries();
  int CountDiscriminatingCriteria();
  // Takes the alternatives that are not in use out of the ranking.
  RankingCleaning CleanRanking();
  // The same, telling CleaningNotice through tell when entries were taken
  // out; 1 when more than one entry is left.
  int CleanRanking(const std::function<void(const std::string&)>& tell);

  // --- the utilities under the model the criteria in use hold ---
  // The utilities of the ranking's entries, into ranking.utility.
  int ComputeUtilities() { return ComputeEntryUtilities(nullptr); }
  // The global utility of alternative A.
  float UtilityOf(int A);

  // Takes over the criteria and alternatives of another problem (the rest stays).
  void AdoptContents(Problem& other);

  // The same, with the evaluations of the extreme entries (kIdealIndex,
  // kAntiIdealIndex) taken from extremes while a solve holds them.
  int ComputeEntryUtilities(std::vector<Alternative>* extremes);
  // 1 when ranking entry k stands for an alternative that exists, the extreme
  // ones only while extremes holds them.
  int EntryExistsAmong(int k, const std::vector<Alternative>* extremes) const;
};
