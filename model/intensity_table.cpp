/*
 * Holds the utilities of ranked positions in three parallel arrays of Count elements and keeps the
 * classes in order. Produce must succeed first; the class flags are then filled in from outside
 * before SetBlind spreads the utilities. For a later move, SetAllowedV tests or corrects a value
 * and SetUTForPos writes it to the whole class.
 */
#include "model/intensity_table.h"

#include <cmath>


namespace {
// The default utilities spread the classes over this part of the scale, from the top value down.
constexpr float kBlindTop = 0.9f;
constexpr float kBlindSpan = 0.8f;
// How far inside the neighbouring class a corrected move stops.
constexpr double kAllowedGap = 0.01;
constexpr int kScaleSteps = 100;
}  // namespace

Outcome Rank::Produce(int n) {
  Kill();
  if (!UT.Produce(n) || !Class.Produce(n) || !alternativeIndex.Produce(n)) {
    Kill();
    Fault fault;
    fault.kind = FaultKind::NoMemory;
    fault.message = fault.text = kCannotProduceTable;
    return fault;
  }
  Count = n;
  return Done{};
}

void Rank::Kill() {
  UT.Kill();
  Class.Kill();
  alternativeIndex.Kill();
  Count = 0;
}

int Rank::ClassCount() const {
  int classes = 1;
  // Only neighbours are compared, so a flag may come back further down: 0, 1, 0 makes three
  // classes.
  for (int k = 1; k < Count; ++k)
    if (Class.elements[k] != Class.elements[k - 1]) ++classes;
  return classes;
}

void Rank::SetBlind() {
  if (Count == 0) return;
  // With three classes the step is about 0.267, giving 0.9, 0.633 and 0.367; the lowest class
  // stays above 0.1.
  const float step = kBlindSpan / ClassCount();
  UT[0] = kBlindTop;
  for (int k = 1; k < Count; ++k) UT[k] = Class[k] == Class[k - 1] ? UT[k - 1] : UT[k - 1] - step;
}

void Rank::SetUTForPos(int pos, float u) {
  if (pos < 0 || pos >= Count) return;
  const int flag = Class[pos];
  for (int k = pos; k >= 0 && Class[k] == flag; --k) UT[k] = u;
  for (int k = pos + 1; k < Count && Class[k] == flag; ++k) UT[k] = u;
}

int Rank::SetAllowedV(int pos, float u, float& out) {
  if (pos < 0 || pos >= Count) return 0;
  const int flag = Class[pos];
  float upper = 1.0f, lower = 0.0f;
  for (int k = pos - 1; k >= 0; --k)
    if (Class[k] != flag) {
      upper = UT[k];
      break;
    }
  for (int k = pos + 1; k < Count; ++k)
    if (Class[k] != flag) {
      lower = UT[k];
      break;
    }
  if (lower < u && u < upper) return 1;
  // Between classes at 0.4 and 0.6, a wish of 0.7 becomes 0.59. Where the classes lie closer than
  // the gap, this overshoots the other one, and the next line falls back on the current utility.
  out = static_cast<float>(u <= lower ? lower + kAllowedGap : upper - kAllowedGap);
  if (!(lower < out && out < upper)) out = UT[pos];
  return 0;
}

int FloatToInt(double x) {
  const double whole = std::floor(x);
  return static_cast<int>(x - whole > 0.5 ? whole + 1 : whole);
}

float PosToUT(int p) { return static_cast<float>(kScaleSteps - p) / kScaleSteps; }

int UTToPos(float u) { return FloatToInt(kScaleSteps - static_cast<double>(kScaleSteps) * u); }
