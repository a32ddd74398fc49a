#include "model/problem.h"

float MAIN::EntryValue(int cr, int al) { return AltOfEntry(KOROrd.RealIndex[al])[cr]; }

int MAIN::CalcUtilitys() {
  for (int k = 0; k < KOROrd.AltNumber; ++k) {
    float sum = 0.0f;
    for (int i = 0; i < UCrNumber; ++i) sum = static_cast<float>(sum + Crit[i].GetUT(EntryValue(i, k)));
    KOROrd.UTY[k] = sum;
  }
  return 1;
}

float MAIN::UTForAlt(int A) {
  float sum = 0.0f;
  for (int i = 0; i < UCrNumber; ++i) sum = static_cast<float>(sum + Crit[i].GetUT(Alt[A][i]));
  return sum;
}
