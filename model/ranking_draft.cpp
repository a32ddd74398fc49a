/*
 * Moves alternatives between an unranked list and a ranking in which neighbours with equal flags
 * share a class and the flag flips at each class boundary. Reserve has to succeed and SetUnranked
 * fill the slots before anything is inserted. Insert then opens a position, copies the entry
 * there, settles the flags and drops the entry from the unranked list, in that order.
 */
#include "model/ranking_draft.h"

int RankingDraft::Reserve(int n) {
  // Capacity stays 0 until all three arrays are there, so after a failure SetUnranked refuses
  // every index.
  capacity = 0;
  const int ok = unranked.Produce(n) && ranked.Produce(n) && classFlag.Produce(n);
  unrankedCount = n;
  rankedCount = 0;
  if (!ok) {
    unrankedCount = 0;
    return 0;
  }
  capacity = n;
  return 1;
}

int RankingDraft::SetUnranked(int i, int alt) {
  if (i < 0 || i >= capacity) return 0;
  unranked[i] = alt;
  return 1;
}

int RankingDraft::Insert(int in, int at, int prefBefore, int prefAfter, int after) {
  if (in < 0 || in >= unrankedCount) return -1;
  const int pos = InsertBlank(at < 0 ? 0 : at, after);
  PutRankedAt(in, pos);
  SetClassAt(in, pos, prefBefore, prefAfter);
  return pos;
}

int RankingDraft::InsertBlank(int at, int after) {
  if (rankedCount == 0) {
    rankedCount = 1;
    return 0;
  }
  // Every alternative is in one of the two lists, so a free slot exists while one is unranked.
  if (rankedCount >= capacity) return rankedCount - 1;
  const int pos = after ? at + 1 : at;
  for (int k = rankedCount; k > pos; --k) {
    ranked[k] = ranked[k - 1];
    classFlag[k] = classFlag[k - 1];
  }
  ++rankedCount;
  return pos;
}

void RankingDraft::PutRankedAt(int in, int pos) {
  if (in >= 0 && in < unrankedCount && pos >= 0 && pos < rankedCount) ranked[pos] = unranked[in];
}

void RankingDraft::SetClassAt(int in, int pos, int prefBefore, int prefAfter) {
  if (rankedCount == 1) {
    classFlag[0] = 0;
  } else {
    // At position 0 the flag copied by the shift is already the successor's.
    if (pos > 0) classFlag[pos] = prefBefore ? 1 - classFlag[pos - 1] : classFlag[pos - 1];
    // With flags 0 1 and a new class wanted between them, the steps so far give 0 1 1; flipping
    // from the successor on makes 0 1 0 and keeps the later boundaries.
    if (pos + 1 < rankedCount) {
      const bool same = classFlag[pos + 1] == classFlag[pos];
      if (prefAfter ? same : !same) ReverseFrom(pos + 1);
    }
  }
  RemoveUnranked(in);
}

void RankingDraft::RemoveUnranked(int in) {
  if (in < 0 || in >= unrankedCount) return;
  for (int k = in; k + 1 < unrankedCount; ++k) unranked[k] = unranked[k + 1];
  --unrankedCount;
}

// Leaves the ranking as it is, so it has to run before RemoveRanked overwrites the position.
void RankingDraft::AppendAlternative(int pos) {
  if (pos < 0 || pos >= rankedCount || unrankedCount >= capacity) return;
  unranked[unrankedCount] = ranked[pos];
  ++unrankedCount;
}

void RankingDraft::RemoveRanked(int pos) {
  if (pos < 0 || pos >= rankedCount) return;
  const bool middle = pos > 0 && pos + 1 < rankedCount;
  // A class of its own in the middle: flipping what follows keeps its two neighbours apart.
  const bool alone = middle && classFlag[pos] != classFlag[pos - 1] && classFlag[pos] != classFlag[pos + 1];
  // Flags 0 1 0 without the middle one become 0 0, and the flip makes them 0 1; the test comes
  // before the shift, which overwrites classFlag[pos].
  MoveUpFrom(pos);
  if (alone) ReverseFrom(pos);
}

void RankingDraft::ReverseFrom(int pos) {
  for (int k = pos < 0 ? 0 : pos; k < rankedCount; ++k) classFlag[k] = 1 - classFlag[k];
}

void RankingDraft::MoveUpFrom(int pos) {
  for (int k = pos; k + 1 < rankedCount; ++k) {
    ranked[k] = ranked[k + 1];
    classFlag[k] = classFlag[k + 1];
  }
  --rankedCount;
}
