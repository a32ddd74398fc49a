#pragma once
// Criteria with their piecewise-linear marginal utility, and alternatives.
#include <cstdio>
#include <string>
#include <vector>

#include "model/array.h"

// Names and units are kept to these lengths in bytes by the editor and the files.
inline constexpr int kMaxNameLength = 39;
inline constexpr int kMaxUnitLength = 9;
inline constexpr int kMaxBreaks = 9;

// What a copy of a criterion and of an alternative says when its memory could not be had.
inline constexpr const char* kCriterionCopyFailed = "696";
inline constexpr const char* kAlternativeCopyFailed = "Err 674";

// 1 when x lies between a and b, both ends included, in either order.
int IsBetween(float x, float a, float b);

class Criterion {
 public:
  int Active = 1;
  CheckedArray<float> breakpoints;     // breakpoints: element 0 is the worst value of the scale
  CheckedArray<float> utilities;  // marginal utility at each breakpoint
  std::string name;  // empty when the criterion has no name
  std::string unit;  // empty when there is no unit
  int Breaks = 2;
  int direction = 1;  // 1 gain, 0 cost
  float MaxValue = 0;
  float MinValue = 0;
  float MaxUseVal = 0;
  float MinUseVal = 0;
  int MaxInUse = 0;
  int MinInUse = 0;
  int decimals = 2;
  int Defined = 0;
  int FunctionFits = 1;

  Criterion() = default;
  Criterion(Criterion&&) noexcept = default;
  Criterion(const Criterion&) = delete;
  // The copy leaves decimals, Defined and FunctionFits of the target alone.
  Criterion& operator=(const Criterion& other);
  // The same copy, false when the memory for the function could not be had
  // (the target then keeps what was copied before).
  bool CopyFrom(const Criterion& other);

  int Define(const std::string& newName);
  int Define(const std::string& newName, const std::string& newUnit);
  int SetUnit(const std::string& newUnit);
  void SetBreaks(int n) {
    if (n > 1) Breaks = n;
  }
  void SetDirection(int kind) { direction = kind; }  // 1 gain, 0 cost
  void SetMinVal(float v) { MinValue = v; }
  void SetMaxVal(float v) { MaxValue = v; }
  int SetMinInUse(float v);
  int SetMaxInUse(float v);
  void UseAll() { MinInUse = MaxInUse = 0; }

  float ScaleTop() const { return MaxInUse ? MaxUseVal : MaxValue; }
  float ScaleBottom() const { return MinInUse ? MinUseVal : MinValue; }

  int PlaceBreakpoints();
  int LeftBreakpointOf(float x);
  float UtilityAt(float x);
  // The share of the left end of segment i in the value x: 1 at breakpoints[i], 0 at breakpoints[i + 1].
  float LeftShare(int i, float x);
  // UtilityAt of n evaluations at once, bit for bit. The breakpoint interval and
  // the interpolation weight of each evaluation are kept while the
  // breakpoints and the evaluations stay, and the utilities while the
  // function stays too: the workspace recomputes them for every probe.
  void UtilitiesAt(const float* x, int n, float* out);
  int AllowValue(float v) const;
  void Destroy();

  // Exchanges everything but the decimals and the two bookkeeping flags.
  void ExchangeWith(Criterion& other);

 private:
  // What UtilitiesAt computed last, and from what.
  struct UtilityCache {
    std::vector<float> breakpoints;     // the breakpoints
    std::vector<float> x;        // the evaluations
    std::vector<int> interval;   // per evaluation, its left breakpoint
    std::vector<float> weight;   // per evaluation, q of the interpolation
    std::vector<float> utility;  // the function, while values holds its utilities
    std::vector<float> values;
  };
  UtilityCache cache_;
};

class Alternative {
 public:
  std::string Name;
  int CritNumber = 0;
  std::vector<float> Value;
  int IsUsed = 1;

  Alternative() = default;
  Alternative(Alternative&&) noexcept = default;
  Alternative(const Alternative&) = delete;
  Alternative& operator=(const Alternative& other);
  Alternative& operator=(Alternative&&) noexcept = default;
  // The same copy, false when the memory for the evaluations could not be had.
  bool CopyFrom(const Alternative& other);

  int SetName(const std::string& name);
  int Produce(const std::string& name, int n);
  int ProduceUnnamed(int n);
  float& operator[](int j) {
    if (j >= 0 && j < CritNumber && j < static_cast<int>(Value.size())) return Value[static_cast<size_t>(j)];
    return OutOfRange();
  }
  int AddCrits(int n);
  int DeleteCriterion(int j);
  int Active() const { return IsUsed; }
  void Destroy();

 private:
  // Reports the index error and gives a stand-in element.
  float& OutOfRange();

  float Dummy = 0;
};
