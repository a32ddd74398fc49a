#include <gtest/gtest.h>

#include <vector>

#include "fake_platform.h"
#include "model/problem.h"

namespace {

// A problem with named criteria of the given kinds and alternatives of the given rows.
void Build(MAIN& p, const std::vector<int>& kinds, const std::vector<std::vector<float>>& rows) {
  for (size_t j = 0; j < kinds.size(); ++j) {
    p.AppendCrit(std::string(1, 'C').append(std::to_string(j)));
    p.Crit[j].SetUtType(kinds[j]);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    p.AppendAlt(std::string(1, 'A').append(std::to_string(i)));
    for (size_t j = 0; j < rows[i].size(); ++j) p.Alt[i][static_cast<int>(j)] = rows[i][j];
  }
}

TEST(Problem, AlternativesGrowFiveSlotsAtATime) {
  MAIN p;
  Build(p, {1, 1}, {});
  const std::vector<std::pair<int, int>> blankAfterEachAppend = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {6, 4}};
  for (const auto& [count, blank] : blankAfterEachAppend) {
    ASSERT_EQ(p.AppendBlank(), 1);
    EXPECT_EQ(p.AlNumber, count);
    EXPECT_EQ(p.Blank, blank);
  }
  for (int i = 0; i < p.AlNumber; ++i) EXPECT_EQ(p.Alt[i].Value, (std::vector<float>{0, 0}));
}

TEST(Problem, AppendingACriterionExtendsEveryAlternativeAndResetsDecimals) {
  MAIN p;
  Build(p, {1}, {{1}, {2}, {3}});
  p.Crit[0].DigNumber = 4;
  ASSERT_EQ(p.AppendCrit("New"), 1);
  EXPECT_EQ(p.CrNumber, 2);
  EXPECT_EQ(p.Crit[1].CritName, "New");
  EXPECT_EQ(p.Crit[0].DigNumber, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Alt[i].Value, (std::vector<float>{static_cast<float>(i + 1), 0}));
}

TEST(Problem, DeletingACriterionRemovesItsEvaluations) {
  MAIN p;
  Build(p, {1, 0, 1}, {{1, 2, 3}, {4, 5, 6}});
  p.Crit[2].DigNumber = 5;
  p.UCrNumber = 3;
  ASSERT_EQ(p.DelCritNr(1), 1);
  EXPECT_EQ(p.CrNumber, 2);
  EXPECT_EQ(p.UCrNumber, 2);
  EXPECT_EQ(p.Crit[1].CritName, "C2");
  EXPECT_EQ(p.Crit[1].DigNumber, 2);
  EXPECT_EQ(p.Alt[0].Value, (std::vector<float>{1, 3}));
  EXPECT_EQ(p.Alt[1].Value, (std::vector<float>{4, 6}));
  EXPECT_EQ(p.DelCritNr(7), 1);
  EXPECT_EQ(p.CrNumber, 2);
  // A criterion out of use (behind the ones in use) leaves their count alone.
  p.UCrNumber = 1;
  ASSERT_EQ(p.DelCritNr(1), 1);
  EXPECT_EQ(p.UCrNumber, 1);
}

TEST(Problem, DeletingAlternatives) {
  MAIN p;
  Build(p, {1}, {{1}, {2}, {3}});
  p.FuncOK = 1;
  ASSERT_EQ(p.DelAltNr(0), 1);
  EXPECT_EQ(p.AlNumber, 2);
  EXPECT_EQ(p.Alt[0].Name, "A1");
  EXPECT_EQ(p.Alt[1].Name, "A2");
  EXPECT_EQ(p.Blank, 3);
  EXPECT_EQ(p.FuncOK, 0);
  MAIN single;
  Build(single, {1}, {{1}});
  const int blank = single.Blank;
  single.DelAltNr(0);
  EXPECT_EQ(single.AlNumber, 0);
  EXPECT_EQ(single.Blank, blank + 1);
}

// The reference ranking as the names of its alternatives: "A > C = D".
std::string RankingText(MAIN& p) {
  std::string text;
  for (int k = 0; k < p.KOROrd.AltNumber; ++k) {
    if (k > 0) text += p.KOROrd.ClassPref[k] == p.KOROrd.ClassPref[k - 1] ? " = " : " > ";
    text += p.Alt[p.KOROrd.RealIndex[k]].Name;
  }
  return text;
}

struct DeletionCase {
  int deleted;
  const char* ranking;  // of A > C = D > E after the deletion
};

TEST(Problem, DeletingAnAlternativeKeepsTheReferenceRankingTrue) {
  const DeletionCase cases[] = {{0, "C = D > E"}, {1, "A > C = D > E"}, {2, "A > D > E"}, {4, "A > C = D"}};
  for (const DeletionCase& c : cases) {
    MAIN p;
    for (const char* name : {"A", "B", "C", "D", "E"}) p.AppendAlt(name);
    p.KOROrd.IniAtOnce(4);
    const int alternatives[] = {0, 2, 3, 4}, flags[] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
      p.KOROrd.RealIndex[k] = alternatives[k];
      p.KOROrd.ClassPref[k] = flags[k];
    }
    ASSERT_EQ(p.DelAltNr(c.deleted), 1);
    EXPECT_EQ(RankingText(p), c.ranking) << c.deleted;
    // The slot the deletion freed takes a new alternative that is in use.
    p.SetActiveAlts();
    ASSERT_EQ(p.AppendAlt("New"), 1);
    EXPECT_EQ(p.Alt[p.AlNumber - 1].IsUsed, 1) << c.deleted;
  }
}

