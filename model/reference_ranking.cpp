#include "model/reference_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

// All four arrays are obtained before the first Swap, so a failed Produce returns 0 with the old
// ranking intact. No element is filled here, and intensitiesOn stays as it was.
int ReferenceRanking::Allocate(int count) {
  Arr1D<float> uty, scale;
  Arr1D<int> flags, index;
  if (!uty.Produce(count) || !flags.Produce(count) || !index.Produce(count) || !scale.Produce(count)) return 0;
  utility.Swap(uty);
  classFlag.Swap(flags);
  alternativeIndex.Swap(index);
  intensity.Swap(scale);
  entryCount = count;
  return 1;
}

void ReferenceRanking::Destroy() {
  utility.Kill();
  classFlag.Kill();
  alternativeIndex.Kill();
  intensity.Kill();
  entryCount = 0;
  intensitiesOn = 0;
}

// Gives 1 when entry a stands in an earlier class than b, 0 when in a later one and 0.5 within a
// class. The walk visits the flags between them because the ends alone do not tell: with flags 0 1
// 0, entries 0 and 2 match yet lie two classes apart.
float ReferenceRanking::Pref(int a, int b) {
  if (a == b) return 0.0f;
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  const int first = classFlag[lo];
  for (int k = lo + 1; k <= hi; ++k)
    if (classFlag[k] != first) return a < b ? 1.0f : 0.0f;
  return 0.5f;
}

float ReferenceRanking::Rij(int a, int b) {
  // An entry against itself gives 0, as in Pref, so the diagonal adds nothing to a sum of
  // differences.
  if (a == b) return 0.0f;
  if (UtilitiesTie(utility[a], utility[b])) return 0.5f;
  return utility[a] > utility[b] ? 1.0f : 0.0f;
}

namespace {

// Pairs among n sorted utilities that tie: the partners of each that tie
// with it follow it in one run, and the run's end never moves back.
long long SortedTiedPairs(const float* v, size_t n) {
  long long tied = 0;
  size_t end = 0;
  for (size_t p = 0; p < n; ++p) {
    end = std::max(end, p);
    while (end + 1 < n && UtilitiesTie(v[p], v[end + 1])) ++end;
    tied += static_cast<long long>(end - p);
  }
  return tied;
}

// The pairs of a better run (better) and a worse one (worse), both sorted,
// whose worse utility lies beyond the better one's. The utilities a worse
// one lies beyond are a prefix of the better run that only grows.
long long InvertedAcross(const float* better, size_t nb, const float* worse, size_t nw) {
  long long inverted = 0;
  size_t below = 0;
  for (size_t q = 0; q < nw; ++q) {
    while (below < nb && UtilityBeyond(worse[q], better[below])) ++below;
    inverted += static_cast<long long>(below);
  }
  return inverted;
}

// Pairs among counts[c] equal infinities per class c that lie in two classes.
long long AcrossClasses(const std::vector<long long>& counts) {
  long long all = 0, within = 0;
  for (long long c : counts) {
    all += c;
    within += c * (c - 1) / 2;
  }
  return all * (all - 1) / 2 - within;
}

}  // namespace

