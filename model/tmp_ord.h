#pragma once
// The ranking editor's working copy: the unranked alternatives in the order of
// the left list, and the ranking with its alternating class flags. Together the
// two lists always hold every alternative in use exactly once.
#include "model/array.h"

class RankingDraft {
 public:
  Arr1D<int> RIndexIn;   // problem indices of the unranked alternatives
  Arr1D<int> RIndexOut;  // problem index of the alternative at each position
  Arr1D<int> Class;      // class flag of each position
  int SizeIn = 0;
  int SizeOut = 0;
  int MaxSize = 0;

  int SetMaxSize(int n);
  int SetAltIndx(int i, int alt);
  // Moves unranked entry `in` into the ranking at (or after) position `at`; the new position.
  int Insert(int in, int at, int prefBefore, int prefAfter, int after);
  int InsertBlank(int at, int after);
  void SetRIndexToPos(int in, int pos);
  void SetClassToPos(int in, int pos, int prefBefore, int prefAfter);
  void DelAlt(int in);
  void AppendAlternative(int pos);
  void DelRank(int pos);
  void ReverseFrom(int pos);

  // 1 when positions a and a + 1 are in one class.
  int SameClass(int a) const { return Class.Row[a] == Class.Row[a + 1]; }

 private:
  void MoveUpFrom(int pos);
};
