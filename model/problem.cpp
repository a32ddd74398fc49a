/*
 * Keeps alternatives, criteria and the reference ranking in step while any of them is added,
 * removed or reordered. The ranking refers to alternatives by position, and evaluation j of an
 * alternative belongs to criterion j, so a change of one array has to be carried into the others.
 * The alternatives array holds alternativeCount elements in use followed by spareSlots free ones.
 * CleanRanking brings value ranges and usable marks up to date and drops ranking entries that no
 * longer count; the utilities are then summed over the first criteriaInUse criteria.
 */
#include "model/problem.h"

#include <new>

#include "port/message_text.h"

void Problem::Destroy() {
  alternatives.clear();
  criteria.clear();
  ranking.Destroy();
  alternativeCount = criterionCount = spareSlots = 0;
  modelAccepted = 0;
  nameEncoding = NameEncoding::kUtf8;
}

int Problem::Produce(int crits, int alts) {
  criteria.clear();
  alternatives.clear();
  try {
    // Both arrays are built aside and moved in together, so running out of memory leaves an empty
    // problem rather than criteria without alternatives. The spare slots are allocated behind the
    // alternatives to keep spareSlots true.
    std::vector<Criterion> newCriteria(static_cast<size_t>(crits));
    std::vector<Alternative> newAlternatives(static_cast<size_t>(alts) + static_cast<size_t>(spareSlots));
    for (int i = 0; i < alts; ++i) newAlternatives[i].ProduceUnnamed(crits);
    criteria = std::move(newCriteria);
    alternatives = std::move(newAlternatives);
  } catch (const std::bad_alloc&) {
    criteria.clear();
    alternatives.clear();
    criterionCount = alternativeCount = 0;
    return 0;
  }
  criterionCount = crits;
  alternativeCount = alts;
  return 1;
}

namespace {
Fault NoMemory(const char* message) {
  Fault fault;
  fault.kind = FaultKind::NoMemory;
  fault.message = fault.text = message;
  return fault;
}
}  // namespace

// The criteria are copied into a longer array that replaces the old one only when every copy has
// succeeded, so a memory fault returned here leaves the problem as it was.
Outcome Problem::AppendCriterion(const std::string& name) {
  if (!criteria.empty()) {
    std::vector<Criterion> grown;
    try {
      grown = std::vector<Criterion>(static_cast<size_t>(criterionCount) + 1);
    } catch (const std::bad_alloc&) {
      return NoMemory(kCannotAppendCriterion);
    }
    // Member-by-member copy: the decimals go back to their default.
    for (int j = 0; j < criterionCount; ++j)
      if (!grown[j].CopyFrom(criteria[j])) return NoMemory(kCriterionCopyFailed);
    criteria = std::move(grown);
    ++criterionCount;
    criteria[criterionCount - 1].Define(name);
  } else if (criterionCount == 0) {
    criteria = std::vector<Criterion>(1);
    criteria[0].Define(name);
    criterionCount = 1;
  }
  // Every alternative gets a place for the new criterion, since evaluations are matched to
  // criteria by position.
  for (int i = 0; i < alternativeCount; ++i) alternatives[i].AddCrits(1);
  return Done{};
}

int Problem::AppendAlternative(const std::string& name) {
  if (!AppendSpareSlot()) return 0;
  return alternatives[alternativeCount - 1].SetName(name);
}

int Problem::AppendSpareSlot() {
  if (spareSlots == 0 && !GrowAlternatives()) return 0;
  // The first free slot stands right behind the alternatives in use. The counts change only after
  // it has been prepared, so a failure leaves them valid.
  if (!alternatives[alternativeCount].ProduceUnnamed(criterionCount)) return 0;
  // A slot freed by a deletion holds an alternative that was taken out of use.
  alternatives[alternativeCount].IsUsed = 1;
  --spareSlots;
  ++alternativeCount;
  return 1;
}