UtilityPairCounts CountUtilityPairs(const float* utility, const int* klass, int n) {
  UtilityPairCounts counts;
  // The workspace counts the pairs at every probe of a search: the buffers stay.
  thread_local std::vector<float> values, merged;
  thread_local std::vector<size_t> runs, next, start;
  int lowest = 0, highest = -1;
  long long m = 0;
  for (int k = 0; k < n; ++k) {
    if (std::isnan(utility[k])) continue;
    if (m == 0 || klass[k] < lowest) lowest = klass[k];
    if (m == 0 || klass[k] > highest) highest = klass[k];
    ++m;
  }
  const long long nan = n - m;
  counts.withNaN = nan * (nan - 1) / 2 + nan * m;
  // By class (a counting sort: the classes are numbers in a range no wider
  // than the entries), and within a class by utility.
  const size_t classes = m > 0 ? static_cast<size_t>(highest - lowest) + 1 : 0;
  start.assign(classes + 1, 0);
  for (int k = 0; k < n; ++k)
    if (!std::isnan(utility[k])) ++start[static_cast<size_t>(klass[k] - lowest) + 1];
  for (size_t c = 0; c < classes; ++c) start[c + 1] += start[c];
  values.resize(static_cast<size_t>(m));
  next.assign(start.begin(), start.end());
  for (int k = 0; k < n; ++k)
    if (!std::isnan(utility[k])) values[next[static_cast<size_t>(klass[k] - lowest)]++] = utility[k];
  runs.clear();
  for (size_t c = 0; c < classes; ++c) {
    if (start[c] == start[c + 1]) continue;
    runs.push_back(start[c]);
    std::sort(values.begin() + static_cast<std::ptrdiff_t>(start[c]), values.begin() + static_cast<std::ptrdiff_t>(start[c + 1]));
    const long long size = static_cast<long long>(start[c + 1] - start[c]);
    counts.sameClass += size * (size - 1) / 2;
    counts.sameClassTied += SortedTiedPairs(values.data() + start[c], start[c + 1] - start[c]);
  }
  runs.push_back(values.size());
  counts.otherClass = m * (m - 1) / 2 - counts.sameClass;
  // Merge sort over whole classes: runs of better classes meet runs of worse
  // ones, so that every pair of two classes is counted once, when they merge.
  merged.resize(values.size());
  while (runs.size() > 2) {
    next.clear();
    for (size_t r = 0; r + 1 < runs.size(); r += 2) {
      next.push_back(runs[r]);
      if (r + 2 >= runs.size()) {
        std::copy(values.begin() + static_cast<std::ptrdiff_t>(runs[r]), values.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                  merged.begin() + static_cast<std::ptrdiff_t>(runs[r]));
        continue;
      }
      const size_t a = runs[r], b = runs[r + 1], c = runs[r + 2];
      counts.inverted += InvertedAcross(values.data() + a, b - a, values.data() + b, c - b);
      std::merge(values.begin() + static_cast<std::ptrdiff_t>(a), values.begin() + static_cast<std::ptrdiff_t>(b),
                 values.begin() + static_cast<std::ptrdiff_t>(b), values.begin() + static_cast<std::ptrdiff_t>(c),
                 merged.begin() + static_cast<std::ptrdiff_t>(a));
    }
    next.push_back(values.size());
    values.swap(merged);
    runs.swap(next);
  }
  counts.otherClassTied = SortedTiedPairs(values.data(), values.size()) - counts.sameClassTied;
  // A pair of two classes not tied nor inverted is ordered, unless its
  // utilities are one infinity twice: neither lies beyond the other then.
  long long incomparable = 0;
  if (!values.empty() && (std::isinf(values.front()) || std::isinf(values.back()))) {
    std::vector<long long> positive(classes, 0), negative(classes, 0);
    for (int k = 0; k < n; ++k)
      if (std::isinf(utility[k])) ++(utility[k] > 0 ? positive : negative)[static_cast<size_t>(klass[k] - lowest)];
    incomparable = AcrossClasses(positive) + AcrossClasses(negative);
  }
  counts.ordered = counts.otherClass - counts.otherClassTied - counts.inverted - incomparable;
  return counts;
}

float ReferenceRanking::Kendall() {
  const int n = entryCount;
  // With fewer than two entries there is no pair to disagree on.
  if (n < 2) return 1.0f;
  // Arrays shorter than the count are reported as the indexed access reports them.
  if (utility.VarNumber < n || classFlag.VarNumber < n) {
    (void)utility[n - 1];
    (void)classFlag[n - 1];
    return 0.0f;
  }
  // Every term |Rij - Pref(i, j)| is 0, 1/2 or 1; the sum is counted in
  // halves, over each pair once in both orders. A pair of one class adds 2
  // unless its utilities tie; a pair of two classes adds 0 when ordered as
  // its classes, 4 when inverted and 2 otherwise (tied, or equal
  // infinities); a pair with a NaN adds 2. Entries share a class when no flag
  // changes between them.
  const int* flag = classFlag.Row;
  std::vector<int> cls(static_cast<size_t>(n));
  cls[0] = 0;
  for (int k = 1; k < n; ++k) cls[k] = cls[k - 1] + (flag[k] != flag[k - 1] ? 1 : 0);
  const UtilityPairCounts c = CountUtilityPairs(utility.Row, cls.data(), n);
  const long long halves =
      2 * (c.sameClass - c.sameClassTied) + 2 * c.otherClass + 2 * c.inverted - 2 * c.ordered + 2 * c.withNaN;
  // Twice the sum of the terms is the count of halves; the float sum the
  // coefficient was defined by holds it exactly for every ranking of fewer
  // than 2,896 entries.
  const float twice = static_cast<float>(halves);
  const long pairs = static_cast<long>(n) * (n - 1);
  return static_cast<float>(1.0L - static_cast<long double>(twice) / pairs);
}

