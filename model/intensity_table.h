#pragma once
// The scratch table of the preference intensity scale: one utility per ranking
// position, equal within a class and strictly decreasing from class to class.
#include "model/array.h"
#include "port/fault.h"

// What the user is told when the table cannot be made.
inline constexpr const char* kCannotProduceTable = "Unable to produce data!";

class Rank {
 public:
  CheckedArray<float> UT;        // utility of each position, in [0, 1]
  CheckedArray<int> Class;       // class flag of each position
  CheckedArray<int> alternativeIndex;   // problem index of the alternative at each position
  int Count = 0;

  Rank() = default;
  ~Rank() { Kill(); }
  Rank(const Rank&) = delete;
  Rank& operator=(const Rank&) = delete;

  // A table of n positions; a fault NoMemory leaves it empty.
  Outcome Produce(int n);
  void Kill();
  void SetBlind();
  void SetUTForPos(int pos, float u);
  // 1 when u keeps pos's class strictly between its neighbouring classes;
  // otherwise 0 with the nearest allowed value, or the current one, in out.
  int SetAllowedV(int pos, float u, float& out);

 private:
  int ClassCount() const;
};

// Rounds to the nearest whole number; an exact half goes down.
int FloatToInt(double x);
// The scroll bar runs from 0 (utility 1) at the top to 100 (utility 0) at the bottom.
float PosToUT(int p);
int UTToPos(float u);