// AppendSpareSlot calls this only when no slot is free, which is why spareSlots can simply be set
// and only alternativeCount elements are moved.
int Problem::GrowAlternatives() {
  std::vector<Alternative> grown;
  try {
    grown = std::vector<Alternative>(static_cast<size_t>(alternativeCount) + kAltGrowth);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Moved, not copied: the old array goes, and a move needs no memory that could fail.
  for (int i = 0; i < alternativeCount; ++i) grown[i] = std::move(alternatives[i]);
  alternatives = std::move(grown);
  spareSlots = kAltGrowth;
  return 1;
}

int Problem::DeleteAlternative(int k) {
  // The ranking is adjusted while k still has its old meaning, before the later alternatives move
  // down.
  if (k >= 0 && k < alternativeCount && !alternatives.empty()) ForgetInRanking(k);
  if (k >= 0 && k < alternativeCount && !alternatives.empty() && alternativeCount != 1) {
    // Deleting 1 of four moves 2 to 1 and 3 to 2; slot 3 is emptied and becomes the first spare
    // one.
    for (int i = k; i <= alternativeCount - 2; ++i) {
      alternatives[i].Destroy();
      alternatives[i] = std::move(alternatives[i + 1]);
    }
    alternatives[alternativeCount - 1].Destroy();
    ++spareSlots;
    --alternativeCount;
  } else if (k == 0 && alternativeCount == 1) {
    alternatives[0].Destroy();
    alternativeCount = 0;
    ++spareSlots;
  }
  // The ranking and the alternatives behind the model may have changed, so it no longer counts as
  // accepted.
  modelAccepted = 0;
  return 1;
}

// Entries are deleted from the end, so that a removal does not shift one still to be looked at.
// With entries 3, 1, 2 and k = 1, first 3, 2 remain, then they are renumbered to 2, 1.
void Problem::ForgetInRanking(int k) {
  // The ranking holds alternatives by number: the deleted one leaves it, and
  // the later ones move down with their alternatives.
  for (int e = ranking.entryCount - 1; e >= 0; --e)
    if (ranking.alternativeIndex[e] == k) ranking.DeleteAlt(e);
  for (int e = 0; e < ranking.entryCount; ++e)
    if (ranking.alternativeIndex[e] > k) --ranking.alternativeIndex[e];
}

Outcome Problem::DeleteCriterion(int j) {
  if (criteria.empty()) return Done{};
  if (j < 0 || j >= criterionCount) return Done{};
  std::vector<Criterion> reduced;
  try {
    reduced = std::vector<Criterion>(static_cast<size_t>(criterionCount) - 1);
  } catch (const std::bad_alloc&) {
    return NoMemory(kCannotDeleteCriterion);
  }
  // The target index advances only for criteria that are kept, because the test against j comes
  // first. Nothing in the problem has changed yet if a copy fails.
  for (int from = 0, to = 0; from < criterionCount; ++from)
    if (from != j && !reduced[to++].CopyFrom(criteria[from])) return NoMemory(kCriterionCopyFailed);
  criteria = std::move(reduced);
  for (int i = 0; i < alternativeCount; ++i) alternatives[i].DeleteCriterion(j);
  --criterionCount;
  // The criteria in use stand first: one of them gone leaves one fewer, so that
  // a utility never reads past the evaluations left.
  if (j < criteriaInUse) --criteriaInUse;
  return Done{};
}

// Takes the range of each criterion from all alternatives, whether marked as used or not.
int Problem::FindValueRanges() {
  if (criteria.empty() || alternatives.empty() || alternativeCount <= 0) return 0;
  for (int j = 0; j < criterionCount; ++j) {
    float top = alternatives[0][j];
    float bottom = top;
    for (int i = 1; i < alternativeCount; ++i) {
      const float v = alternatives[i][j];
      if (v > top) top = v;
      if (v < bottom) bottom = v;
    }
    criteria[j].SetMaxVal(top);
    criteria[j].SetMinVal(bottom);
  }
  return 1;
}

int Problem::PlaceAllBreakpoints() {
  if (criterionCount == 0) return 0;
  for (int j = 0; j < criterionCount; ++j) criteria[j].PlaceBreakpoints();
  return 1;
}

// Moves the active criteria to the front and returns their number, so that later loops can run
// over a simple prefix. The evaluations are exchanged along with them.
int Problem::BringCriteriaInUseForward() {
  FindValueRanges();
  int n = 0;
  for (int j = 0; j < criterionCount; ++j) {
    // A criterion with the same value everywhere cannot tell alternatives apart, so it is taken
    // out of use before counting.
    if (criteria[j].Active && criteria[j].MaxValue == criteria[j].MinValue) criteria[j].Active = 0;
    if (criteria[j].Active) ++n;
  }
  if (n == criterionCount) return criterionCount;
  // Each exchange fills one wrong place among the first n. Active flags 1, 0, 0, 1 give n = 2;
  // places 1 and 3 are exchanged and the flags read 1, 1, 0, 0. The loop ends only because
  // ExchangeWith carries the Active flag along.
  for (int a = NotActiveInCore(n); a != -1; a = NotActiveInCore(n)) ExchangePlaces(a, ActiveOutOfCore(n));
  return n;
}

void Problem::ExchangePlaces(int a, int b) {
  if (a < 0 || b < 0 || a >= criterionCount || b >= criterionCount || a == b) return;
  criteria[a].ExchangeWith(criteria[b]);
  for (int i = 0; i < alternativeCount; ++i)
    if (a < static_cast<int>(alternatives[i].Value.size()) && b < static_cast<int>(alternatives[i].Value.size()))
      std::swap(alternatives[i].Value[a], alternatives[i].Value[b]);
}

int Problem::NotActiveInCore(int n) {
  for (int j = 0; j < n && j < criterionCount; ++j)
    if (!criteria[j].Active) return j;
  return -1;
}

// As n is the number of active criteria, an inactive one among the first n means that an active
// one stands here; the 0 at the end is no sign of failure.
int Problem::ActiveOutOfCore(int n) {
  for (int j = n; j < criterionCount; ++j)
    if (criteria[j].Active) return j;
  return 0;
}

int Problem::MarkUsableAlternatives() {
  if (alternatives.empty() || criteria.empty()) return 0;
  int used = 0;
  for (int i = 0; i < alternativeCount; ++i) {
    Alternative& alt = alternatives[i];
    // An alternative with too few or too many evaluations is unusable at once, and ok then keeps
    // the loop from reading them.
    int ok = alt.CritNumber == criterionCount && static_cast<int>(alt.Value.size()) == criterionCount;
    for (int j = 0; ok && j < criterionCount; ++j)
      if (criteria[j].Active && !criteria[j].AllowValue(alt.Value[j])) ok = 0;
    alt.IsUsed = ok;
    used += ok;
  }
  return used;
}

int Problem::DropUnusableEntry() {
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alt = ranking.alternativeIndex[k];
    // Negative entries are the ideal and anti-ideal, which have no stored alternative and are
    // kept.
    if (alt >= alternativeCount || (alt >= 0 && !alternatives[alt].IsUsed)) {
      ranking.DeleteAlt(k);
      return 1;
    }
  }
  return 0;
}

