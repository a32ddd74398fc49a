#include "model/reference_ranking.h"

#include <cmath>
#include <cstdio>
#include <vector>

int KOROrder::IniAtOnce(int count) {
  Arr1D<float> uty, scale;
  Arr1D<int> flags, index;
  if (!uty.Produce(count) || !flags.Produce(count) || !index.Produce(count) || !scale.Produce(count)) return 0;
  UTY.Swap(uty);
  ClassPref.Swap(flags);
  RealIndex.Swap(index);
  SCALE.Swap(scale);
  AltNumber = count;
  return 1;
}

void KOROrder::Destroy() {
  UTY.Kill();
  ClassPref.Kill();
  RealIndex.Kill();
  SCALE.Kill();
  AltNumber = 0;
  ScaleOn = 0;
}

float KOROrder::Pref(int a, int b) {
  if (a == b) return 0.0f;
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  const int first = ClassPref[lo];
  for (int k = lo + 1; k <= hi; ++k)
    if (ClassPref[k] != first) return a < b ? 1.0f : 0.0f;
  return 0.5f;
}

float KOROrder::Rij(int a, int b) {
  if (a == b) return 0.0f;
  if (UTY[a] == UTY[b]) return 0.5f;
  return UTY[a] > UTY[b] ? 1.0f : 0.0f;
}

float KOROrder::GiveKendall() {
  const int n = AltNumber;
  // With fewer than two entries there is no pair to disagree on.
  if (n < 2) return 1.0f;
  // Arrays shorter than the count are reported as the indexed access reports them.
  if (UTY.VarNumber < n || ClassPref.VarNumber < n) {
    (void)UTY[n - 1];
    (void)ClassPref[n - 1];
    return 0.0f;
  }
  // Every term |Rij - Pref(i, j)| is 0, 1/2 or 1: the sum is counted in halves,
  // over each pair once in both orders. Entries share a class when no flag
  // changes between them.
  const float* u = UTY.Row;
  const int* flag = ClassPref.Row;
  std::vector<int> cls(static_cast<size_t>(n));
  cls[0] = 0;
  for (int k = 1; k < n; ++k) cls[k] = cls[k - 1] + (flag[k] != flag[k - 1] ? 1 : 0);
  long long halves = 0;
  for (int i = 0; i < n; ++i) {
    const float ui = u[i];
    const int ci = cls[i];
    int rowHalves = 0;
    for (int j = i + 1; j < n; ++j) {
      const int same = ci == cls[j];
      const int eq = ui == u[j];
      // Rij and Rji in halves: 1 for equal utilities, 2 for the greater one.
      const int rij = eq + 2 * (ui > u[j]);
      const int rji = eq + 2 * (u[j] > ui);
      // Pref in halves: 1 within a class, else 2 for the earlier entry.
      const int dij = rij - (2 - same);
      const int dji = rji - same;
      rowHalves += (dij < 0 ? -dij : dij) + (dji < 0 ? -dji : dji);
    }
    halves += rowHalves;
  }
  // Twice the sum of the terms is the count of halves; the float sum the
  // coefficient was defined by holds it exactly for every ranking of fewer
  // than 2,896 entries.
  const float twice = static_cast<float>(halves);
  const long pairs = static_cast<long>(n) * (n - 1);
  return static_cast<float>(1.0L - static_cast<long double>(twice) / pairs);
}

int KOROrder::NumberOfDiffClasses() {
  if (AltNumber == 0) return 0;
  int classes = 1;
  for (int k = 0; k + 1 < AltNumber; ++k)
    if (ClassPref[k] != ClassPref[k + 1]) ++classes;
  return classes;
}

int KOROrder::NoSuchRealIndex(int alt) {
  for (int k = 0; k < AltNumber; ++k)
    if (RealIndex[k] == alt) return 0;
  return 1;
}

int KOROrder::DeleteAlt(int k) {
  if (AltNumber <= 1) {
    UTY.Kill();
    ClassPref.Kill();
    RealIndex.Kill();
    SCALE.Kill();
    AltNumber = 0;
    return 1;
  }
  if (k < 0 || k >= AltNumber) return 1;
  UTY.EjectElNr(k);
  RealIndex.EjectElNr(k);
  SCALE.EjectElNr(k);
  const bool inner = k > 0 && k < AltNumber - 1;
  const bool alone = inner && ClassPref[k] != ClassPref[k - 1] && ClassPref[k] != ClassPref[k + 1];
  ClassPref.EjectElNr(k);
  if (alone)
    for (int i = k; i < ClassPref.VarNumber; ++i) ClassPref[i] = 1 - ClassPref[i];
  --AltNumber;
  return 1;
}

