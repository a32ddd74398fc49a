#pragma once
// The ranking editor's working copy: the unranked alternatives in the order of
// the left list, and the ranking with its alternating class flags. Together the
// two lists always hold every alternative in use exactly once.
#include "model/array.h"

class RankingDraft {
 public:
  CheckedArray<int> unranked;   // problem indices of the unranked alternatives, in the left list's order
  CheckedArray<int> ranked;     // problem index of the alternative at each position
  CheckedArray<int> classFlag;  // class flag of each position
  int unrankedCount = 0;
  int rankedCount = 0;
  int capacity = 0;

  int Reserve(int n);
  int SetUnranked(int i, int alt);
  // Moves unranked entry `in` into the ranking at (or after) position `at`; the new position.
  int Insert(int in, int at, int prefBefore, int prefAfter, int after);
  int InsertBlank(int at, int after);
  void PutRankedAt(int in, int pos);
  void SetClassAt(int in, int pos, int prefBefore, int prefAfter);
  void RemoveUnranked(int in);
  void AppendAlternative(int pos);
  void RemoveRanked(int pos);
  void ReverseFrom(int pos);

  // 1 when positions a and a + 1 are in one class.
  int SameClass(int a) const { return classFlag.elements[a] == classFlag.elements[a + 1]; }

 private:
  void MoveUpFrom(int pos);
};