int Problem::CountDiscriminatingCriteria() {
  int count = 0;
  for (int j = 0; j < criteriaInUse && j < criterionCount; ++j) {
    Criterion& c = criteria[j];
    // The last breakpoint is the best end of the scale; a utility of zero there means the
    // criterion adds nothing even at its best.
    if (c.utilities.VarNumber > 0 && c.utilities[c.Breaks - 1] != 0.0f) ++count;
  }
  return count;
}

int Problem::EntryExistsAmong(int k, const std::vector<Alternative>* extremes) const {
  const int alt = ranking.alternativeIndex.Row[k];
  if (alt == kIdealIndex || alt == kAntiIdealIndex) return extremes && extremes->size() == 2 ? 1 : 0;
  return alt >= 0 && alt < alternativeCount ? 1 : 0;
}

// The entries that exist are gathered first, and each criterion is then evaluated for all of them
// in one call, which lets its cache work.
int Problem::ComputeEntryUtilities(std::vector<Alternative>* extremes) {
  // Criterion by criterion over the entries that exist, each entry's sum
  // taken in the order of the criteria as one entry at a time would.
  const int n = ranking.entryCount;
  std::vector<int> entries;
  entries.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    if (EntryExistsAmong(k, extremes)) entries.push_back(k);
  const int count = static_cast<int>(entries.size());
  std::vector<float> sums(static_cast<size_t>(count), 0.0f), x(static_cast<size_t>(count)), ut(x.size());
  for (int i = 0; i < criteriaInUse; ++i) {
    for (int e = 0; e < count; ++e) {
      const int alt = ranking.alternativeIndex[entries[e]];
      // The extremes hold the ideal at 0 and the anti-ideal at 1. EntryExistsAmong has let
      // negative entries through only with both present, so the pointer is not null here.
      Alternative& a = alt < 0 ? (*extremes)[alt == kAntiIdealIndex ? 1 : 0] : alternatives[alt];
      x[e] = a[i];
    }
    criteria[i].UtilitiesAt(x.data(), count, ut.data());
    // Float sums depend on their order; adding criterion by criterion from 0 up gives the same
    // rounding as UtilityOf.
    for (int e = 0; e < count; ++e) sums[e] = sums[e] + ut[e];
  }
  // Entries left out above end with utility 0 instead of keeping an old value.
  for (int k = 0; k < n; ++k) ranking.utility[k] = 0.0f;
  for (int e = 0; e < count; ++e) ranking.utility[entries[e]] = sums[e];
  return 1;
}

