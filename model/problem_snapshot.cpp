#include "model/problem_snapshot.h"

#include "model/problem.h"

namespace {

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
  if (array.VarNumber != static_cast<int>(values.size()) && !array.Produce(static_cast<int>(values.size()))) return;
  std::copy(values.begin(), values.end(), array.Row);
}

}  // namespace

ProblemSnapshot ProblemSnapshot::Of(const MAIN& problem) {
  ProblemSnapshot s;
  for (const CRIT& c : problem.Crit) {
    s.criteria_.push_back({c.Active, CopyOf(c.Alfa), CopyOf(c.UTValue), c.CritName, c.CritUnit, c.Breaks, c.CrKind,
                           c.MaxValue, c.MinValue, c.MaxUseVal, c.MinUseVal, c.MaxInUse, c.MinInUse, c.DigNumber,
                           c.Defined, c.FunctionFits});
  }
  for (const ALT& a : problem.Alt) s.alternatives_.push_back({a.Name, a.CritNumber, a.Value, a.IsUsed});
  const KOROrder& r = problem.KOROrd;
  s.ranking_ = {CopyOf(r.UTY), CopyOf(r.ClassPref), CopyOf(r.RealIndex), CopyOf(r.SCALE), r.AltNumber, r.ScaleOn};
  s.blank_ = problem.Blank;
  s.crNumber_ = problem.CrNumber;
  s.alNumber_ = problem.AlNumber;
  s.altInUse_ = problem.AltInUse;
  s.uCrNumber_ = problem.UCrNumber;
  s.funcOK_ = problem.FuncOK;
  return s;
}

void ProblemSnapshot::RestoreInto(MAIN& problem) const {
  problem.Crit.resize(criteria_.size());
  for (size_t j = 0; j < criteria_.size(); ++j) {
    const Criterion& from = criteria_[j];
    CRIT& c = problem.Crit[j];
    c.Active = from.Active;
    Refill(c.Alfa, from.Alfa);
    Refill(c.UTValue, from.UTValue);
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
    c.DigNumber = from.DigNumber;
    c.Defined = from.Defined;
    c.FunctionFits = from.FunctionFits;
  }
  problem.Alt.resize(alternatives_.size());
  for (size_t i = 0; i < alternatives_.size(); ++i) {
    const Alternative& from = alternatives_[i];
    ALT& a = problem.Alt[i];
    a.Name = from.Name;
    a.CritNumber = from.CritNumber;
    a.Value = from.Value;
    a.IsUsed = from.IsUsed;
  }
  KOROrder& r = problem.KOROrd;
  Refill(r.UTY, ranking_.UTY);
  Refill(r.ClassPref, ranking_.ClassPref);
  Refill(r.RealIndex, ranking_.RealIndex);
  Refill(r.SCALE, ranking_.SCALE);
  r.AltNumber = ranking_.AltNumber;
  r.ScaleOn = ranking_.ScaleOn;
  problem.Blank = blank_;
  problem.CrNumber = crNumber_;
  problem.AlNumber = alNumber_;
  problem.AltInUse = altInUse_;
  problem.UCrNumber = uCrNumber_;
  problem.FuncOK = funcOK_;
}

FunctionSnapshot FunctionSnapshot::Of(const MAIN& problem) {
  FunctionSnapshot s;
  for (const CRIT& c : problem.Crit) s.utilities_.push_back(CopyOf(c.UTValue));
  return s;
}

void FunctionSnapshot::RestoreInto(MAIN& problem) const {
  for (size_t j = 0; j < utilities_.size() && j < problem.Crit.size(); ++j) Refill(problem.Crit[j].UTValue, utilities_[j]);
}
