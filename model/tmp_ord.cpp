/*
 * Moves alternatives between the unranked list and the ranking while keeping the class flags
 * consistent. SetMaxSize comes first, then SetAltIndx for each entry. Insert takes an entry from
 * the unranked list into the ranking; AppendAlternative followed by DelRank takes it back.
 */
#include "model/tmp_ord.h"

int RankingDraft::SetMaxSize(int n) {
  // MaxSize stays 0 until all three arrays exist, so after a failure SetAltIndx refuses every
  // index.
  MaxSize = 0;
  const int ok = RIndexIn.Produce(n) && RIndexOut.Produce(n) && Class.Produce(n);
  SizeIn = n;
  SizeOut = 0;
  if (!ok) {
    SizeIn = 0;
    return 0;
  }
  MaxSize = n;
  return 1;
}

int RankingDraft::SetAltIndx(int i, int alt) {
  if (i < 0 || i >= MaxSize) return 0;
  RIndexIn[i] = alt;
  return 1;
}

int RankingDraft::Insert(int in, int at, int prefBefore, int prefAfter, int after) {
  if (in < 0 || in >= SizeIn) return -1;
  const int pos = InsertBlank(at < 0 ? 0 : at, after);
  // The index must be copied before SetClassToPos runs, which ends by deleting entry in from the
  // unranked list.
  SetRIndexToPos(in, pos);
  SetClassToPos(in, pos, prefBefore, prefAfter);
  return pos;
}

int RankingDraft::InsertBlank(int at, int after) {
  if (SizeOut == 0) {
    SizeOut = 1;
    return 0;
  }
  // Every alternative is in one of the two lists, so a free slot exists while one is unranked.
  if (SizeOut >= MaxSize) return SizeOut - 1;
  const int pos = after ? at + 1 : at;
  for (int k = SizeOut; k > pos; --k) {
    RIndexOut[k] = RIndexOut[k - 1];
    Class[k] = Class[k - 1];
  }
  ++SizeOut;
  return pos;
}

void RankingDraft::SetRIndexToPos(int in, int pos) {
  if (in >= 0 && in < SizeIn && pos >= 0 && pos < SizeOut) RIndexOut[pos] = RIndexIn[in];
}

void RankingDraft::SetClassToPos(int in, int pos, int prefBefore, int prefAfter) {
  if (SizeOut == 1) {
    Class[0] = 0;
  } else {
    // At position 0 the flag copied by the shift is already the successor's.
    if (pos > 0) Class[pos] = prefBefore ? 1 - Class[pos - 1] : Class[pos - 1];
    if (pos + 1 < SizeOut) {
      // Flips the tail only when its first flag contradicts prefAfter. Flags 0 0 1 with an insert
      // at 1, level with its predecessor but above its successor, become 0 0 0 1 and then 0 0 1 0.
      const bool same = Class[pos + 1] == Class[pos];
      if (prefAfter ? same : !same) ReverseFrom(pos + 1);
    }
  }
  DelAlt(in);
}

void RankingDraft::DelAlt(int in) {
  if (in < 0 || in >= SizeIn) return;
  for (int k = in; k + 1 < SizeIn; ++k) RIndexIn[k] = RIndexIn[k + 1];
  --SizeIn;
}

void RankingDraft::AppendAlternative(int pos) {
  // Copies without removing: DelRank has to come afterwards, as it overwrites the position read
  // here.
  if (pos < 0 || pos >= SizeOut || SizeIn >= MaxSize) return;
  RIndexIn[SizeIn] = RIndexOut[pos];
  ++SizeIn;
}

void RankingDraft::DelRank(int pos) {
  if (pos < 0 || pos >= SizeOut) return;
  const bool middle = pos > 0 && pos + 1 < SizeOut;
  // A class of its own in the middle: flipping what follows keeps its two neighbours apart.
  const bool alone = middle && Class[pos] != Class[pos - 1] && Class[pos] != Class[pos + 1];
  MoveUpFrom(pos);
  if (alone) ReverseFrom(pos);
}

// Flipping a whole tail preserves the relations inside it and changes just the one between pos - 1
// and pos.
void RankingDraft::ReverseFrom(int pos) {
  for (int k = pos < 0 ? 0 : pos; k < SizeOut; ++k) Class[k] = 1 - Class[k];
}

void RankingDraft::MoveUpFrom(int pos) {
  for (int k = pos; k + 1 < SizeOut; ++k) {
    RIndexOut[k] = RIndexOut[k + 1];
    Class[k] = Class[k + 1];
  }
  --SizeOut;
}
