#include "model/criterion.h"

#include <algorithm>
#include <cstring>

int IsBetween(float x, float a, float b) { return ((a <= x && x <= b) || (b <= x && x <= a)) ? 1 : 0; }

CRIT& CRIT::operator=(const CRIT& other) {
  if (this == &other) return *this;
  Breaks = other.Breaks;
  CrKind = other.CrKind;
  MaxValue = other.MaxValue;
  MaxUseVal = other.MaxUseVal;
  MaxInUse = other.MaxInUse;
  MinValue = other.MinValue;
  MinUseVal = other.MinUseVal;
  MinInUse = other.MinInUse;
  Active = other.Active;
  int ok = 1;
  if (other.UTValue.VarNumber > 0) {
    ok = UTValue.Produce(Breaks);
    for (int i = 0; ok && i < Breaks && i < other.UTValue.VarNumber; ++i) UTValue.Row[i] = other.UTValue.Row[i];
    if (ok && other.Alfa.VarNumber > 0) {
      ok = Alfa.Produce(Breaks);
      for (int i = 0; ok && i < Breaks && i < other.Alfa.VarNumber; ++i) Alfa.Row[i] = other.Alfa.Row[i];
    }
  }
  if (!ok) {
    ErroR("696");
    return *this;
  }
  if (!other.CritName.empty()) CritName = other.CritName;
  if (!other.CritUnit.empty()) CritUnit = other.CritUnit;
  return *this;
}

int CRIT::DefCrit(const std::string& name) {
  CritName = name;
  return 1;
}

int CRIT::DefCrit(const std::string& name, const std::string& unit) {
  if (!DefCrit(name)) return 0;
  return DefUnit(unit);
}

int CRIT::DefUnit(const std::string& unit) {
  CritUnit = unit;
  return 1;
}

int CRIT::SetMinInUse(float v) {
  MinUseVal = v;
  MinInUse = 1;
  return 1;
}

int CRIT::SetMaxInUse(float v) {
  MaxUseVal = v;
  MaxInUse = 1;
  return 1;
}

int CRIT::ProduceAlfa() {
  Alfa.Kill();
  UTValue.Kill();
  if (!Alfa.Produce(Breaks)) return 0;
  const float top = ScaleTop();
  const float bottom = ScaleBottom();
  const bool gain = CrKind == 1;
  Alfa.Row[0] = gain ? bottom : top;
  Alfa.Row[Breaks - 1] = gain ? top : bottom;
  if (Breaks > 2) {
    // Inner breakpoints accumulate from their left neighbour, each sum stored as a float.
    const float step = static_cast<float>((static_cast<long double>(top) - bottom) / (Breaks - 1));
    for (int i = 1; i <= Breaks - 2; ++i)
      Alfa.Row[i] = gain ? static_cast<float>(Alfa.Row[i - 1] + step) : static_cast<float>(Alfa.Row[i - 1] - step);
  }
  return UTValue.Produce(Breaks);
}

int CRIT::GetLeftBreak(float x) {
  if (Alfa.VarNumber < Breaks) {
    // The indexed access reports what is missing.
    for (int i = 0; i <= Breaks - 2; ++i)
      if (IsBetween(x, Alfa[i], Alfa[i + 1])) return i;
    return 0;
  }
  const float* a = Alfa.Row;
  for (int i = 0; i <= Breaks - 2; ++i)
    if (IsBetween(x, a[i], a[i + 1])) return i;
  return 0;
}

namespace {

// The weight q of x in interval i: 1 at its left breakpoint, 0 at its right one.
// An interval of no width (a range to use whose ends meet) has no inside: its
// values take the utility of its left end, and nothing is divided by zero.
float WeightIn(const float* alfa, int i, float x) {
  const long double right = alfa[i + 1];
  if (right == alfa[i]) return 1.0f;
  return static_cast<float>((right - x) / (right - alfa[i]));
}

float Interpolated(const float* ut, int i, float q) {
  const long double low = ut[i];
  return static_cast<float>((ut[i + 1] - low) * (1.0L - q) + low);
}

// Bit for bit, so that -0 and NaN count as what they are.
bool SameBits(const std::vector<float>& kept, const float* now, int n) {
  return static_cast<int>(kept.size()) == n && (n == 0 || std::memcmp(kept.data(), now, sizeof(float) * n) == 0);
}

}  // namespace

