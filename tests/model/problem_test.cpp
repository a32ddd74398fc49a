/*
 * Builds small problems by hand, applies one operation of Problem to each and compares the outcome
 * with values worked out beforehand. What ties the tests together is state that has to move in
 * step: criteria and the value columns of the alternatives, alternatives and the spare slots
 * behind them, and the ranking, which refers to alternatives by index and so has to follow every
 * deletion. Build supplies criteria and rows, while the ranking tests fill the ranking themselves
 * after allocating it. RankingText turns indices and flags back into names, so a stale index shows
 * up as a wrong letter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/problem.h"

namespace {

// A problem with named criteria of the given kinds and alternatives of the given rows.
void Build(Problem& p, const std::vector<int>& kinds, const std::vector<std::vector<float>>& rows) {
  // Criteria go in before the alternatives, so each new alternative already has a value slot per
  // criterion when its row is written below. A row must not be longer than kinds.
  for (size_t j = 0; j < kinds.size(); ++j) {
    p.AppendCriterion(std::string(1, 'C').append(std::to_string(j)));
    p.criteria[j].SetDirection(kinds[j]);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    p.AppendAlternative(std::string(1, 'A').append(std::to_string(i)));
    for (size_t j = 0; j < rows[i].size(); ++j) p.alternatives[i][static_cast<int>(j)] = rows[i][j];
  }
}

TEST(Problem, AlternativesGrowFiveSlotsAtATime) {
  Problem p;
  Build(p, {1, 1}, {});
  // Pairs of alternatives in use and slots left blank. The first append opens a block of five and
  // uses one, leaving 4; the fifth uses up the block, and the sixth opens another, so the blanks
  // go from 0 back to 4.
  const std::vector<std::pair<int, int>> blankAfterEachAppend = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 4}};
  for (const auto& [count, blank] : blankAfterEachAppend) {
    ASSERT_EQ(p.AppendSpareSlot(), 1);
    EXPECT_EQ(p.alternativeCount, count);
    EXPECT_EQ(p.spareSlots, blank);
  }
  // A slot taken into use starts with one zero per criterion, two here.
  for (int i = 0; i < p.alternativeCount; ++i) EXPECT_EQ(p.alternatives[i].Value, (std::vector<float>{0, 0}));
}

TEST(Problem, AppendingACriterionExtendsEveryAlternativeAndResetsDecimals) {
  Problem p;
  Build(p, {1}, {{1}, {2}, {3}});
  // Any value other than 2 would do: the append has to put the criteria already there back to 2
  // decimals, too.
  p.criteria[0].decimals = 4;
  ASSERT_TRUE(p.AppendCriterion("New"));
  EXPECT_EQ(p.criterionCount, 2);
  EXPECT_EQ(p.criteria[1].name, "New");
  EXPECT_EQ(p.criteria[0].decimals, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.alternatives[i].Value, (std::vector<float>{static_cast<float>(i + 1), 0}));
}

TEST(Problem, DeletingACriterionRemovesItsEvaluations) {
  Problem p;
  Build(p, {1, 0, 1}, {{1, 2, 3}, {4, 5, 6}});
  // Set on the criterion that moves from index 2 to index 1, where its decimals must read 2 again.
  p.criteria[2].decimals = 5;
  // All three are in use, so deleting index 1 takes one of them and the count must drop to 2.
  p.criteriaInUse = 3;
  ASSERT_TRUE(p.DeleteCriterion(1));
  EXPECT_EQ(p.criterionCount, 2);
  EXPECT_EQ(p.criteriaInUse, 2);
  EXPECT_EQ(p.criteria[1].name, "C2");
  EXPECT_EQ(p.criteria[1].decimals, 2);
  EXPECT_EQ(p.alternatives[0].Value, (std::vector<float>{1, 3}));
  EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{4, 6}));
  // An index past the end still reports success but changes nothing.
  EXPECT_TRUE(p.DeleteCriterion(7));
  EXPECT_EQ(p.criterionCount, 2);
  // A criterion out of use (behind the ones in use) leaves their count alone.
  p.criteriaInUse = 1;
  ASSERT_TRUE(p.DeleteCriterion(1));
  EXPECT_EQ(p.criteriaInUse, 1);
}

TEST(Problem, DeletingAlternatives) {
  Problem p;
  Build(p, {1}, {{1}, {2}, {3}});
  // Set beforehand to show that a deletion withdraws the acceptance of the model.
  p.modelAccepted = 1;
  ASSERT_EQ(p.DeleteAlternative(0), 1);
  EXPECT_EQ(p.alternativeCount, 2);
  EXPECT_EQ(p.alternatives[0].Name, "A1");
  EXPECT_EQ(p.alternatives[1].Name, "A2");
  // Three alternatives in a block of five leave 2 blank slots; the deleted one's slot joins them,
  // which makes 3.
  EXPECT_EQ(p.spareSlots, 3);
  EXPECT_EQ(p.modelAccepted, 0);
  Problem single;
  Build(single, {1}, {{1}});
  const int blank = single.spareSlots;
  single.DeleteAlternative(0);
  EXPECT_EQ(single.alternativeCount, 0);
  EXPECT_EQ(single.spareSlots, blank + 1);
}

// The reference ranking as the names of its alternatives: "A > C = D".
std::string RankingText(Problem& p) {
  std::string text;
  for (int k = 0; k < p.ranking.entryCount; ++k) {
    // Only a change between neighbouring flags separates classes; the flag's own value says
    // nothing. Flags 0, 1, 1, 0 therefore read as three classes.
    if (k > 0) text += p.ranking.classFlag[k] == p.ranking.classFlag[k - 1] ? " = " : " > ";
    text += p.alternatives[p.ranking.alternativeIndex[k]].Name;
  }
  return text;
}

struct DeletionCase {
  int deleted;
  const char* ranking;  // of A > C = D > E after the deletion
};

// The ranking stores indices, so each one above the deleted alternative has to go down by one.
// Deleting the unranked B removes no entry, yet C, D and E move from 2, 3, 4 to 1, 2, 3. Deleting
// C removes its entry as well and must leave D in a class apart from both A and E.
TEST(Problem, DeletingAnAlternativeKeepsTheReferenceRankingTrue) {
  const DeletionCase cases[] = {{0, "C = D > E"}, {1, "A > C = D > E"}, {2, "A > D > E"}, {4, "A > C = D"}};
  for (const DeletionCase& c : cases) {
    Problem p;
    for (const char* name : {"A", "B", "C", "D", "E"}) p.AppendAlternative(name);
    p.ranking.Allocate(4);
    const int alternatives[] = {0, 2, 3, 4}, flags[] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
      p.ranking.alternativeIndex[k] = alternatives[k];
      p.ranking.classFlag[k] = flags[k];
    }
    ASSERT_EQ(p.DeleteAlternative(c.deleted), 1);
    EXPECT_EQ(RankingText(p), c.ranking) << c.deleted;
    // The slot the deletion freed takes a new alternative that is in use.
    p.MarkUsableAlternatives();
    ASSERT_EQ(p.AppendAlternative("New"), 1);
    EXPECT_EQ(p.alternatives[p.alternativeCount - 1].IsUsed, 1) << c.deleted;
  }
}

TEST(Problem, CritForUseBringsActiveCriteriaToTheFrontWithTheirEvaluations) {
  Problem p;
  Build(p, {1, 1, 1, 1}, {{1, 10, 100, 1000}, {2, 20, 200, 2000}});
  p.criteria[1].Active = 0;
  // The inactive C1 changes places with the last active criterion, giving C0, C3, C2, C1. The
  // order among the active ones is thus not kept, and the values 1, 10, 100, 1000 must become 1,
  // 1000, 100, 10 in the same exchange.
  EXPECT_EQ(p.BringCriteriaInUseForward(), 3);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(p.criteria[j].Active, 1);
  EXPECT_EQ(p.criteria[3].Active, 0);
  EXPECT_EQ(p.criteria[3].name, "C1");
  EXPECT_EQ(p.criteria[1].name, "C3");
  EXPECT_EQ(p.alternatives[0].Value, (std::vector<float>{1, 1000, 100, 10}));
  EXPECT_EQ(p.alternatives[1].Value, (std::vector<float>{2, 2000, 200, 20}));
}

TEST(Problem, CritForUseDropsCriteriaOnWhichAllAlternativesAgree) {
  Problem p;
  // Both alternatives have 5 on C0, so it cannot tell them apart: it is made inactive and moved
  // behind the other two.
  Build(p, {1, 1, 1}, {{5, 1, 3}, {5, 2, 4}});
  EXPECT_EQ(p.BringCriteriaInUseForward(), 2);
  EXPECT_EQ(p.criteria[2].name, "C0");
  EXPECT_EQ(p.criteria[2].Active, 0);
}

TEST(Problem, SetActiveAltsLooksAtActiveCriteriaOnly) {
  Problem p;
  Build(p, {1, 1}, {{1, 1}, {50, 1}, {1, 50}, {2, 2}});
  p.criteria[0].SetMaxInUse(10);
  p.criteria[1].SetMaxInUse(10);
  p.criteria[1].Active = 0;
  // Both 50s exceed the bound of 10, but only alternative 1 has its 50 on the active criterion.
  // Alternative 2 exceeds it on the inactive one and stays usable, so three of the four count.
  EXPECT_EQ(p.MarkUsableAlternatives(), 3);
  EXPECT_EQ(p.alternatives[1].IsUsed, 0);
  EXPECT_EQ(p.alternatives[2].IsUsed, 1);
}

// Cleaning takes out the entries of alternatives out of use or gone, and says how many.
TEST(Problem, CleaningTheRankingSaysHowManyEntriesItTookOut) {
  struct Case {
    std::vector<int> ranked;  // alternative numbers; 5 does not exist, 1 lies above the use bound
    int removed;
    bool usable;
    const char* notice;
  };
  // The result converts to true where two entries remain, as in the first two rows, and to false
  // where only one does, as in the third. Without removals the notice is empty.
  const Case cases[] = {
      {{0, 2}, 0, true, ""},
      {{0, 5, 1, 2}, 2, true, "I must delete (2) not used alternatives in ranking."},
      {{1, 2}, 1, false, "I must delete (1) not used alternatives in ranking."},
  };
  for (const Case& c : cases) {
    // Cleaning changes the ranking, so each form of CleanRanking gets a problem built afresh. The
    // use bound is set here but no alternative is marked: cleaning has to find alternative 1, with
    // 50 against 10, by itself.
    const auto make = [&c](Problem& p) {
      Build(p, {1}, {{1}, {50}, {2}});
      p.criteria[0].SetMaxInUse(10);
      p.ranking.Allocate(static_cast<int>(c.ranked.size()));
      for (int k = 0; k < p.ranking.entryCount; ++k) p.ranking.alternativeIndex[k] = c.ranked[k];
    };
    Problem p;
    make(p);
    const RankingCleaning cleaning = p.CleanRanking();
    EXPECT_EQ(cleaning.removed, c.removed) << c.notice;
    EXPECT_EQ(static_cast<bool>(cleaning), c.usable) << c.notice;
    EXPECT_EQ(CleaningNotice(cleaning), c.notice);
    EXPECT_EQ(p.ranking.entryCount, static_cast<int>(c.ranked.size()) - c.removed) << c.notice;
    // The form that tells: the same notice, only when entries were taken out.
    Problem again;
    make(again);
    std::string told;
    EXPECT_EQ(again.CleanRanking([&told](const std::string& text) { told = text; }), c.usable ? 1 : 0);
    EXPECT_EQ(told, c.notice);
  }
}

TEST(Problem, DeleteNotUsedRemovesOneUnusableEntryAtATime) {
  Problem p;
  Build(p, {1}, {{1}, {2}});
  p.ranking.Allocate(3);
  // Entry 5 points past the two alternatives and alternative 1 is put out of use below, so two of
  // the three entries must go, one per call; the third call finds nothing and returns 0.
  const int alternatives[] = {0, 5, 1};
  for (int k = 0; k < 3; ++k) {
    p.ranking.alternativeIndex[k] = alternatives[k];
    p.ranking.classFlag[k] = k % 2;
  }
  p.alternatives[1].IsUsed = 0;
  EXPECT_EQ(p.DropUnusableEntry(), 1);
  EXPECT_EQ(p.ranking.entryCount, 2);
  EXPECT_EQ(p.DropUnusableEntry(), 1);
  EXPECT_EQ(p.DropUnusableEntry(), 0);
  EXPECT_EQ(p.ranking.entryCount, 1);
  EXPECT_EQ(p.ranking.alternativeIndex[0], 0);
}

TEST(Problem, DestroyForgetsTheDataButKeepsTheIntensitiesSetting) {
  Problem p;
  Build(p, {1}, {{1}});
  p.useIntensities = 1;
  ASSERT_TRUE(p.HoldsData());
  p.Destroy();
  EXPECT_FALSE(p.HoldsData());
  EXPECT_EQ(p.alternativeCount, 0);
  EXPECT_EQ(p.useIntensities, 1);  // the ranking's setting outlives the data
}

}  // namespace
