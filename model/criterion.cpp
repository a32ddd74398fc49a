/*
 * Evaluates piecewise linear utility functions of criteria and keeps the values of alternatives,
 * one per criterion. A criterion's breakpoints run from the left end of its scale to the right,
 * with a utility stored for each. A lookup finds the interval around a value, weighs the value
 * between the interval's ends and interpolates the two utilities. The bulk lookup keeps its
 * intermediate results and redoes just the part whose input changed. Most operations report
 * through a result of 1 or 0, or true or false.
 */
#include "model/criterion.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/index_fault.h"

// The ends may come in either order, as breakpoints fall from left to right when direction is not
// 1. Both ends count as inside, and NaN never does.
int IsBetween(float x, float a, float b) { return ((a <= x && x <= b) || (b <= x && x <= a)) ? 1 : 0; }

// Drops the result of CopyFrom; call that directly where a failed allocation matters.
Criterion& Criterion::operator=(const Criterion& other) {
  CopyFrom(other);
  return *this;
}

// An empty name, unit or array in the source leaves the one here as it was, and breakpoints are
// copied only along with utilities. On false the plain fields have already been taken over.
bool Criterion::CopyFrom(const Criterion& other) {
  if (this == &other) return true;
  Breaks = other.Breaks;
  direction = other.direction;
  MaxValue = other.MaxValue;
  MaxUseVal = other.MaxUseVal;
  MaxInUse = other.MaxInUse;
  MinValue = other.MinValue;
  MinUseVal = other.MinUseVal;
  MinInUse = other.MinInUse;
  Active = other.Active;
  int ok = 1;
  if (other.utilities.count > 0) {
    ok = utilities.Produce(Breaks);
    for (int i = 0; ok && i < Breaks && i < other.utilities.count; ++i) utilities.elements[i] = other.utilities.elements[i];
    if (ok && other.breakpoints.count > 0) {
      ok = breakpoints.Produce(Breaks);
      for (int i = 0; ok && i < Breaks && i < other.breakpoints.count; ++i) breakpoints.elements[i] = other.breakpoints.elements[i];
    }
  }
  if (!ok) return false;
  if (!other.name.empty()) name = other.name;
  if (!other.unit.empty()) unit = other.unit;
  return true;
}

int Criterion::Define(const std::string& newName) {
  name = newName;
  return 1;
}

int Criterion::Define(const std::string& newName, const std::string& newUnit) {
  if (!Define(newName)) return 0;
  return SetUnit(newUnit);
}

int Criterion::SetUnit(const std::string& newUnit) {
  unit = newUnit;
  return 1;
}

int Criterion::SetMinInUse(float v) {
  MinUseVal = v;
  MinInUse = 1;
  return 1;
}

int Criterion::SetMaxInUse(float v) {
  MaxUseVal = v;
  MaxInUse = 1;
  return 1;
}

// Spreads Breaks points evenly over the scale and sets their utilities to zero. With a scale from
// 0 to 10 and 5 points the step is 2.5: 0, 2.5, 5, 7.5, 10 when direction is 1, and the reverse
// otherwise. Breaks must be at least 1, since both ends are written without a test.
int Criterion::PlaceBreakpoints() {
  breakpoints.Kill();
  utilities.Kill();
  if (!breakpoints.Produce(Breaks)) return 0;
  const float top = ScaleTop();
  const float bottom = ScaleBottom();
  const bool gain = direction == 1;
  breakpoints.elements[0] = gain ? bottom : top;
  // The right end is set directly, so rounding in the accumulated inner points cannot shift it.
  breakpoints.elements[Breaks - 1] = gain ? top : bottom;
  if (Breaks > 2) {
    // Inner breakpoints accumulate from their left neighbour, each sum stored as a float.
    const float step = static_cast<float>((static_cast<long double>(top) - bottom) / (Breaks - 1));
    for (int i = 1; i <= Breaks - 2; ++i)
      breakpoints.elements[i] = gain ? static_cast<float>(breakpoints.elements[i - 1] + step) : static_cast<float>(breakpoints.elements[i - 1] - step);
  }
  return utilities.Produce(Breaks);
}