float CRIT::LeftShare(int i, float x) {
  // Read through the bounds-tested accessor: i may lie beyond the breakpoints.
  const float ends[2] = {Alfa[i], Alfa[i + 1]};
  return WeightIn(ends, 0, x);
}

float CRIT::GetUT(float x) {
  const int i = GetLeftBreak(x);
  if (Alfa.VarNumber < i + 2 || UTValue.VarNumber < i + 2) {
    const float q = LeftShare(i, x);
    const long double low = UTValue[i];
    return static_cast<float>((UTValue[i + 1] - low) * (1.0L - q) + low);
  }
  return Interpolated(UTValue.Row, i, WeightIn(Alfa.Row, i, x));
}

void CRIT::GetUTs(const float* x, int n, float* out) {
  if (Breaks < 2 || Alfa.VarNumber < Breaks || UTValue.VarNumber < Breaks) {
    for (int k = 0; k < n; ++k) out[k] = GetUT(x[k]);
    return;
  }
  UtilityCache& c = cache_;
  if (!SameBits(c.alfa, Alfa.Row, Breaks) || !SameBits(c.x, x, n)) {
    c.alfa.assign(Alfa.Row, Alfa.Row + Breaks);
    c.x.assign(x, x + n);
    c.interval.resize(static_cast<size_t>(n));
    c.weight.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      c.interval[k] = GetLeftBreak(x[k]);
      c.weight[k] = WeightIn(Alfa.Row, c.interval[k], x[k]);
    }
    c.utility.clear();
  }
  if (!SameBits(c.utility, UTValue.Row, Breaks)) {
    c.utility.assign(UTValue.Row, UTValue.Row + Breaks);
    c.values.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) c.values[k] = Interpolated(UTValue.Row, c.interval[k], c.weight[k]);
  }
  std::copy(c.values.begin(), c.values.end(), out);
}

int CRIT::AllowValue(float v) const {
  if (MaxInUse == 1 && MaxUseVal < v) return 0;
  if (MinInUse == 1 && MinUseVal > v) return 0;
  return 1;
}

void CRIT::Destroy() {
  Alfa.Kill();
  UTValue.Kill();
  CritName.clear();
  CritUnit.clear();
  MaxValue = MinValue = 0;
  Breaks = 2;
  MaxInUse = MinInUse = 0;
}

void CRIT::ExchangeWith(CRIT& other) {
  std::swap(CritName, other.CritName);
  std::swap(CritUnit, other.CritUnit);
  std::swap(CrKind, other.CrKind);
  std::swap(Breaks, other.Breaks);
  std::swap(MaxValue, other.MaxValue);
  std::swap(MinValue, other.MinValue);
  std::swap(MaxUseVal, other.MaxUseVal);
  std::swap(MinUseVal, other.MinUseVal);
  std::swap(MaxInUse, other.MaxInUse);
  std::swap(MinInUse, other.MinInUse);
  std::swap(Active, other.Active);
  Alfa.Swap(other.Alfa);
  UTValue.Swap(other.UTValue);
}

ALT& ALT::operator=(const ALT& other) {
  if (this == &other) return *this;
  if (!other.Name.empty()) SetName(other.Name);
  CritNumber = other.CritNumber;
  if (!other.Value.empty()) {
    try {
      Value.assign(other.Value.begin(), other.Value.end());
    } catch (const std::bad_alloc&) {
      ErroR("Err 674");
    }
  }
  IsUsed = other.IsUsed;
  return *this;
}

int ALT::SetName(const std::string& name) {
  Name = name;
  return 1;
}

int ALT::Produce(const std::string& name, int n) {
  if (!SetName(name)) return 0;
  if (n < 0) return 0;
  Value.assign(static_cast<size_t>(n), 0.0f);
  CritNumber = n;
  return 1;
}

int ALT::ProduceAnym(int n) {
  if (n == 0) return 1;
  if (n < 0) return 0;
  Value.assign(static_cast<size_t>(n), 0.0f);
  CritNumber = n;
  return 1;
}

float& ALT::OutOfRange() {
  ErroR("123");
  if (!Value.empty()) return Value[0];
  Dummy = 0;
  return Dummy;
}

int ALT::AddCrits(int n) {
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

int ALT::DelCritNr(int j) {
  if (j < 0 || j >= CritNumber || Value.empty()) return 1;
  Value.erase(Value.begin() + j);
  --CritNumber;
  return 1;
}

void ALT::Destroy() {
  Value.clear();
  Name.clear();
  CritNumber = 0;
  IsUsed = 0;
}
