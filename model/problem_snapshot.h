#pragma once
// A complete copy of what the user edits in a problem: the criteria with their
// marginal utilities, the alternatives, the reference ranking and the model's
// validity. Putting a copy back gives the problem exactly, bit for bit, as it
// was taken, so that an undone edit leaves the same utilities and the same
// Kendall coefficient.
#include <string>
#include <vector>

class MAIN;

class ProblemSnapshot {
 public:
  static ProblemSnapshot Of(const MAIN& problem);
  void RestoreInto(MAIN& problem) const;
  bool operator==(const ProblemSnapshot& other) const = default;

 private:
  struct Criterion {
    int Active = 1;
    std::vector<float> Alfa;
    std::vector<float> UTValue;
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
    int DigNumber = 2;
    int Defined = 0;
    int FunctionFits = 1;
    bool operator==(const Criterion&) const = default;
  };
  struct Alternative {
    std::string Name;
    int CritNumber = 0;
    std::vector<float> Value;
    int IsUsed = 1;
    bool operator==(const Alternative&) const = default;
  };
  struct Ranking {
    std::vector<float> UTY;
    std::vector<int> ClassPref;
    std::vector<int> RealIndex;
    std::vector<float> SCALE;
    int AltNumber = 0;
    int ScaleOn = 0;
    bool operator==(const Ranking&) const = default;
  };

  std::vector<Criterion> criteria_;
  std::vector<Alternative> alternatives_;  // the spare slots included
  Ranking ranking_;
  int blank_ = 0;
  int crNumber_ = 0;
  int alNumber_ = 0;
  int altInUse_ = 0;
  int uCrNumber_ = 0;
  int funcOK_ = 0;
};

// Only the marginal utilities: what the function workspace changes.
class FunctionSnapshot {
 public:
  static FunctionSnapshot Of(const MAIN& problem);
  void RestoreInto(MAIN& problem) const;
  bool operator==(const FunctionSnapshot& other) const = default;

 private:
  std::vector<std::vector<float>> utilities_;
};