int Criterion::LeftBreakpointOf(float x) {
  if (breakpoints.count < Breaks) {
    // The indexed access reports what is missing.
    for (int i = 0; i <= Breaks - 2; ++i)
      if (IsBetween(x, breakpoints[i], breakpoints[i + 1])) return i;
    return 0;
  }
  const float* a = breakpoints.elements;
  for (int i = 0; i <= Breaks - 2; ++i)
    if (IsBetween(x, a[i], a[i + 1])) return i;
  return 0;
}

namespace {

// The weight q of x in interval i: 1 at its left breakpoint, 0 at its right one.
// An interval of no width (a range to use whose ends meet) has no inside: its
// values take the utility of its left end, and nothing is divided by zero.
float WeightIn(const float* breakpoints, int i, float x) {
  const long double right = breakpoints[i + 1];
  if (right == breakpoints[i]) return 1.0f;
  return static_cast<float>((right - x) / (right - breakpoints[i]));
}

// Utilities 0.2 and 0.6 with q at 0.25 give 0.4 * 0.75 + 0.2 = 0.5.
float Interpolated(const float* ut, int i, float q) {
  const long double low = ut[i];
  return static_cast<float>((ut[i + 1] - low) * (1.0L - q) + low);
}

// Bit for bit, so that -0 and NaN count as what they are.
bool SameBits(const std::vector<float>& kept, const float* now, int n) {
  // The test for zero keeps memcmp from being handed the null pointer an empty vector may have.
  return static_cast<int>(kept.size()) == n && (n == 0 || std::memcmp(kept.data(), now, sizeof(float) * n) == 0);
}

}  // namespace

float Criterion::LeftShare(int i, float x) {
  // Read through the bounds-tested accessor: i may lie beyond the breakpoints.
  const float ends[2] = {breakpoints[i], breakpoints[i + 1]};
  return WeightIn(ends, 0, x);
}

// Interval i needs entries i and i + 1. When an array is too short for that, the indexed access is
// used, which reports the fault and gives a substitute.
float Criterion::UtilityAt(float x) {
  const int i = LeftBreakpointOf(x);
  if (breakpoints.count < i + 2 || utilities.count < i + 2) {
    const float q = LeftShare(i, x);
    const long double low = utilities[i];
    return static_cast<float>((utilities[i + 1] - low) * (1.0L - q) + low);
  }
  return Interpolated(utilities.elements, i, WeightIn(breakpoints.elements, i, x));
}

// Works in two stages: intervals and weights depend on the breakpoints and x, the results on the
// utilities as well. While a user drags a utility, only the second stage is redone. The x values
// are copied, so the caller may reuse its buffer; out must have room for n.
void Criterion::UtilitiesAt(const float* x, int n, float* out) {
  if (Breaks < 2 || breakpoints.count < Breaks || utilities.count < Breaks) {
    for (int k = 0; k < n; ++k) out[k] = UtilityAt(x[k]);
    return;
  }
  UtilityCache& c = cache_;
  if (!SameBits(c.breakpoints, breakpoints.elements, Breaks) || !SameBits(c.x, x, n)) {
    c.breakpoints.assign(breakpoints.elements, breakpoints.elements + Breaks);
    c.x.assign(x, x + n);
    c.interval.resize(static_cast<size_t>(n));
    c.weight.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      c.interval[k] = LeftBreakpointOf(x[k]);
      c.weight[k] = WeightIn(breakpoints.elements, c.interval[k], x[k]);
    }
    // Forces the second stage: an empty vector cannot match, because Breaks is at least 2 here.
    c.utility.clear();
  }
  if (!SameBits(c.utility, utilities.elements, Breaks)) {
    c.utility.assign(utilities.elements, utilities.elements + Breaks);
    c.values.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) c.values[k] = Interpolated(utilities.elements, c.interval[k], c.weight[k]);
  }
  std::copy(c.values.begin(), c.values.end(), out);
}

