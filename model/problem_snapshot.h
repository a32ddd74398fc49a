#pragma once
// A complete copy of what the user edits in a problem: the criteria with their
// marginal utilities, the alternatives, the reference ranking, the model's
// validity and the encoding its names take in its files. Putting a copy back gives the problem exactly, bit for bit, as it
// was taken, so that an undone edit leaves the same utilities and the same
// Kendall coefficient.
#include <string>
#include <vector>

#include "model/name_text.h"

class Problem;

class ProblemSnapshot {
 public:
  static ProblemSnapshot Of(const Problem& problem);
  void RestoreInto(Problem& problem) const;
  bool operator==(const ProblemSnapshot& other) const = default;

 private:
  struct CriterionCopy {
    int Active = 1;
    std::vector<float> breakpoints;
    std::vector<float> utilities;
    std::string CritName;
    std::string CritUnit;
    int Breaks = 2;
    int CrKind = 1;
    float MaxValue = 0;
    float MinValue = 0;
    float MaxUseVal = 0;
    float MinUseVal = 0;
    int MaxInUse = 0;
    int MinInUse = 0;
    int decimals = 2;
    int Defined = 0;
    int FunctionFits = 1;
    bool operator==(const CriterionCopy&) const = default;
  };
  struct AlternativeCopy {
    std::string Name;
    int CritNumber = 0;
    std::vector<float> Value;
    int IsUsed = 1;
    bool operator==(const AlternativeCopy&) const = default;
  };
  struct Ranking {
    std::vector<float> utility;
    std::vector<int> classFlag;
    std::vector<int> alternativeIndex;
    std::vector<float> intensity;
    int entryCount = 0;
    int intensitiesOn = 0;
    bool operator==(const Ranking&) const = default;
  };

  std::vector<CriterionCopy> criteria_;
  std::vector<AlternativeCopy> alternatives_;  // the spare slots included
  Ranking ranking_;
  int blank_ = 0;
  int crNumber_ = 0;
  int alNumber_ = 0;
  int altInUse_ = 0;
  int uCrNumber_ = 0;
  int funcOK_ = 0;
  NameEncoding nameEncoding_ = NameEncoding::kUtf8;
};

// Only the marginal utilities: what the function workspace changes.
class FunctionSnapshot {
 public:
  static FunctionSnapshot Of(const Problem& problem);
  void RestoreInto(Problem& problem) const;
  bool operator==(const FunctionSnapshot& other) const = default;

 private:
  std::vector<std::vector<float>> utilities_;
};
