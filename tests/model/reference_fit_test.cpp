/*
 * Checks how a model's utilities are held against a reference ranking, how the result is put into
 * words, and that a snapshot can undo changes to a problem. Define sets up the problem for both
 * the fit and the snapshot tests, with utilities given directly and a ranking that may leave
 * alternatives out. The fit cases first check the class numbers read from the flags, then the
 * three pair counts and the marks per alternative.
 */
#include "model/reference_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/problem.h"
#include "model/problem_snapshot.h"
#include "utility_problem.h"

namespace {

// Alternatives whose global utility is their value; the reference ranking
// holds the given alternatives with the given class flags.
void Define(Problem& problem, const std::vector<float>& utilities, const std::vector<int>& ranked,
            const std::vector<int>& flags) {
  std::vector<std::string> names;
  // Names count from 1 while the ranking counts from 0, so index 0 is "Alt 1".
  for (size_t a = 0; a < utilities.size(); ++a) names.push_back("Alt " + std::to_string(a + 1));
  MakeUtilityProblem(problem, names, utilities);
  problem.ranking.Allocate(static_cast<int>(ranked.size()));
  // ranked and flags run in parallel, best entry first, and must have the same length.
  for (size_t k = 0; k < ranked.size(); ++k) {
    problem.ranking.alternativeIndex[static_cast<int>(k)] = ranked[k];
    problem.ranking.classFlag[static_cast<int>(k)] = flags[k];
  }
}

struct FitCase {
  const char* name;
  std::vector<float> utilities;
  std::vector<int> ranked;
  std::vector<int> flags;
  // Classes are numbered from 1 at the top of the ranking.
  std::vector<int> classes;  // per alternative, 0 for one not ranked
  // Strict pairs in which the worse alternative has the higher utility, by more than the tie
  // tolerance.
  int inverted;
  int tied;    // strict pairs whose utilities tie
  int broken;  // indifferences whose utilities do not
  // True for an alternative in at least one pair counted above, whichever of the three kinds it
  // is.
  std::vector<bool> breaks;
};

class ReferenceFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(ReferenceFitTest, CountsEveryPairKendallCountsAgainstTheModel) {
  const FitCase& c = GetParam();
  Problem problem;
  Define(problem, c.utilities, c.ranked, c.flags);
  EXPECT_EQ(ReferenceClasses(problem.ranking, problem.alternativeCount), c.classes);
  const ReferenceFit fit = FitToReference(problem);
  EXPECT_EQ(fit.invertedPairs, c.inverted);
  EXPECT_EQ(fit.tiedPairs, c.tied);
  EXPECT_EQ(fit.tiesBroken, c.broken);
  EXPECT_EQ(fit.breaksReference, c.breaks);
}

// In OnePairReversed 0.5 stands above 0.9 in the reference, which inverts one pair; 0.1 is last on
// both sides, so the third alternative stays unmarked. AllReversed inverts all three pairs.
// UnrankedAboveAll starts with flag 1, since only the change of flag opens a class.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceFitTest,
    testing::Values(
        FitCase{"InOrder", {0.9f, 0.5f, 0.1f}, {0, 1, 2}, {0, 1, 0}, {1, 2, 3}, 0, 0, 0, {false, false, false}},
        FitCase{"OnePairReversed", {0.5f, 0.9f, 0.1f}, {0, 1, 2}, {0, 1, 0}, {1, 2, 3}, 1, 0, 0, {true, true, false}},
        FitCase{"AllReversed", {0.1f, 0.5f, 0.9f}, {0, 1, 2}, {0, 1, 0}, {1, 2, 3}, 3, 0, 0, {true, true, true}},
        // Indifferent alternatives apart are a tie broken; a strict pair of equal utilities is a tie.
        FitCase{"OneClassApart", {0.1f, 0.9f, 0.5f}, {0, 1}, {0, 0}, {1, 1, 0}, 0, 0, 1, {true, true, false}},
        FitCase{"EqualUtilities", {0.5f, 0.5f}, {0, 1}, {0, 1}, {1, 2}, 0, 1, 0, {true, true}},
        // Utilities a float unit apart tie, whichever lies higher.
        FitCase{"OneFloatUnitReversed", {0.11754828f, 0.11754829f}, {0, 1}, {0, 1}, {1, 2}, 0, 1, 0, {true, true}},
        FitCase{"OneClassOneFloatUnitApart", {0.11754829f, 0.11754828f}, {0, 1}, {0, 0}, {1, 1}, 0, 0, 0, {false, false}},
        // An alternative out of the ranking is never marked, whatever its utility.
        FitCase{"UnrankedAboveAll", {0.5f, 0.1f, 0.9f}, {0, 1}, {1, 0}, {1, 2, 0}, 0, 0, 0, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceFitText, NamesEachKindInTheSingularOrPlural) {
  // The initializers are inverted, tied and broken pairs, then the marks. The text puts broken
  // ties before tied pairs and mentions tied pairs only when there are some.
  EXPECT_EQ(ReferenceFitText({0, 0, 0, {}}), "0 pairs inverted, 0 ties broken");
  EXPECT_EQ(ReferenceFitText({1, 0, 1, {}}), "1 pair inverted, 1 tie broken");
  EXPECT_EQ(ReferenceFitText({3, 2, 4, {}}), "3 pairs inverted, 4 ties broken, 2 pairs tied");
}

TEST(InvertedPairsText, SaysOneOrMany) {
  EXPECT_EQ(InvertedPairsText(0), "0 reference pairs inverted");
  EXPECT_EQ(InvertedPairsText(1), "1 reference pair inverted");
  EXPECT_EQ(InvertedPairsText(3), "3 reference pairs inverted");
}

TEST(ProblemSnapshot, PutsBackWhatADeletionTook) {
  Problem problem;
  // Alternative 0 is ranked and 2 comes after it, so the deletion below takes a ranking entry and
  // also renumbers the other from 2 to 1.
  Define(problem, {0.9f, 0.5f, 0.1f}, {0, 2}, {0, 1});
  const ProblemSnapshot before = ProblemSnapshot::Of(problem);
  ASSERT_EQ(problem.DeleteAlternative(0), 1);
  // Changes a utility as well, so that restoring the alternative and its ranking entry alone is
  // not enough.
  problem.criteria[0].utilities[1] = 0.25f;
  // The states must differ here, or the equality after the restore would prove nothing.
  ASSERT_FALSE(ProblemSnapshot::Of(problem) == before);
  before.RestoreInto(problem);
  EXPECT_TRUE(ProblemSnapshot::Of(problem) == before);
  EXPECT_EQ(problem.alternativeCount, 3);
  EXPECT_EQ(problem.alternatives[0].Name, "Alt 1");
  EXPECT_EQ(problem.ranking.alternativeIndex[1], 2);
  EXPECT_EQ(problem.UtilityOf(0), 0.9f);
}

}  // namespace
