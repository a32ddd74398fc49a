/*
 * Copies a problem's criteria, alternatives, reference ranking and counters into vectors and plain
 * values, and later writes them back. Taking a copy only reads the problem. Restoring first gives
 * the criteria and alternatives their saved number, then overwrites them slot by slot, with the
 * Arr1D arrays going through Refill. FunctionSnapshot does this for the marginal utilities alone
 * and matches them to criteria by position.
 */
#include "model/problem_snapshot.h"

#include "model/problem.h"

namespace {

// An array without storage becomes an empty vector, which Refill answers with Kill.
template <class T>
std::vector<T> CopyOf(const Arr1D<T>& array) {
  return array.Row ? std::vector<T>(array.Row, array.Row + array.VarNumber) : std::vector<T>();
}

// An array that cannot be had keeps its old elements: the restore then goes on
// with the rest, as every other allocation failure of the program does.
template <class T>
void Refill(Arr1D<T>& array, const std::vector<T>& values) {
  if (values.empty()) {
    array.Kill();
    return;
  }
  // Produce is asked only when the lengths differ: four saved values go straight into an array of
  // four, while an array of three is produced anew first, since the copy below needs room for all
  // of them.
  if (array.VarNumber != static_cast<int>(values.size()) && !array.Produce(static_cast<int>(values.size()))) return;
  std::copy(values.begin(), values.end(), array.Row);
}

}  // namespace

ProblemSnapshot ProblemSnapshot::Of(const Problem& problem) {
  ProblemSnapshot s;
  for (const Criterion& c : problem.criteria) {
    // Filled by position, so this order must follow the fields of CriterionCopy: swapping MaxValue
    // and MinValue, both floats, would still compile.
    s.criteria_.push_back({c.Active, CopyOf(c.breakpoints), CopyOf(c.utilities), c.CritName, c.CritUnit, c.Breaks, c.CrKind,
                           c.MaxValue, c.MinValue, c.MaxUseVal, c.MinUseVal, c.MaxInUse, c.MinInUse, c.decimals,
                           c.Defined, c.FunctionFits});
  }
  for (const Alternative& a : problem.alternatives) s.alternatives_.push_back({a.Name, a.CritNumber, a.Value, a.IsUsed});
  const ReferenceRanking& r = problem.ranking;
  s.ranking_ = {CopyOf(r.utility), CopyOf(r.classFlag), CopyOf(r.alternativeIndex), CopyOf(r.intensity), r.entryCount, r.intensitiesOn};
  s.blank_ = problem.spareSlots;
  s.crNumber_ = problem.criterionCount;
  s.alNumber_ = problem.alternativeCount;
  s.altInUse_ = problem.alternativesInUse;
  s.uCrNumber_ = problem.criteriaInUse;
  s.funcOK_ = problem.modelAccepted;
  s.nameEncoding_ = problem.nameEncoding;
  return s;
}

void ProblemSnapshot::RestoreInto(Problem& problem) const {
  problem.criteria.resize(criteria_.size());
  for (size_t j = 0; j < criteria_.size(); ++j) {
    const CriterionCopy& from = criteria_[j];
    Criterion& c = problem.criteria[j];
    c.Active = from.Active;
    Refill(c.breakpoints, from.breakpoints);
    Refill(c.utilities, from.utilities);
    c.CritName = from.CritName;
    c.CritUnit = from.CritUnit;
    c.Breaks = from.Breaks;
    c.CrKind = from.CrKind;
    c.MaxValue = from.MaxValue;
    c.MinValue = from.MinValue;
    c.MaxUseVal = from.MaxUseVal;
    c.MinUseVal = from.MinUseVal;
    c.MaxInUse = from.MaxInUse;
    c.MinInUse = from.MinInUse;
    c.decimals = from.decimals;
    c.Defined = from.Defined;
    c.FunctionFits = from.FunctionFits;
  }
  problem.alternatives.resize(alternatives_.size());
  for (size_t i = 0; i < alternatives_.size(); ++i) {
    const AlternativeCopy& from = alternatives_[i];
    Alternative& a = problem.alternatives[i];
    a.Name = from.Name;
    a.CritNumber = from.CritNumber;
    a.Value = from.Value;
    a.IsUsed = from.IsUsed;
  }
  ReferenceRanking& r = problem.ranking;
  Refill(r.utility, ranking_.utility);
  Refill(r.classFlag, ranking_.classFlag);
  Refill(r.alternativeIndex, ranking_.alternativeIndex);
  Refill(r.intensity, ranking_.intensity);
  r.entryCount = ranking_.entryCount;
  r.intensitiesOn = ranking_.intensitiesOn;
  // The counters must return together with the vectors, since alternativeCount and spareSlots
  // divide up the restored alternatives.
  problem.spareSlots = blank_;
  problem.criterionCount = crNumber_;
  problem.alternativeCount = alNumber_;
  problem.alternativesInUse = altInUse_;
  problem.criteriaInUse = uCrNumber_;
  problem.modelAccepted = funcOK_;
  problem.nameEncoding = nameEncoding_;
}

FunctionSnapshot FunctionSnapshot::Of(const Problem& problem) {
  FunctionSnapshot s;
  for (const Criterion& c : problem.criteria) s.utilities_.push_back(CopyOf(c.utilities));
  return s;
}

void FunctionSnapshot::RestoreInto(Problem& problem) const {
  // Criteria beyond the saved ones keep their utilities, but deleting or moving a criterion in
  // between would put curves on other criteria.
  for (size_t j = 0; j < utilities_.size() && j < problem.criteria.size(); ++j) Refill(problem.criteria[j].utilities, utilities_[j]);
}
