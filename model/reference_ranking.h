#pragma once
// The decision maker's reference ranking: entries grouped into classes of
// indifference, told apart by a flag that alternates from class to class.
#include <string>
#include <vector>

#include "model/array.h"

// Pseudo-numbers of the two extreme alternatives while a solve runs.
inline constexpr int kIdealIndex = -1;
inline constexpr int kAntiIdealIndex = -2;

// Two global utilities this close count as equal wherever a tie decides
// something: Kendall's coefficient, the disagreements with the reference
// ranking, the ranks of the final ranking. The engines' solutions of one LP
// differ in the last float digits, and so do a desktop edit's sums; without
// the tolerance one engine's tie would be the other's inversion.
inline constexpr double kUtilityTieTolerance = 1e-6;
inline bool UtilitiesTie(double a, double b) { return (a > b ? a - b : b - a) <= kUtilityTieTolerance; }
// Whether utility a lies above b by more than the tie tolerance: a greater
// utility that does not tie. Neither of two equal infinities lies beyond the other.
inline bool UtilityBeyond(double a, double b) { return a - b > kUtilityTieTolerance; }

// How the pairs of entries in classes compare by their utilities: each pair
// of one class ties or not, each pair of two classes ties, is ordered as its
// classes (the better class's utility beyond the other's), inverted, or
// neither (equal infinities). A NaN compares with nothing: its pairs count in
// withNaN alone. Counted by sorting, in O(n log n).
struct UtilityPairCounts {
  long long sameClass = 0;         // pairs of one class, NaN aside
  long long sameClassTied = 0;
  long long otherClass = 0;        // pairs of two classes, NaN aside
  long long otherClassTied = 0;
  long long ordered = 0;
  long long inverted = 0;
  long long withNaN = 0;           // pairs with a NaN utility
};
// klass[k] is entry k's class, a smaller number for a better class.
UtilityPairCounts CountUtilityPairs(const float* utility, const int* klass, int n);

class ReferenceRanking {
 public:
  Arr1D<float> utility;       // per entry, the global utility under the current model
  Arr1D<int> classFlag;   // per entry, the class flag 0 or 1
  Arr1D<int> alternativeIndex;   // per entry, the alternative's position in the problem
  Arr1D<float> intensity;     // per entry, the preference intensity
  int entryCount = 0;
  int intensitiesOn = 0;

  ReferenceRanking() = default;
  ~ReferenceRanking() { Destroy(); }
  ReferenceRanking(const ReferenceRanking&) = delete;
  ReferenceRanking& operator=(const ReferenceRanking&) = delete;

  int Allocate(int count);
  void Destroy();
  float& operator[](int k) { return utility[k]; }

  float Pref(int a, int b);
  int IsPreferredToNext(int k) { return Pref(k, k + 1) == 1.0f ? 1 : 0; }
  float Rij(int a, int b);
  float Kendall();
  int ClassCount();
  int LacksAlternative(int alt);
  int DeleteAlt(int k);
  int AppendExtremes(int ideal, int anti);
  void DeleteExtremes();
  float MaxThreshold();
  void UtilityRange(float& Min, float& Max);

  // Gives every entry the intensity of its class, values holding one per
  // class from the best; 0, with nothing changed, when the count is not the
  // number of classes.
  int SetClassIntensities(const std::vector<float>& values);

  // Swaps the whole ranking with another (used to restore or replace it at once).
  void Swap(ReferenceRanking& other) noexcept;
};

// What is wrong with values as the preference intensities of the classes of a
// ranking of the given number of classes, from the best, the way the
// intensity scale lets them be placed: one value per class, each within (0, 1]
// and strictly below the one before. Empty when nothing is.
std::string IntensityListFault(const std::vector<float>& values, int classes);
