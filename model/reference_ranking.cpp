#include "model/reference_ranking.h"

#include <cmath>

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
  float S = 0.0f;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) S = static_cast<float>(S + std::fabs(Rij(i, j) - Pref(i, j)));
  const float twice = static_cast<float>(static_cast<float>(S * 0.5f) * 4.0f);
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
  for (int k = 0; k + 1 < AltNumber; ++k) {
    const float gap = std::fabs(UTY[k] - UTY[k + 1]);
    if (gap < best && gap != 0.0f) best = gap;
  }
  return best;
}

void KOROrder::GetMinMaxUT(float& Min, float& Max) {
  if (AltNumber == 0) return;
  Min = Max = UTY[0];
  for (int k = 1; k < AltNumber; ++k) {
    if (UTY[k] < Min) Min = UTY[k];
    if (UTY[k] > Max) Max = UTY[k];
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
