// The ranking cleaned of its unusable entries at once is the ranking cleaned
// entry by entry: the same entries, classes, flags, utilities and
// intensities, on random rankings with random alternatives out of use.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/problem.h"

namespace {

struct Snapshot {
  std::vector<int> alternative, flag;
  std::vector<float> utility, intensity;
  int count = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Of(const ReferenceRanking& r) {
  Snapshot s;
  s.count = r.entryCount;
  for (int k = 0; k < r.alternativeIndex.VarNumber; ++k) s.alternative.push_back(r.alternativeIndex.Row[k]);
  for (int k = 0; k < r.classFlag.VarNumber; ++k) s.flag.push_back(r.classFlag.Row[k]);
  for (int k = 0; k < r.utility.VarNumber; ++k) s.utility.push_back(r.utility.Row[k]);
  for (int k = 0; k < r.intensity.VarNumber; ++k) s.intensity.push_back(r.intensity.Row[k]);
  return s;
}

void Draw(std::mt19937& random, Problem& problem) {
  std::uniform_int_distribution<int> count(0, 14), coin(0, 2), change(0, 1);
  const int alternatives = count(random) + 1;
  problem.Produce(1, alternatives);
  for (int a = 0; a < alternatives; ++a) problem.alternatives[a].IsUsed = coin(random) != 0;
  // Entries for alternatives in and out of use and, now and then, beyond the last one.
  const int entries = count(random);
  problem.ranking.Allocate(entries);
  int flag = change(random);
  for (int k = 0; k < entries; ++k) {
    if (k > 0 && change(random)) flag = 1 - flag;
    problem.ranking.classFlag[k] = flag;
    problem.ranking.alternativeIndex[k] = std::uniform_int_distribution<int>(0, alternatives + 1)(random);
    problem.ranking.utility[k] = 0.1f * static_cast<float>(k);
    problem.ranking.intensity[k] = 1.0f - 0.05f * static_cast<float>(k);
  }
}

TEST(RankingCleaning, AtOnceLeavesWhatEntryByEntryLeaves) {
  std::mt19937 random(29);
  for (int round = 0; round < 2000; ++round) {
    Problem byEntry, atOnce;
    std::mt19937 copy = random;
    Draw(random, byEntry);
    Draw(copy, atOnce);
    while (byEntry.DropUnusableEntry()) {
    }
    atOnce.DropUnusableEntries();
    ASSERT_EQ(Of(atOnce.ranking), Of(byEntry.ranking)) << "round " << round;
  }
}

}  // namespace
