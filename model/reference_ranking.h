#pragma once
// The decision maker's reference ranking: entries grouped into classes of
// indifference, told apart by a flag that alternates from class to class.
#include <string>
#include <vector>

#include "model/array.h"

// Pseudo-numbers of the two extreme alternatives while a solve runs.
inline constexpr int kIdealIndex = -1;
inline constexpr int kAntiIdealIndex = -2;

class KOROrder {
 public:
  Arr1D<float> UTY;       // per entry, the global utility under the current model
  Arr1D<int> ClassPref;   // per entry, the class flag 0 or 1
  Arr1D<int> RealIndex;   // per entry, the alternative's position in the problem
  Arr1D<float> SCALE;     // per entry, the preference intensity
  int AltNumber = 0;
  int ScaleOn = 0;

  KOROrder() = default;
  ~KOROrder() { Destroy(); }
  KOROrder(const KOROrder&) = delete;
  KOROrder& operator=(const KOROrder&) = delete;

  int IniAtOnce(int count);
  void Destroy();
  float& operator[](int k) { return UTY[k]; }

  float Pref(int a, int b);
  int IsPrefferd(int k) { return Pref(k, k + 1) == 1.0f ? 1 : 0; }
  float Rij(int a, int b);
  float GiveKendall();
  int NumberOfDiffClasses();
  int NoSuchRealIndex(int alt);
  int DeleteAlt(int k);
  int AppendIDEAL(int ideal, int anti);
  void DeleteIDEAL();
  float GetMaxTreshold();
  void GetMinMaxUT(float& Min, float& Max);

  // Gives every entry the intensity of its class, values holding one per
  // class from the best; 0, with nothing changed, when the count is not the
  // number of classes.
  int SetClassIntensities(const std::vector<float>& values);

  // Swaps the whole ranking with another (used to restore or replace it at once).
  void Swap(KOROrder& other) noexcept;
};

// What is wrong with values as the preference intensities of the classes of a
// ranking of the given number of classes, from the best, the way the
// intensity scale lets them be placed: one value per class, each within (0, 1]
// and strictly below the one before. Empty when nothing is.
std::string IntensityListFault(const std::vector<float>& values, int classes);