int ReferenceRanking::ClassCount() {
  if (entryCount == 0) return 0;
  int classes = 1;
  for (int k = 0; k + 1 < entryCount; ++k)
    if (classFlag[k] != classFlag[k + 1]) ++classes;
  return classes;
}

int ReferenceRanking::LacksAlternative(int alt) {
  for (int k = 0; k < entryCount; ++k)
    if (alternativeIndex[k] == alt) return 0;
  return 1;
}

int ReferenceRanking::DeleteAlt(int k) {
  // Going down to no entries kills the arrays but, unlike Destroy, leaves intensitiesOn as it is.
  if (entryCount <= 1) {
    utility.Kill();
    classFlag.Kill();
    alternativeIndex.Kill();
    intensity.Kill();
    entryCount = 0;
    return 1;
  }
  if (k < 0 || k >= entryCount) return 1;
  utility.EjectElNr(k);
  alternativeIndex.EjectElNr(k);
  intensity.EjectElNr(k);
  const bool inner = k > 0 && k < entryCount - 1;
  // Worked out before classFlag loses the element, as it needs both neighbours. Taking the middle
  // out of flags 0 1 0 leaves 0 0, which would merge two classes; flipping from k on gives 0 1.
  const bool alone = inner && classFlag[k] != classFlag[k - 1] && classFlag[k] != classFlag[k + 1];
  classFlag.EjectElNr(k);
  if (alone)
    for (int i = k; i < classFlag.VarNumber; ++i) classFlag[i] = 1 - classFlag[i];
  --entryCount;
  return 1;
}

int ReferenceRanking::AppendExtremes(int ideal, int anti) {
  const int d = ideal + anti;
  // The larger arrays are filled aside and swapped in, so a failed allocation returns 0 with
  // nothing changed. Flags 0 0 1 with both extremes end as 1 0 0 1 0: each extreme forms a class
  // of its own.
  if (d > 0) {
    const int n = entryCount + d;
    Arr1D<float> uty, scale;
    Arr1D<int> flags, index;
    if (!uty.Produce(n) || !flags.Produce(n) || !index.Produce(n) || !scale.Produce(n)) return 0;
    for (int k = 0; k < entryCount; ++k) {
      uty.Row[k] = utility.Row[k];
      flags.Row[k] = classFlag.Row[k];
      index.Row[k] = alternativeIndex.Row[k];
      scale.Row[k] = intensity.Row[k];
    }
    utility.Swap(uty);
    classFlag.Swap(flags);
    alternativeIndex.Swap(index);
    intensity.Swap(scale);
    entryCount = n;
  }
  if (ideal == 1) {
    const int f = classFlag[0];
    // Runs downwards so that each element is moved on before it is overwritten. When both extremes
    // are added, the old entries land on 1 to n - 2 and the last slot is left for the anti-ideal.
    for (int k = entryCount - 1; k > 0; --k) {
      utility[k] = utility[k - 1];
      classFlag[k] = classFlag[k - 1];
      alternativeIndex[k] = alternativeIndex[k - 1];
      intensity[k] = intensity[k - 1];
    }
    classFlag[0] = 1 - f;
    alternativeIndex[0] = kIdealIndex;
    intensity[0] = 1.0f;
  }
  if (anti == 1) {
    const int last = entryCount - 1;
    classFlag[last] = last > 0 ? 1 - classFlag[last - 1] : 0;
    alternativeIndex[last] = kAntiIdealIndex;
    utility[last] = 0.0f;
    intensity[last] = 0.0f;
  }
  return 1;
}

