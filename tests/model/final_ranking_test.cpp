/*
 * Checks how the alternatives in use are sorted by utility and ranked, and how a ranking line is
 * turned into text. Define builds the problem with its reference ranking, the test sets
 * modelAccepted, and ComputeFinalRanking's lines are compared as listed texts. Rank, utility, name
 * and reference mark are thus checked together in one string.
 */
#include "model/final_ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/problem.h"
#include "utility_problem.h"

namespace {

struct Flat {
  std::string name;
  float utility;
  bool used = true;
};

// The alternatives of a utility problem; the reference ranking holds those of
// `ranked`, one class each.
void Define(Problem& problem, const std::vector<Flat>& alternatives, const std::vector<int>& ranked) {
  std::vector<std::string> names;
  std::vector<float> utilities;
  for (const Flat& a : alternatives) {
    names.push_back(a.name);
    utilities.push_back(a.utility);
  }
  MakeUtilityProblem(problem, names, utilities);
  // The usage flags are set after MakeUtilityProblem, which is given only names and utilities.
  for (size_t a = 0; a < alternatives.size(); ++a) problem.alternatives[a].IsUsed = alternatives[a].used ? 1 : 0;
  problem.ranking.Allocate(static_cast<int>(ranked.size()));
  for (int k = 0; k < static_cast<int>(ranked.size()); ++k) {
    problem.ranking.alternativeIndex[k] = ranked[static_cast<size_t>(k)];
    // Alternating flags 0, 1, 0 put neighbouring entries in different classes, since a change of
    // flag starts a new class.
    problem.ranking.classFlag[k] = k % 2;
  }
}

struct RankingCase {
  const char* name;
  std::vector<Flat> alternatives;
  std::vector<int> ranked;
  int funcOK;
  std::vector<std::string> listed;
};

// GoogleTest prints a parameter with this operator, so a failing case shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const RankingCase& c) { return os << c.name; }

class FinalRanking : public testing::TestWithParam<RankingCase> {};

TEST_P(FinalRanking, ListsTheUsedAlternativesByUtilityWithDenseRanks) {
  const RankingCase& c = GetParam();
  Problem problem;
  Define(problem, c.alternatives, c.ranked);
  problem.modelAccepted = c.funcOK;
  EXPECT_EQ(ListedTexts(ComputeFinalRanking(problem)), c.listed);
}

// ranked holds indexes into alternatives: {1, 3} marks Low and Second with "r.". The unused 0.9 is
// left out and takes no rank. Both 0.8 entries share rank 1 and Low follows with 2, not 3. Without
// an accepted model the marks are absent, although the ranking names both alternatives.
INSTANTIATE_TEST_SUITE_P(
    Problems, FinalRanking,
    testing::Values(
        RankingCase{"TiesShareARankInProblemOrder",
                    {{"First", 0.8f}, {"Low", 0.5f}, {"Unused", 0.9f, false}, {"Second", 0.8f}, {"Lowest", 0.25f}},
                    {1, 3},
                    1,
                    {"    1. U=0.800    First", "r.  1. U=0.800    Second", "r.  2. U=0.500    Low",
                     "    3. U=0.250    Lowest"}},
        RankingCase{"WithoutAnAcceptedModelNothingIsAReference",
                    {{"A", 0.5f}, {"B", 0.75f}},
                    {1, 0},
                    0,
                    {"    1. U=0.750    B", "    2. U=0.500    A"}},
        RankingCase{"UtilitiesAFloatUnitApartShareARank",
                    {{"A", 0.11754829f}, {"B", 0.11754828f}, {"C", 0.1f}},
                    {},
                    0,
                    {"    1. U=0.118    A", "    1. U=0.118    B", "    2. U=0.100    C"}},
        RankingCase{"NoAlternativeInUseGivesNoLine", {{"A", 0.5f, false}}, {}, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinalRankingLines, ListedAndPrintedFormsFollowTheirFormats) {
  struct Case {
    FinalRankingLine line;
    const char* listed;
    const char* printed;
  };
  // The rank is right-aligned in three columns, so 1234 pushes the rest of its line to the right.
  // 0.0625 lies exactly between 0.062 and 0.063, and the even digit is expected. The reference
  // mark stands before the rank when listed but before the name when printed.
  const Case cases[] = {
      {{1, 0.8f, 0, true, "Car A", ""}, "r.  1. U=0.800    Car A", "  1. U=0.800    [R] Car A"},
      {{12, 0.0625f, 0, false, "Car B", ""}, "   12. U=0.062    Car B", " 12. U=0.062    Car B"},
      {{1234, 1, 0, false, "", ""}, "  1234. U=1.000    ", "1234. U=1.000    "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedLine(c.line), c.listed);
    EXPECT_EQ(PrintedLine(c.line), c.printed);
  }
}

}  // namespace