// The index A is not checked: it must be below alternativeCount, and the alternative needs an
// evaluation for each criterion in use.
float Problem::UtilityOf(int A) {
  float sum = 0.0f;
  for (int i = 0; i < criteriaInUse; ++i) sum = static_cast<float>(sum + criteria[i].UtilityAt(alternatives[A][i]));
  return sum;
}

std::string CleaningNotice(const RankingCleaning& cleaning) {
  return cleaning.removed > 0 ? FormatMessage(kUnusedEntriesNotice, cleaning.removed) : std::string();
}

RankingCleaning Problem::CleanRanking() {
  FindValueRanges();
  // The marks must be fresh before the count below, which reads IsUsed.
  MarkUsableAlternatives();
  RankingCleaning cleaning;
  for (int k = 0; k < ranking.entryCount; ++k) {
    const int alt = ranking.alternativeIndex[k];
    if (alt >= alternativeCount || (alt >= 0 && !alternatives[alt].IsUsed)) ++cleaning.removed;
  }
  if (cleaning.removed > 0) DropUnusableEntries();
  // At least two entries must remain, since one alone gives nothing to compare.
  cleaning.usable = ranking.entryCount > 1;
  return cleaning;
}

int Problem::CleanRanking(const std::function<void(const std::string&)>& tell) {
  const RankingCleaning cleaning = CleanRanking();
  if (cleaning.removed > 0 && tell) tell(CleaningNotice(cleaning));
  return cleaning.usable ? 1 : 0;
}

void Problem::DropUnusableEntries() {
  // What DropUnusableEntry does entry by entry, in one pass: the entries kept
  // stay in their classes and the classes stay apart (one left empty joins
  // nothing), the first entry kept keeps its flag.
  ReferenceRanking& r = ranking;
  const int n = r.entryCount;
  int kept = 0, klass = 0, keptClass = -1, flag = 0, previousFlag = 0;
  for (int k = 0; k < n; ++k) {
    const int ownFlag = r.classFlag[k];
    // Classes are numbered by changes of the original flags, dropped entries included. With flags
    // 0, 0, 1, 0 and the third entry dropped, the kept ones have class numbers 0, 0, 2 and get
    // flags 0, 0, 1; copying the flags would have merged them into one class.
    if (k > 0 && ownFlag != previousFlag) ++klass;
    // The original flag is remembered here because the write below may already have replaced the
    // one in the previous place.
    previousFlag = ownFlag;
    const int alt = r.alternativeIndex[k];
    if (alt >= alternativeCount || (alt >= 0 && !alternatives[alt].IsUsed)) continue;
    if (kept == 0)
      flag = ownFlag;
    else if (klass != keptClass)
      flag = 1 - flag;
    keptClass = klass;
    r.utility[kept] = r.utility[k];
    r.alternativeIndex[kept] = alt;
    r.intensity[kept] = r.intensity[k];
    r.classFlag[kept] = flag;
    ++kept;
  }
  if (kept == 0) {
    r.utility.Kill();
    r.classFlag.Kill();
    r.alternativeIndex.Kill();
    r.intensity.Kill();
    r.entryCount = 0;
    return;
  }
  // The four arrays run in parallel and must keep the length given by entryCount.
  r.utility.Resize(kept);
  r.classFlag.Resize(kept);
  r.alternativeIndex.Resize(kept);
  r.intensity.Resize(kept);
  r.entryCount = kept;
}

// Takes the contents by swapping, without copying, and leaves other with the emptied arrays. The
// ranking is not taken over and stays empty here. As Destroy comes first, other must be a
// different problem.
void Problem::AdoptContents(Problem& other) {
  Destroy();
  alternatives.swap(other.alternatives);
  criteria.swap(other.criteria);
  std::swap(spareSlots, other.spareSlots);
  std::swap(criterionCount, other.criterionCount);
  std::swap(alternativeCount, other.alternativeCount);
  std::swap(nameEncoding, other.nameEncoding);
}