void ReferenceRanking::DeleteExtremes() {
  if (entryCount == 0) return;
  // The extremes are recognised by their pseudo-index, at the ends only. d counts the slots to cut
  // from the tail; the ideal costs one there too, because the shift below closes its gap at the
  // front.
  int d = alternativeIndex[entryCount - 1] == kAntiIdealIndex ? 1 : 0;
  if (alternativeIndex[0] == kIdealIndex) {
    for (int k = 0; k + 1 < entryCount; ++k) {
      utility[k] = utility[k + 1];
      classFlag[k] = classFlag[k + 1];
      alternativeIndex[k] = alternativeIndex[k + 1];
      intensity[k] = intensity[k + 1];
    }
    ++d;
  }
  if (d == 0) return;
  const int n = entryCount - d;
  if (n <= 0) {
    // Destroy resets intensitiesOn, so the setting is carried across the call.
    const int scaleOn = intensitiesOn;
    Destroy();
    intensitiesOn = scaleOn;
    return;
  }
  utility.Resize(n);
  classFlag.Resize(n);
  alternativeIndex.Resize(n);
  intensity.Resize(n);
  entryCount = n;
}

// Finds the smallest non-zero gap between neighbouring entries: utilities 0.9, 0.7, 0.7, 0.2 have
// gaps of about 0.2, 0 and 0.5, so the result is about 0.2. Without a non-zero gap below 2 it
// stays 2.
float ReferenceRanking::MaxThreshold() {
  float best = 2.0f;
  const float* u = utility.Row;
  for (int k = 0; k + 1 < entryCount; ++k) {
    const float gap = std::fabs(u[k] - u[k + 1]);
    if (gap < best && gap != 0.0f) best = gap;
  }
  return best;
}

void ReferenceRanking::UtilityRange(float& Min, float& Max) {
  // An empty ranking leaves Min and Max as the caller set them.
  if (entryCount == 0) return;
  const float* u = utility.Row;
  Min = Max = u[0];
  for (int k = 1; k < entryCount; ++k) {
    if (u[k] < Min) Min = u[k];
    if (u[k] > Max) Max = u[k];
  }
}

// A field added to the class needs its own line here, or a swap would leave two rankings mixed.
void ReferenceRanking::Swap(ReferenceRanking& other) noexcept {
  utility.Swap(other.utility);
  classFlag.Swap(other.classFlag);
  alternativeIndex.Swap(other.alternativeIndex);
  intensity.Swap(other.intensity);
  std::swap(entryCount, other.entryCount);
  std::swap(intensitiesOn, other.intensitiesOn);
}

int ReferenceRanking::SetClassIntensities(const std::vector<float>& values) {
  // c below advances at the same flag changes that ClassCount counts, so this check keeps it
  // within values. Flags 0 0 1 with values 0.8 and 0.3 give intensities 0.8, 0.8, 0.3.
  if (static_cast<int>(values.size()) != ClassCount()) return 0;
  int c = 0;
  for (int k = 0; k < entryCount; ++k) {
    if (k > 0 && classFlag[k] != classFlag[k - 1]) ++c;
    intensity[k] = values[static_cast<size_t>(c)];
  }
  return 1;
}

// Returns at the first fault found. The count is checked before the values, so a class number in a
// later text refers to an existing class.
std::string IntensityListFault(const std::vector<float>& values, int classes) {
  const int n = static_cast<int>(values.size());
  if (n != classes)
    return std::to_string(n) + (n == 1 ? " value" : " values") + " for " + std::to_string(classes) +
           (classes == 1 ? " class" : " classes") + " of the ranking";
  char text[96];
  for (int c = 0; c < n; ++c) {
    const float v = values[static_cast<size_t>(c)];
    // Written as a negated range so that a NaN, which fails both comparisons, is reported too.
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
