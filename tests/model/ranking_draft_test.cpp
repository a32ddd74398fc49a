/*
 * Replays short scripts of edits on a RankingDraft and compares the result, written as one line of
 * text, with the expected line. The draft keeps two lists, ranked and unranked, and an insertion
 * moves an alternative from the second to the first. Going back takes two calls, AppendAlternative
 * and then RemoveRanked, so the total holds only once both have run. Class flags count only by
 * their changes between neighbours, which is why insertions and removals may have to adjust the
 * flags of the entries that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ranking_draft.h"

namespace {

// One edit of the working copy, as the ranking editor's buttons make it.
struct Edit {
  enum Kind { Insert, RemoveRanked, AppendAlternative } kind;
  int in = 0;  // Insert: the unranked entry
  int at = 0;  // Insert: the position next to which; RemoveRanked, AppendAlternative: the position
  // Asks for a class boundary between the new entry and the one before it; 0 puts both in one
  // class.
  int prefBefore = 0;
  // The same towards the entry that follows. With 0 the follower joins the new entry's class even
  // if a boundary stood there before: 10>11 with 12 put between them becomes 10=12=11.
  int prefAfter = 0;
  // 1 places the new entry behind position at, 0 in front of it.
  int after = 0;
};

Edit Insert(int in, int at, int prefBefore, int prefAfter, int after) {
  return {Edit::Insert, in, at, prefBefore, prefAfter, after};
}
Edit RemoveRanked(int pos) { return {Edit::RemoveRanked, 0, pos}; }
// Copies the ranked entry at pos to the end of the unranked list and leaves it ranked. It has to
// come before RemoveRanked, while pos still refers to that entry.
Edit AppendAlternative(int pos) { return {Edit::AppendAlternative, 0, pos}; }

// "10>11=12 | 13": the ranking, '>' where the class flag changes and '=' where
// it does not, then the unranked alternatives in list order.
std::string Show(const RankingDraft& t) {
  std::string s;
  for (int k = 0; k < t.rankedCount; ++k) {
    if (k > 0) s += t.classFlag.elements[k] != t.classFlag.elements[k - 1] ? ">" : "=";
    s += std::to_string(t.ranked.elements[k]);
  }
  s += " |";
  for (int k = 0; k < t.unrankedCount; ++k) s += " " + std::to_string(t.unranked.elements[k]);
  return s;
}

struct WorkingCopyCase {
  const char* name;
  std::vector<Edit> edits;
  std::string after;
};

std::ostream& operator<<(std::ostream& os, const WorkingCopyCase& c) { return os << c.name; }

class WorkingCopy : public testing::TestWithParam<WorkingCopyCase> {};

// Alternatives 10 to 13, all unranked at first.
TEST_P(WorkingCopy, KeepsEveryAlternativeOnceAndTheClassesApart) {
  RankingDraft t;
  ASSERT_EQ(t.Reserve(4), 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(t.SetUnranked(i, 10 + i), 1);
  // Each insertion closes the gap in the unranked list, so scripts that repeat entry 0 take 10,
  // 11, 12 and 13 in turn.
  for (const Edit& e : GetParam().edits) {
    switch (e.kind) {
      case Edit::Insert: t.Insert(e.in, e.at, e.prefBefore, e.prefAfter, e.after); break;
      case Edit::RemoveRanked: t.RemoveRanked(e.at); break;
      case Edit::AppendAlternative: t.AppendAlternative(e.at); break;
    }
  }
  EXPECT_EQ(Show(t), GetParam().after);
  // Catches an alternative lost or held twice, whatever the script.
  EXPECT_EQ(t.unrankedCount + t.rankedCount, 4);
}

// The removal cases guard the flags. In 10>11>12 they alternate, say 0, 1, 0; taking out 11 leaves
// 0, 0, which would read as one class, so the flags behind the gap must be turned to keep 10>12.
// Where 11=12 loses 12, no boundary disappears and 10>11 stays. Entry 5 lies beyond the three
// unranked alternatives left, and a fifth insertion finds the list empty; neither may change the
// draft.
INSTANTIATE_TEST_SUITE_P(
    Edits, WorkingCopy,
    testing::Values(
        WorkingCopyCase{"FirstInsertStartsTheRanking", {Insert(0, 0, 1, 1, 1)}, "10 | 11 12 13"},
        WorkingCopyCase{"PreferredBeforeOpensANewClass", {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1)},
                        "10>11 | 12 13"},
        WorkingCopyCase{"IndifferentBeforeJoinsTheClass", {Insert(0, 0, 0, 0, 0), Insert(0, 0, 0, 0, 1)},
                        "10=11 | 12 13"},
        // Between 10 and 11: the follower keeps its own class when preferred after...
        WorkingCopyCase{"InsertedBetweenKeepsTheFollowerApart",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 0, 0, 1, 1)}, "10=12>11 | 13"},
        // ... and joins the new one's class when not.
        WorkingCopyCase{"InsertedBetweenJoinsTheFollower",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 0, 0, 0, 1)}, "10=12=11 | 13"},
        WorkingCopyCase{"InsertedInFrontPreferred", {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 0, 0, 1, 0)},
                        "12>10>11 | 13"},
        WorkingCopyCase{"InsertedInFrontIndifferent",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 0, 0, 0, 0)}, "12=10>11 | 13"},
        WorkingCopyCase{"AnUnknownEntryInsertsNothing", {Insert(0, 0, 0, 0, 0), Insert(5, 0, 1, 0, 1)}, "10 | 11 12 13"},
        // Taking out a class of its own leaves its neighbours in two classes.
        WorkingCopyCase{"DeletingAClassOfItsOwnKeepsItsNeighboursApart",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 1, 1, 0, 1), AppendAlternative(1), RemoveRanked(1)},
                        "10>12 | 13 11"},
        WorkingCopyCase{"DeletingFromAClassKeepsTheRest",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 0, 0, 1, 1), AppendAlternative(1), RemoveRanked(1)},
                        "10>11 | 13 12"},
        WorkingCopyCase{"TakenBackGoesToTheEndOfTheUnranked",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), AppendAlternative(0), RemoveRanked(0)}, "11 | 12 13 10"},
        WorkingCopyCase{"EveryoneRankedInsertsNoMore",
                        {Insert(0, 0, 0, 0, 0), Insert(0, 0, 1, 0, 1), Insert(0, 1, 1, 0, 1), Insert(0, 2, 1, 0, 1),
                         Insert(0, 3, 1, 0, 1)},
                        "10>11>12>13 |"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingCopy, SameClassComparesNeighbours) {
  RankingDraft t;
  t.Reserve(3);
  for (int i = 0; i < 3; ++i) t.SetUnranked(i, i);
  t.Insert(0, 0, 0, 0, 0);
  t.Insert(0, 0, 0, 0, 1);  // 0=1
  t.Insert(0, 1, 1, 0, 1);  // 0=1>2
  // SameClass(k) compares position k with k + 1, so 0 asks about 0=1 and 1 about 1>2.
  EXPECT_EQ(t.SameClass(0), 1);
  EXPECT_EQ(t.SameClass(1), 0);
  // Index 3 is one past the three reserved slots and is refused with 0.
  EXPECT_EQ(t.SetUnranked(3, 7), 0);
}

}  // namespace