TEST(Problem, CritForUseBringsActiveCriteriaToTheFrontWithTheirEvaluations) {
  MAIN p;
  Build(p, {1, 1, 1, 1}, {{1, 10, 100, 1000}, {2, 20, 200, 2000}});
  p.Crit[1].Active = 0;
  EXPECT_EQ(p.CritForUse(), 3);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(p.Crit[j].Active, 1);
  EXPECT_EQ(p.Crit[3].Active, 0);
  EXPECT_EQ(p.Crit[3].CritName, "C1");
  EXPECT_EQ(p.Crit[1].CritName, "C3");
  EXPECT_EQ(p.Alt[0].Value, (std::vector<float>{1, 1000, 100, 10}));
  EXPECT_EQ(p.Alt[1].Value, (std::vector<float>{2, 2000, 200, 20}));
}

TEST(Problem, CritForUseDropsCriteriaOnWhichAllAlternativesAgree) {
  MAIN p;
  Build(p, {1, 1, 1}, {{5, 1, 3}, {5, 2, 4}});
  EXPECT_EQ(p.CritForUse(), 2);
  EXPECT_EQ(p.Crit[2].CritName, "C0");
  EXPECT_EQ(p.Crit[2].Active, 0);
}

TEST(Problem, SetActiveAltsLooksAtActiveCriteriaOnly) {
  MAIN p;
  Build(p, {1, 1}, {{1, 1}, {50, 1}, {1, 50}, {2, 2}});
  p.Crit[0].SetMaxInUse(10);
  p.Crit[1].SetMaxInUse(10);
  p.Crit[1].Active = 0;
  EXPECT_EQ(p.SetActiveAlts(), 3);
  EXPECT_EQ(p.Alt[1].IsUsed, 0);
  EXPECT_EQ(p.Alt[2].IsUsed, 1);
}

TEST(Problem, IdealAndAntiIdealHoldTheEndsOfEveryScale) {
  MAIN p;
  Build(p, {1, 0}, {{1, 10}, {5, 20}, {3, 15}});
  p.KOROrd.IniAtOnce(2);
  p.KOROrd.RealIndex[1] = 1;
  p.KOROrd.ClassPref[1] = 1;
  p.UCrNumber = p.CritForUse();
  p.IDE = 1;
  ASSERT_EQ(p.IniIDEAL(), 1);
  EXPECT_EQ(p.IDEAL[0].Value, (std::vector<float>{5, 10}));
  EXPECT_EQ(p.IDEAL[1].Value, (std::vector<float>{1, 20}));
  EXPECT_EQ(p.KOROrd.AltNumber, 3);
  EXPECT_EQ(p.KOROrd.RealIndex[0], -1);
  EXPECT_EQ(p.AltOfEntry(-1).Value, p.IDEAL[0].Value);
  p.AltInUse = 3;
  p.EndIDEAL();
  EXPECT_TRUE(p.IDEAL.empty());
  EXPECT_EQ(p.KOROrd.AltNumber, 2);
  EXPECT_EQ(p.AltInUse, 2);
  EXPECT_EQ(p.IDEALIndex(-1), 0);
  EXPECT_EQ(p.IDEALIndex(-2), 1);
  EXPECT_EQ(p.IDEALIndex(3), 0);
}

TEST(Problem, DeleteNotUsedRemovesOneUnusableEntryAtATime) {
  MAIN p;
  Build(p, {1}, {{1}, {2}});
  p.KOROrd.IniAtOnce(3);
  const int alternatives[] = {0, 5, 1};
  for (int k = 0; k < 3; ++k) {
    p.KOROrd.RealIndex[k] = alternatives[k];
    p.KOROrd.ClassPref[k] = k % 2;
  }
  p.Alt[1].IsUsed = 0;
  EXPECT_EQ(p.DeleteNotUsed(), 1);
  EXPECT_EQ(p.KOROrd.AltNumber, 2);
  EXPECT_EQ(p.DeleteNotUsed(), 1);
  EXPECT_EQ(p.DeleteNotUsed(), 0);
  EXPECT_EQ(p.KOROrd.AltNumber, 1);
  EXPECT_EQ(p.KOROrd.RealIndex[0], 0);
}

TEST(Problem, ClearProblemAsksOnlyWhenThereIsSomethingToLose) {
  FakePlatform fake;
  MAIN p;
  p.ClearProblem();
  EXPECT_TRUE(fake.messages.empty());
  Build(p, {1}, {{1}});
  p.IDE = 1;
  fake.answers = {0, 1};
  p.ClearProblem();
  EXPECT_EQ(p.CrNumber, 1);
  p.ClearProblem();
  EXPECT_EQ(p.CrNumber, 0);
  EXPECT_EQ(p.AlNumber, 0);
  EXPECT_EQ(p.IDE, 1);  // the options outlive the data
  ASSERT_EQ(fake.messages.size(), 2u);
  EXPECT_EQ(fake.messages[0].kind, kor::MessageKind::SystemQuestion);
  EXPECT_EQ(fake.messages[0].text, "Delete all data from memory?");
}

}  // namespace
