#pragma once
// The decision problem: criteria, alternatives, the reference ranking and the
// status of the model its criteria hold. Reading and writing it are free
// functions of files/; solving it is a solve session's (solver/).
#include <functional>
#include <string>
#include <vector>

#include "model/array.h"
#include "model/criterion.h"
#include "model/reference_ranking.h"

// The alternative array always grows by this many slots.
inline constexpr int kAltGrowth = 5;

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

  Problem() = default;
  ~Problem() { Destroy(); }
  Problem(const Problem&) = delete;
  Problem& operator=(const Problem&) = delete;

  // --- the container (model/problem.cpp) ---
  void Destroy();
  void ClearProblem();
  int Produce(int crits, int alts);
  int AppendCriterion(const std::string& name);
  int AppendAlternative(const std::string& name);
  int AppendSpareSlot();
  int GrowAlternatives();
  int DeleteAlternative(int k);
  // Takes alternative k out of the reference ranking before it is deleted.
  void ForgetInRanking(int k);
  int DeleteCriterion(int j);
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
  // Takes the alternatives that are not in use out of the ranking, telling
  // the user how many (through tell, else ShowInfo); 1 when more than one
  // entry is left.
  int CleanRanking(const std::function<void(const std::string&)>& tell = {});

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