int KOROrder::AppendIDEAL(int ideal, int anti) {
  const int d = ideal + anti;
  if (d > 0) {
    const int n = AltNumber + d;
    Arr1D<float> uty, scale;
    Arr1D<int> flags, index;
    if (!uty.Produce(n) || !flags.Produce(n) || !index.Produce(n) || !scale.Produce(n)) return 0;
    for (int k = 0; k < AltNumber; ++k) {
      uty.Row[k] = UTY.Row[k];
      flags.Row[k] = ClassPref.Row[k];
      index.Row[k] = RealIndex.Row[k];
      scale.Row[k] = SCALE.Row[k];
    }
    UTY.Swap(uty);
    ClassPref.Swap(flags);
    RealIndex.Swap(index);
    SCALE.Swap(scale);
    AltNumber = n;
  }
  if (ideal == 1) {
    const int f = ClassPref[0];
    for (int k = AltNumber - 1; k > 0; --k) {
      UTY[k] = UTY[k - 1];
      ClassPref[k] = ClassPref[k - 1];
      RealIndex[k] = RealIndex[k - 1];
      SCALE[k] = SCALE[k - 1];
    }
    ClassPref[0] = 1 - f;
    RealIndex[0] = kIdealIndex;
    SCALE[0] = 1.0f;
  }
  if (anti == 1) {
    const int last = AltNumber - 1;
    ClassPref[last] = last > 0 ? 1 - ClassPref[last - 1] : 0;
    RealIndex[last] = kAntiIdealIndex;
    UTY[last] = 0.0f;
    SCALE[last] = 0.0f;
  }
  return 1;
}

void KOROrder::DeleteIDEAL() {
  if (AltNumber == 0) return;
  int d = RealIndex[AltNumber - 1] == kAntiIdealIndex ? 1 : 0;
  if (RealIndex[0] == kIdealIndex) {
    for (int k = 0; k + 1 < AltNumber; ++k) {
      UTY[k] = UTY[k + 1];
      ClassPref[k] = ClassPref[k + 1];
      RealIndex[k] = RealIndex[k + 1];
      SCALE[k] = SCALE[k + 1];
    }
    ++d;
  }
  if (d == 0) return;
  const int n = AltNumber - d;
  if (n <= 0) {
    const int scaleOn = ScaleOn;
    Destroy();
    ScaleOn = scaleOn;
    return;
  }
  UTY.Resize(n);
  ClassPref.Resize(n);
  RealIndex.Resize(n);
  SCALE.Resize(n);
  AltNumber = n;
}

float KOROrder::GetMaxTreshold() {
  float best = 2.0f;
  const float* u = UTY.Row;
  for (int k = 0; k + 1 < AltNumber; ++k) {
    const float gap = std::fabs(u[k] - u[k + 1]);
    if (gap < best && gap != 0.0f) best = gap;
  }
  return best;
}

void KOROrder::GetMinMaxUT(float& Min, float& Max) {
  if (AltNumber == 0) return;
  const float* u = UTY.Row;
  Min = Max = u[0];
  for (int k = 1; k < AltNumber; ++k) {
    if (u[k] < Min) Min = u[k];
    if (u[k] > Max) Max = u[k];
  }
}

void KOROrder::Swap(KOROrder& other) noexcept {
  UTY.Swap(other.UTY);
  ClassPref.Swap(other.ClassPref);
  RealIndex.Swap(other.RealIndex);
  SCALE.Swap(other.SCALE);
  std::swap(AltNumber, other.AltNumber);
  std::swap(ScaleOn, other.ScaleOn);
}

int KOROrder::SetClassIntensities(const std::vector<float>& values) {
  if (static_cast<int>(values.size()) != NumberOfDiffClasses()) return 0;
  int c = 0;
  for (int k = 0; k < AltNumber; ++k) {
    if (k > 0 && ClassPref[k] != ClassPref[k - 1]) ++c;
    SCALE[k] = values[static_cast<size_t>(c)];
  }
  return 1;
}

std::string IntensityListFault(const std::vector<float>& values, int classes) {
  const int n = static_cast<int>(values.size());
  if (n != classes)
    return std::to_string(n) + (n == 1 ? " value" : " values") + " for " + std::to_string(classes) +
           (classes == 1 ? " class" : " classes") + " of the ranking";
  char text[96];
  for (int c = 0; c < n; ++c) {
    const float v = values[static_cast<size_t>(c)];
    if (!(v > 0.0f && v <= 1.0f)) {
      std::snprintf(text, sizeof text, "%g (class %d) does not lie within (0, 1]", static_cast<double>(v), c + 1);
      return text;
    }
    if (c > 0 && !(v < values[static_cast<size_t>(c - 1)])) {
      std::snprintf(text, sizeof text, "%g (class %d) is not below %g of the class before",
                    static_cast<double>(v), c + 1, static_cast<double>(values[static_cast<size_t>(c - 1)]));
      return text;
    }
  }
  return {};
}