// A limit counts only when its flag is 1, and the limit itself is allowed.
int Criterion::AllowValue(float v) const {
  if (MaxInUse == 1 && MaxUseVal < v) return 0;
  if (MinInUse == 1 && MinUseVal > v) return 0;
  return 1;
}

// The limits to use keep their old numbers, which AllowValue ignores once the flags are 0.
void Criterion::Destroy() {
  breakpoints.Kill();
  utilities.Kill();
  name.clear();
  unit.clear();
  MaxValue = MinValue = 0;
  Breaks = 2;
  MaxInUse = MinInUse = 0;
}

// The arrays trade storage, so nothing is allocated and nothing can fail. The caches stay behind;
// UtilitiesAt compares contents and refills them.
void Criterion::ExchangeWith(Criterion& other) {
  std::swap(name, other.name);
  std::swap(unit, other.unit);
  std::swap(direction, other.direction);
  std::swap(Breaks, other.Breaks);
  std::swap(MaxValue, other.MaxValue);
  std::swap(MinValue, other.MinValue);
  std::swap(MaxUseVal, other.MaxUseVal);
  std::swap(MinUseVal, other.MinUseVal);
  std::swap(MaxInUse, other.MaxInUse);
  std::swap(MinInUse, other.MinInUse);
  std::swap(Active, other.Active);
  breakpoints.Swap(other.breakpoints);
  utilities.Swap(other.utilities);
}

Alternative& Alternative::operator=(const Alternative& other) {
  CopyFrom(other);
  return *this;
}

// Running out of memory becomes false instead of an exception. An empty name or value list in the
// source leaves the one here alone.
bool Alternative::CopyFrom(const Alternative& other) {
  if (this == &other) return true;
  if (!other.Name.empty()) SetName(other.Name);
  CritNumber = other.CritNumber;
  bool ok = true;
  if (!other.Value.empty()) {
    try {
      Value.assign(other.Value.begin(), other.Value.end());
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  IsUsed = other.IsUsed;
  return ok;
}

int Alternative::SetName(const std::string& name) {
  Name = name;
  return 1;
}

int Alternative::Produce(const std::string& name, int n) {
  if (!SetName(name)) return 0;
  if (n < 0) return 0;
  Value.assign(static_cast<size_t>(n), 0.0f);
  CritNumber = n;
  return 1;
}

// Zero leaves existing values in place, whereas Produce with zero empties them.
int Alternative::ProduceUnnamed(int n) {
  if (n == 0) return 1;
  if (n < 0) return 0;
  Value.assign(static_cast<size_t>(n), 0.0f);
  CritNumber = n;
  return 1;
}

// Gives the caller a valid reference even so: the first value, or Dummy, reset so that an earlier
// write to it is not read back.
float& Alternative::OutOfRange() {
  ReportIndexFault(kEvaluationIndexFault);
  if (!Value.empty()) return Value[0];
  Dummy = 0;
  return Dummy;
}

// Old values stay and new ones are 0: 3 values and 2 more make 5. If count and storage disagree,
// nothing changes, yet the result is 1.
int Alternative::AddCrits(int n) {
  if (n < 0) return 0;
  const bool hasBlock = !Value.empty();
  if (CritNumber > 0 && hasBlock) {
    Value.resize(static_cast<size_t>(CritNumber + n), 0.0f);
    CritNumber += n;
  } else if (CritNumber == 0 && !hasBlock) {
    Value.assign(static_cast<size_t>(n), 0.0f);
    CritNumber = n;
  }
  return 1;
}

// Later values move down by one, so their indices change. An index out of range counts as done.
int Alternative::DeleteCriterion(int j) {
  if (j < 0 || j >= CritNumber || Value.empty()) return 1;
  Value.erase(Value.begin() + j);
  --CritNumber;
  return 1;
}

void Alternative::Destroy() {
  Value.clear();
  Name.clear();
  CritNumber = 0;
  IsUsed = 0;
}
