/*
 * Drives the ranking solver from its threshold formula up to whole runs, against a fake platform
 * that records messages, progress rows and polls and supplies the answers to questions. The lower
 * tests call one step directly, such as the thresholds, the choice between passes or the verdict,
 * while the upper ones let a session go through search, post-optimality and verdict in that order.
 * Nearly everything is built on one small problem with two rankings, one that a function can
 * reproduce and one that it cannot. A fake platform is declared before the solve it observes, and
 * its log is read afterwards. The last tests replace the engine opener to spoil or perturb
 * solutions on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solver/dense_reference.h"
#include "solver/lp_jobs.h"
#include "solver/ranking_solve.h"
#include "solver/simplex.h"
#include "solver/solve_driver.h"
#include "solver/working_problem.h"
#include "solve_support.h"
#include "solver/solver_fixtures.h"
#include "support/fake_platform.h"

namespace {

using kor::MessageKind;

// a0 and a1 are evaluated alike, so no function can put a0 strictly before a1;
// a2 before a4 is easy to reproduce.
void FiveAlternatives(Problem& problem) {
  MakeProblem(problem, {{1, 3}, {1, 3}}, {{5, 5}, {5, 5}, {1, 9}, {9, 1}, {2, 2}});
}
// Each inner list is one class, best class first. With a0 and a1 tied in utility but ranked apart,
// Kendall's coefficient stays below 1, so a run on this ranking cannot stop early and goes through
// all its steps.
const std::vector<std::vector<int>> kImpossible = {{0}, {1}, {2}};
const std::vector<std::vector<int>> kReproducible = {{2}, {4}};

// Keeps the order in which the rows opened. The test rfind(..., 0) == 0 is a prefix match, so
// captions, iteration counts and Kendall rows in the same log are left out.
std::vector<std::string> NextSteps(const FakePlatform& fake) {
  std::vector<std::string> steps;
  for (const auto& p : fake.progress)
    if (p.rfind("NextStep", 0) == 0) steps.push_back(p);
  return steps;
}

// The working problem of a run on problem with the options its test fields hold.
SolveOptions AutomaticOptions(bool ideal, bool antiIdeal) {
  // Just the two extremes are set; mode, engine and thread count keep the defaults of
  // SolveOptions.
  SolveOptions options;
  options.ideal = ideal;
  options.antiIdeal = antiIdeal;
  return options;
}

// 1 when the run's function was accepted, as modelAccepted says.
int Accepted(const SolveReport& report) { return report.outcome == SolveOutcome::Accepted ? 1 : 0; }

// Matches whole entries, not prefixes: "PrepPost" is found only where the log holds exactly that
// text.
bool Has(const std::vector<std::string>& list, const std::string& entry) {
  for (const auto& e : list)
    if (e == entry) return true;
  return false;
}

// The class count passed in already includes the ideal and the anti-ideal: three ranked classes
// with both extremes come as 5. In the table, extremes is 1 as soon as the ideal is there and
// stays 1 when the anti-ideal joins it.
struct ThresholdCase {
  const char* name;
  int classes;
  int extremes;
  float expected[kSearchSteps];
};

// Lets the test framework print the case by its name in a failure message; the other parameter
// types below have the same operator for the same reason.
std::ostream& operator<<(std::ostream& os, const ThresholdCase& c) { return os << c.name; }

class Thresholds : public ::testing::TestWithParam<ThresholdCase> {};

// The comparison is exact, so a change in how a threshold is rounded fails here just as a change
// in its value does.
TEST_P(Thresholds, FollowTheClassCount) {
  const ThresholdCase& c = GetParam();
  float t[kSearchSteps];
  SearchThresholds(c.classes, c.extremes, t);
  for (int k = 0; k < kSearchSteps; ++k) EXPECT_EQ(t[k], c.expected[k]) << k;
}

// The rows fit a first threshold of 1 / (classes + 1 - extremes), followed by its half, its third
// and a fixed 0.01. Five classes with extremes 1 give 1/5, then 0.1 and 1/15; four classes with
// extremes 1 give 1/4, the same as three classes without.
INSTANTIATE_TEST_SUITE_P(
    SolveDriver, Thresholds,
    ::testing::Values(ThresholdCase{"ThreeClasses", 3, 0, {0.25f, 0.125f, 1.0f / 12, 0.01f}},
                      ThresholdCase{"ThreeClassesAndIdeal", 4, 1, {0.25f, 0.125f, 1.0f / 12, 0.01f}},
                      ThresholdCase{"ThreeClassesIdealAndAntiIdeal", 5, 1, {0.2f, 0.1f, 1.0f / 15, 0.01f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SearchRunCase {
  const char* name;
  int ide;
  int anti;
  std::vector<std::string> steps;
};

std::ostream& operator<<(std::ostream& os, const SearchRunCase& c) { return os << c.name; }

class SearchRun : public ::testing::TestWithParam<SearchRunCase> {};

// Uses the ranking that cannot be reproduced, because a fit at any step would end the run and
// leave the later rows unopened.
TEST_P(SearchRun, TriesEveryThresholdThenThePostOptimalityTolerances) {
  const SearchRunCase& c = GetParam();
  FakePlatform fake;
  Problem original;
  FiveAlternatives(original);
  SetRanking(original, kImpossible);
  WorkingProblem work(original, AutomaticOptions(c.ide, c.anti));
  const SolveControl control = PlatformSolveControl();
  work.SetControl(&control);
  EXPECT_EQ(work.SolveAutomatic(), 0);
  EXPECT_EQ(NextSteps(fake), c.steps);
  EXPECT_TRUE(Has(fake.progress, "PrepPost"));
  // The ranking is back to its own three entries.
  EXPECT_EQ(work.problem.ranking.entryCount, 3);
  // While the run solves, the ideal and anti-ideal take part as classes of their own; a count
  // above 3 here would mean that they were left behind in the working problem.
  EXPECT_EQ(work.problem.alternativesInUse, 3);
  // A depth of 0 shows that each entry into the waiting state was matched by leaving it, also on a
  // run that ends without an accepted function.
  EXPECT_EQ(fake.waitDepth, 0);
}

// Four search thresholds come first, then three post-optimality tolerances spaced 0.04 apart:
// 0.001, 0.041, 0.081. The ideal alone leaves the thresholds at 1/4, 1/8 and 1/12; adding the
// anti-ideal moves them to 1/5, 1/10 and 1/15. The tolerances do not depend on the extremes.
INSTANTIATE_TEST_SUITE_P(SolveDriver, SearchRun,
                         ::testing::Values(SearchRunCase{"WithoutExtremes",
                                                         0,
                                                         0,
                                                         {"NextStep 0.25", "NextStep 0.125", "NextStep 0.0833333",
                                                          "NextStep 0.01", "NextStep 0.001", "NextStep 0.041",
                                                          "NextStep 0.081"}},
                                           SearchRunCase{"WithIdeal",
                                                         1,
                                                         0,
                                                         {"NextStep 0.25", "NextStep 0.125", "NextStep 0.0833333",
                                                          "NextStep 0.01", "NextStep 0.001", "NextStep 0.041",
                                                          "NextStep 0.081"}},
                                           SearchRunCase{"WithIdealAndAntiIdeal",
                                                         1,
                                                         1,
                                                         {"NextStep 0.2", "NextStep 0.1", "NextStep 0.0666667",
                                                          "NextStep 0.01", "NextStep 0.001", "NextStep 0.041",
                                                          "NextStep 0.081"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the short way through a run: the first threshold already gives a coefficient of 1, so
// one row opens, post-optimality is not prepared and the single message needs no answer.
TEST(SolveDriver, AFunctionThatFitsAtOnceEndsTheSearch) {
  FakePlatform fake;
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, kReproducible);
  int bar = 0;
  EXPECT_EQ(Accepted(SolveAndStore(problem, nullptr, &bar, {})), 1);
  EXPECT_EQ(problem.modelAccepted, 1);
  // Two classes and two open ends: 1/3.
  EXPECT_EQ(problem.threshold, static_cast<float>(1.0 / 3));
  EXPECT_EQ(NextSteps(fake), (std::vector<std::string>{"NextStep 0.333333"}));
  EXPECT_FALSE(Has(fake.progress, "PrepPost"));
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "The function found fits your ranking ");
  EXPECT_EQ(fake.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(fake.messages[0].owner, &bar);
  EXPECT_EQ(fake.progress.front(), "Caption Solving the problem!");
  // The order at the end matters: the caption is cleared first, and the button changes to Done as
  // the last thing the display is told.
  EXPECT_EQ(fake.progress[fake.progress.size() - 2], "Caption ");
  EXPECT_EQ(fake.progress.back(), "Button &Done");
  // The criteria hold the function: the ranking's utilities under it keep a2 before a4.
  problem.ComputeUtilities();
  // Utilities are indexed by position in the ranking, not by alternative: entry 0 is a2 and entry
  // 1 is a4.
  EXPECT_GT(problem.ranking.utility[0], problem.ranking.utility[1]);
}

// Element k of both lists belongs to the same stored function: its coefficient and its number of
// criteria with non-zero weight. The value chosen is an index into them.
struct SearchChoiceCase {
  const char* name;
  std::vector<float> kendall;
  std::vector<int> nonZero;
  int chosen;
};

std::ostream& operator<<(std::ostream& os, const SearchChoiceCase& c) { return os << c.name; }

class SearchChoice : public ::testing::TestWithParam<SearchChoiceCase> {};

// The coefficient decides first. Only among coefficients that count as equal does the number of
// weighted criteria decide, and when that is equal too the earlier slot stays.
TEST_P(SearchChoice, PrefersTheCoefficientThenMoreWeightedCriteria) {
  const SearchChoiceCase& c = GetParam();
  const int n = static_cast<int>(c.kendall.size());
  Arr1D<float> kendall;
  Arr1D<int> nonZero;
  kendall.Produce(n);
  nonZero.Produce(n);
  for (int k = 0; k < n; ++k) {
    kendall[k] = c.kendall[k];
    nonZero[k] = c.nonZero[k];
  }
  EXPECT_EQ(ChooseSearchFunction(kendall, nonZero, n), c.chosen);
}

// In OneStopsTheScanButNotTheTieBreak slots 0 and 2 both hold 1.0, and slot 2 wins with 2 criteria
// against 1, although slot 1 has 3 but only 0.9. The last three cases bracket the tie tolerance: a
// difference of 5e-7 is a tie, one of 3e-6 is not.
INSTANTIATE_TEST_SUITE_P(
    SolveDriver, SearchChoice,
    ::testing::Values(SearchChoiceCase{"GreatestCoefficient", {0.6f, 0.8f, 0.7f, 0.5f}, {2, 2, 2, 2}, 1},
                      SearchChoiceCase{"TieWonByMoreCriteria", {0.6f, 0.8f, 0.7f, 0.8f}, {2, 2, 2, 3}, 3},
                      SearchChoiceCase{"TieWithEqualCountsKeepsTheFirst", {0.6f, 0.8f, 0.7f, 0.8f}, {2, 2, 2, 2}, 1},
                      SearchChoiceCase{"FewerCriteriaNeverWin", {0.6f, 0.8f, 0.8f, 0.8f}, {2, 3, 1, 2}, 1},
                      SearchChoiceCase{"OneStopsTheScanButNotTheTieBreak", {1.0f, 0.9f, 1.0f}, {1, 3, 2}, 2},
                      SearchChoiceCase{"OnlySlotZero", {0.4f}, {0}, 0},
                      // Coefficients within the tie tolerance are equal: rounding alone does not win.
                      SearchChoiceCase{"RoundingDoesNotWin", {0.8f, 0.8000005f, 0.7f}, {3, 2, 2}, 0},
                      SearchChoiceCase{"WithinTheToleranceMoreCriteriaWin", {0.8f, 0.8000005f}, {2, 3}, 1},
                      SearchChoiceCase{"BeyondTheToleranceTheGreaterWins", {0.8f, 0.800003f}, {3, 2}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Five entries in four classes, utilities with one pair reversed and one tie broken.
float KendallOfOnePairReversedAndOneTieBroken() {
  ReferenceRanking order;
  order.Allocate(5);
  // The flag alternates from class to class, so neighbours with the same flag share one: 0 | 1 | 0
  // | 1 1 gives four classes with the last two entries tied. Entries 1 and 2 are reversed (0.7
  // before 0.8), and the tie of entries 3 and 4 is broken (0.3 and 0.2). Counting 1 and a half
  // over 10 pairs gives 1 - 4 * 1.5 / 20 = 0.7.
  const int flags[] = {0, 1, 0, 1, 1};
  const float utilities[] = {0.9f, 0.7f, 0.8f, 0.3f, 0.2f};
  for (int k = 0; k < 5; ++k) {
    order.classFlag[k] = flags[k];
    order.utility[k] = utilities[k];
  }
  return order.Kendall();
}

// The answer is queued whether or not a question is expected. Where the texts hold no question, a
// queued yes shows that the refusal did not come from the reply.
struct VerdictCase {
  const char* name;
  float kendall;
  int usescale;
  int answer;
  int accepted;
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const VerdictCase& c) { return os << c.name; }

class AutomaticVerdict : public ::testing::TestWithParam<VerdictCase> {};

// Calls the verdict alone, with a coefficient made up by the case, so the bounds can be tested to
// the last bit without finding an LP that produces them.
TEST_P(AutomaticVerdict, AcceptsByTheCoefficient) {
  const VerdictCase& c = GetParam();
  FakePlatform fake;
  fake.answers = {c.answer};
  SolveOptions options;
  options.mode = c.usescale ? ThresholdMode::Intensities : ThresholdMode::Automatic;
  options.sound = true;
  // An empty problem is enough because the verdict gets its coefficient as an argument. It is also
  // why the question reports 0 inverted pairs even at a coefficient of 0.8: there are no ranking
  // entries to compare.
  WorkingProblem problem(Problem{}, options);
  int bar = 0;
  const SolveControl control = PlatformSolveControl(&bar, &bar);
  problem.SetControl(&control);
  EXPECT_EQ(AcceptAutomatic(problem, c.kendall), c.accepted);
  EXPECT_EQ(fake.Texts(), c.texts);
  for (const auto& m : fake.messages) EXPECT_EQ(m.owner, &bar);
  // The sound comes before each message.
  EXPECT_EQ(fake.beeps, static_cast<int>(c.texts.size()));
}

// The coefficient is compared with the double 0.7, and 0.7f is about 0.69999999, so it falls
// below. The question prints two decimals, hence the float just above the bound reads 0.70 as
// well. In the intensities mode an exact fit is accepted without a message, and 0.8 is refused
// without a question.
INSTANTIATE_TEST_SUITE_P(
    SolveDriver, AutomaticVerdict,
    ::testing::Values(
        VerdictCase{"Fits", 1.0f, 0, 0, 1, {"The function found fits your ranking "}},
        VerdictCase{"FitsSilentlyWithIntensities", 1.0f, 1, 0, 1, {}},
        VerdictCase{"AcceptedOnYes", 0.8f, 0, 1, 1, {"The function found has Kendall's coeff.=0.80\n0 reference pairs inverted\nDo you accept it?"}},
        VerdictCase{"RefusedOnNo", 0.8f, 0, 0, 0, {"The function found has Kendall's coeff.=0.80\n0 reference pairs inverted\nDo you accept it?"}},
        VerdictCase{"BelowTheBound", 0.65f, 0, 1, 0, {"No function found!"}},
        VerdictCase{"SevenTenthsInSinglePrecisionIsBelowTheBound", KendallOfOnePairReversedAndOneTieBroken(), 0, 1, 0,
                    {"No function found!"}},
        // The bound is the double 0.7: the float just above it is asked, 0.7f and the float below it are not.
        VerdictCase{"TheFloatAboveSevenTenthsIsAsked", std::nextafter(0.7f, 1.0f), 0, 1, 1,
                    {"The function found has Kendall's coeff.=0.70\n0 reference pairs inverted\nDo you accept it?"}},
        VerdictCase{"TheFloatBelowSevenTenthsIsNot", std::nextafter(0.7f, 0.0f), 0, 1, 0, {"No function found!"}},
        VerdictCase{"NoQuestionWithIntensities", 0.8f, 1, 1, 0, {"No function found!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One table serves both verdict functions: intensity selects which one is called, and error is
// used by the intensity verdict only.
struct ModeVerdictCase {
  const char* name;
  bool intensity;
  int a;
  float kendall;
  float error;
  int answer;
  int result;
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const ModeVerdictCase& c) { return os << c.name; }

class ModeVerdict : public ::testing::TestWithParam<ModeVerdictCase> {};

TEST_P(ModeVerdict, ReportsTheModesResult) {
  const ModeVerdictCase& c = GetParam();
  FakePlatform fake;
  fake.answers = {c.answer};
  int bar = 0;
  WorkingProblem problem(Problem{}, {});
  const SolveControl control = PlatformSolveControl(&bar, &bar);
  problem.SetControl(&control);
  // Both verdicts can return -1 or 0 or 1 through the same variable, so the table compares the
  // number itself and not just whether the function was accepted.
  const int result = c.intensity ? IntensityVerdict(problem, c.a, c.kendall, c.error)
                                 : UserThresholdVerdict(problem, c.a, c.kendall);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(fake.Texts(), c.texts);
}

// Shared by the verdict table and the whole intensity run further down, so both expect the same
// wording.
const char* const kIntensityQuestion =
    "The function found fits your preferences and intensities\nbut doesn't fit your intensities.\n"
    "Do you accept the function?";

// The user's bound is 0.75, which a float holds exactly; the coefficient equal to it is therefore
// offered, unlike 0.7f in the automatic mode. A run passed in as -1 comes back as -1 without a
// message. With intensities the order must fit exactly before the error counts: 0.9 is refused
// outright despite the queued yes, while 1.0 with an error of 0.2 leads to the question.
INSTANTIATE_TEST_SUITE_P(
    SolveRun, ModeVerdict,
    ::testing::Values(
        ModeVerdictCase{"UserFits", false, 1, 1.0f, 0, 0, 1, {"The function found fits your preferences!"}},
        ModeVerdictCase{"UserAsksAndYes", false, 1, 0.76f, 0, 1, 1, {"The Kendall=0.760\n0 reference pairs inverted\nDo you accept the function?"}},
        ModeVerdictCase{"UserAsksAndNo", false, 1, 0.76f, 0, 0, 0, {"The Kendall=0.760\n0 reference pairs inverted\nDo you accept the function?"}},
        ModeVerdictCase{"UserBelowTheBound", false, 1, 0.74f, 0, 1, 0, {"No function found..."}},
        // 0.75 itself is offered; the float below it is not.
        ModeVerdictCase{"UserAtTheBoundAsks", false, 1, 0.75f, 0, 1, 1, {"The Kendall=0.750\n0 reference pairs inverted\nDo you accept the function?"}},
        ModeVerdictCase{"UserAFloatAboveTheBoundAsks", false, 1, std::nextafter(0.75f, 1.0f), 0, 1, 1, {"The Kendall=0.750\n0 reference pairs inverted\nDo you accept the function?"}},
        ModeVerdictCase{"UserAFloatBelowTheBoundIsRefused", false, 1, std::nextafter(0.75f, 0.0f), 0, 1, 0, {"No function found..."}},
        ModeVerdictCase{"UserFailedSilently", false, -1, 1.0f, 0, 1, -1, {}},
        ModeVerdictCase{"IntensitiesFitExactly", true, 1, 1.0f, 0.0f, 0, 1,
                        {"The function found fits your preferences and intensities"}},
        ModeVerdictCase{"IntensitiesWithErrorAsk", true, 1, 1.0f, 0.2f, 1, 1, {kIntensityQuestion}},
        ModeVerdictCase{"IntensitiesWithErrorRefused", true, 1, 1.0f, 0.2f, 0, 0, {kIntensityQuestion}},
        ModeVerdictCase{"IntensitiesOrderWrong", true, 1, 0.9f, 0.0f, 1, 0, {"No function fits your preferences!"}},
        ModeVerdictCase{"IntensitiesNotSolved", true, 0, 1.0f, 0.0f, 1, 0, {"No function fits your preferences!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts are empty when the check passes: it speaks only to refuse.
struct CheckCase {
  const char* name;
  std::vector<CritSpec> criteria;
  std::vector<std::vector<float>> alternatives;
  int result;
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class GlobalCheck : public ::testing::TestWithParam<CheckCase> {};

// Both minimums are 2. The messages must be of the system kind, which sets them apart from the
// questions and the verdicts of a solve.
TEST_P(GlobalCheck, NeedsTwoAlternativesAndTwoCriteriaInUse) {
  const CheckCase& c = GetParam();
  FakePlatform fake;
  Problem problem;
  MakeProblem(problem, c.criteria, c.alternatives);
  EXPECT_EQ(CheckSolvable(problem, PlatformSolveControl()) ? 1 : 0, c.result);
  EXPECT_EQ(fake.Texts(), c.texts);
  for (const auto& m : fake.messages) EXPECT_EQ(m.kind, MessageKind::SystemInfo);
}

INSTANTIATE_TEST_SUITE_P(
    SolveDriver, GlobalCheck,
    ::testing::Values(CheckCase{"OneAlternative", {{1, 2}, {1, 2}}, {{1, 2}}, 0, {"Too small number of alternatives "}},
                      // The second criterion does not discriminate: all alternatives agree on it.
                      CheckCase{"OneCriterionInUse",
                                {{1, 2}, {1, 2}},
                                {{1, 3}, {2, 3}},
                                0,
                                {"Too small number of activated criteria"}},
                      CheckCase{"Enough", {{1, 2}, {0, 2}}, {{1, 3}, {2, 4}}, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The check and the session both meet the same lack of alternatives, but only the check may speak;
// otherwise the user would be told twice.
TEST(SolveDriver, TooFewAlternativesAreToldOnceByTheCheckAndSolveNothing) {
  FakePlatform fake;
  Problem problem;
  MakeProblem(problem, {{1, 2}, {1, 2}}, {{1, 2}});
  int bar = 0;
  const SolveControl control = PlatformSolveControl(&bar, &bar);
  EXPECT_FALSE(CheckSolvable(problem, control));
  // A session on the problem all the same ends without a second message.
  EXPECT_EQ(SolveSession(problem, {}, control).Run().outcome, SolveOutcome::Failed);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Too small number of alternatives ");
  // No row was opened, so the session gave up before its first threshold.
  EXPECT_TRUE(NextSteps(fake).empty());
}

// The ranking loses entries in two ways here: the class of a2 disappears as a whole, while the
// class of a0 and a3 shrinks to a0 alone. The order of what remains must survive.
TEST(SolveDriver, UnusableEntriesLeaveTheRankingBeforeSolving) {
  FakePlatform fake;
  Problem original;
  FiveAlternatives(original);
  SetRanking(original, {{2}, {0, 3}, {4}});
  // a2 and a3 lie outside the use range of the first criterion.
  original.criteria[0].SetMinInUse(1.5f);
  original.criteria[0].SetMaxInUse(8.0f);
  // Built after the use range is narrowed, because the working problem takes the ranges from the
  // problem handed to it.
  WorkingProblem work(original, {});
  const SolveControl control = PlatformSolveControl();
  work.SetControl(&control);
  Problem& problem = work.problem;
  // The range 1.5 to 8 excludes a2 with its 1 and a3 with its 9, and keeps a0 with 5 and a4 with
  // 2. Four entries become two, still in two classes.
  EXPECT_EQ(work.CleanRanking(), 1);
  EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"I must delete (2) not used alternatives in ranking."}));
  ASSERT_EQ(problem.ranking.entryCount, 2);
  EXPECT_EQ(problem.ranking.alternativeIndex[0], 0);
  EXPECT_EQ(problem.ranking.alternativeIndex[1], 4);
  EXPECT_EQ(problem.ranking.ClassCount(), 2);
}

// Remembers how many polls had been made when each row of the display opened.
class PollWatch : public FakePlatform {
 public:
  std::vector<int> pollsAtStep;
  void NextStep(kor::Owner bar, float threshold) override {
    // The count is taken before the row is passed on, so it covers exactly the polls of the steps
    // before this one. The next poll, number count + 1, is the first within the new step.
    pollsAtStep.push_back(polls);
    FakePlatform::NextStep(bar, threshold);
  }
};

// The poll at which the second pass begins depends on how many pivots the first one takes, so it
// is measured in a rehearsal instead of written down. The second run repeats the same problem and
// clicks at that poll; this works because a solve makes the same pivots each time.
TEST(SolveDriver, AStopDuringTheSecondPassEndsTheRunWithoutAVerdict) {
  int firstPollOfPassTwo = 0;
  {
    // The rehearsal has a scope of its own so that its platform is gone before the one for the
    // real run is set up.
    PollWatch watch;
    SolvableProblem problem;
    FiveAlternatives(problem);
    SetRanking(problem, kImpossible);
    problem.useIdeal = problem.useAntiIdeal = 1;
    SolveAndStore(problem, nullptr, nullptr, {});
    ASSERT_GE(watch.pollsAtStep.size(), 2u);
    // Index 1 is the second row. If 9 polls had been made when it opened, the click would have to
    // come at poll 10.
    firstPollOfPassTwo = watch.pollsAtStep[1] + 1;
  }
  FakePlatform fake;
  fake.clickAtPoll = firstPollOfPassTwo;
  fake.answers = {1};
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, kImpossible);
  problem.useIdeal = problem.useAntiIdeal = 1;
  // Starts at 1 so that the 0 checked below proves that a stopped run withdraws an earlier
  // acceptance.
  problem.modelAccepted = 1;
  EXPECT_EQ(Accepted(SolveAndStore(problem, nullptr, nullptr, {})), 0);
  EXPECT_EQ(problem.modelAccepted, 0);
  // The question about stopping is the only text: a run that was stopped gives no opinion on a
  // function.
  EXPECT_EQ(fake.Texts(), (std::vector<std::string>{"Stop calculation?"}));
  EXPECT_EQ(NextSteps(fake).size(), 2u);
  // The stop comes while the ideal and anti-ideal are in use, so this shows that the ranking is
  // put back on the way out of a broken-off run too.
  ASSERT_EQ(problem.ranking.entryCount, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(problem.ranking.alternativeIndex[k], k);
  EXPECT_EQ(problem.ranking.ClassCount(), 3);
  EXPECT_EQ(fake.waitDepth, 0);
  EXPECT_EQ(fake.progress.back(), "Button &Done");
}

TEST(SolveDriver, WithoutItsFunctionSetTheSearchSolvesNothing) {
  FakePlatform fake;
  Problem original;
  FiveAlternatives(original);
  SetRanking(original, kImpossible);
  WorkingProblem work(original, {});
  // No criterion in use: the set has no layout to be produced with.
  work.problem.criteriaInUse = 0;
  // The value -5 cannot come from a solve, so finding it again shows that the output was not
  // written.
  float K = -5, delta = -5, F = -5;
  EXPECT_EQ(work.FindFirstFunction(K, delta, F), 0);
  EXPECT_EQ(fake.polls, 0);
  EXPECT_TRUE(fake.progress.empty());
  EXPECT_EQ(K, -5);
  // No function was taken, so there is nothing a later step could start from.
  EXPECT_EQ(work.last, nullptr);
}

struct UserRunCase {
  const char* name;
  std::vector<std::vector<int>> ranking;
  int funcOK;
  std::vector<std::string> steps;
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const UserRunCase& c) { return os << c.name; }

class UserThresholdRun : public ::testing::TestWithParam<UserRunCase> {};

// The given threshold is used as it stands, with no search over others, and post-optimality
// follows only if the function does not fit.
TEST_P(UserThresholdRun, SolvesWithTheGivenThreshold) {
  const UserRunCase& c = GetParam();
  FakePlatform fake;
  SolvableProblem problem;
  FiveAlternatives(problem);
  SetRanking(problem, c.ranking);
  CheckSolvable(problem);
  RunMode options;
  options.userThreshold = true;
  options.threshold = 0.05f;
  EXPECT_EQ(Accepted(SolveAndStore(problem, nullptr, nullptr, options)), c.funcOK);
  // The stored threshold remains the user's own even when the post-optimality passes have run
  // after it.
  EXPECT_EQ(problem.threshold, 0.05f);
  EXPECT_EQ(NextSteps(fake), c.steps);
  EXPECT_EQ(fake.Texts(), c.texts);
}

// The last two rows of the second case, 0 and 0.01, are this mode's tolerances; they differ from
// the 0.001, 0.041 and 0.081 of the automatic search. The best coefficient for this ranking is
// below 0.75, so no question is asked.
INSTANTIATE_TEST_SUITE_P(SolveRun, UserThresholdRun,
                         ::testing::Values(UserRunCase{"Fits",
                                                       kReproducible,
                                                       1,
                                                       {"NextStep 0.05"},
                                                       {"The function found fits your preferences!"}},
                                           UserRunCase{"PostOptimalityThenBelowTheBound",
                                                       kImpossible,
                                                       0,
                                                       {"NextStep 0.05", "NextStep 0", "NextStep 0.01"},
                                                       {"No function found..."}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The automatic mode drops unusable entries and goes on. The two modes tested here keep the
// ranking as given, so they have to refuse it before index 7 is used on five alternatives.
TEST(SolveRun, ModesThatKeepTheRankingRefuseAnEntryWithoutItsAlternative) {
  for (int intensities : {0, 1}) {
    FakePlatform fake;
    SolvableProblem problem;
    FiveAlternatives(problem);
    SetRanking(problem, kReproducible);
    // An alternative deleted after ranking leaves its entry behind, beyond the last alternative.
    problem.ranking.alternativeIndex[1] = 7;
    problem.useIntensities = intensities;
    CheckSolvable(problem);
    RunMode options;
    options.userThreshold = !intensities;
    options.threshold = 0.05f;
    EXPECT_EQ(Accepted(SolveAndStore(problem, nullptr, nullptr, options)), 0);
    // A solve polls at least once, so a count of 0 shows that none was started.
    EXPECT_EQ(fake.polls, 0);
    // The refusal is the same, but each mode words it in its own way.
    EXPECT_EQ(fake.Texts(), intensities ? std::vector<std::string>{"No function fits your preferences!"}
                                        : std::vector<std::string>{kNotSolvedReliably});
  }
}

TEST(SolveRun, IntensitiesAskForTheirDifferences) {
  struct Row {
    int better;
    float high, low;
    int answer;
    int funcOK;
    std::vector<std::string> texts;
  };
  // The difference asked for is high minus low, so the first row asks for 0.4 and the others for
  // 1. For a0 over a4 at most 0.75 can be had: 2 lies a quarter of the way from 1 to 5, so a4
  // earns a quarter of what a0 earns, and a0 earns at most 1. The fit is then inexact and the
  // answer decides.
  const Row rows[] = {
      {2, 0.9f, 0.5f, 0, 1, {"The function found fits your preferences and intensities"}},
      {2, 1.0f, 0.0f, 0, 1, {"The function found fits your preferences and intensities"}},
      // a0 cannot be worth a whole unit more than a4, a quarter of the way up
      // from the worst values: the order holds, the intensity does not.
      {0, 1.0f, 0.0f, 1, 1, {kIntensityQuestion}},
      {0, 1.0f, 0.0f, 0, 0, {kIntensityQuestion}},
  };
  for (const Row& r : rows) {
    FakePlatform fake;
    fake.answers = {r.answer};
    SolvableProblem problem;
    FiveAlternatives(problem);
    SetRanking(problem, {{r.better}, {4}});
    // Intensities, like utilities, are indexed by ranking entry: 0 is the better alternative, 1 is
    // a4.
    problem.ranking.intensity[0] = r.high;
    problem.ranking.intensity[1] = r.low;
    problem.ranking.intensitiesOn = 1;
    problem.useIntensities = 1;
    CheckSolvable(problem);
    EXPECT_EQ(Accepted(SolveAndStore(problem, nullptr, nullptr, {})), r.funcOK) << r.high << " " << r.low;
    EXPECT_EQ(fake.Texts(), r.texts) << r.high << " " << r.low;
    // No threshold is searched in this mode, so its single row is labelled -1.
    EXPECT_EQ(NextSteps(fake), (std::vector<std::string>{"NextStep -1"}));
  }
}

// Calls the working problem directly, so that the threshold it falls back on can be read without a
// verdict or a message in between.
TEST(SolveRun, IntensityModeBeforeAnyThresholdSearchAsksForTheStartingThreshold) {
  FakePlatform fake;
  Problem original;
  FiveAlternatives(original);
  SetRanking(original, kReproducible);
  CheckSolvable(original);
  // No confirmed intensities: the preference row asks for the threshold itself.
  SolveOptions options;
  options.mode = ThresholdMode::Intensities;
  WorkingProblem work(original, options);
  float E = -1, K = -1;
  ASSERT_EQ(work.SolveWithIntensities(E, K), 1);
  EXPECT_EQ(work.ChosenThreshold(), 0.1f);
  work.ComputeUtilities();
  // The utilities differ by the threshold itself, not just by at least that much, which is why the
  // error below is exactly 0.
  EXPECT_FLOAT_EQ(work.problem.ranking.utility[0] - work.problem.ranking.utility[1], 0.1f);
  EXPECT_EQ(K, 1.0f);
  EXPECT_EQ(E, 0.0f);
}

// Compares two complete runs, one with the pivot that skips work and one with the dense reference.
// Any difference in a single bit could change a later choice of pivot or pass, so the function,
// the display, the messages and the threshold must all agree.
TEST(SkippingPivot, MatchesTheDenseReferenceOnWholeSolves) {
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    // Drawn once per round and used to start a fresh generator for each of the two runs, so both
    // get the same problem.
    const unsigned seed = random();
    std::vector<uint32_t> bits[2];
    std::vector<std::string> progress[2], texts[2];
    float delta[2];
    for (int dense = 0; dense < 2; ++dense) {
      FakePlatform fake;
      SolvableProblem problem;
      std::mt19937 problemRandom(seed);
      RandomProblem(problemRandom, problem, 14, 4);
      // Concave functions alternate by round and the ideal joins every third round, so over six
      // rounds each combination of the two occurs.
      problem.concaveFunctions = round % 2;
      problem.useIdeal = round % 3 == 0;
      // The dense reference replaces the tableau's pivot, so the run must not be left to choose
      // another engine.
      problem.engineKind = EngineKind::Tableau;
      RunMode mode;
      // The reference is installed before the engine is opened, so it is in place from the first
      // pivot on. The check for a tableau is needed because the opener may be called without one.
      if (dense)
        mode.opener = [](EngineKind engine, const LpData& lp, Tableau* tableau) {
          if (tableau) UseDenseReference(*tableau);
          return LpRunner::OpenEngine(engine, lp, tableau);
        };
      SolveAndStore(problem, nullptr, nullptr, mode);
      // Compared as bit patterns, since a tolerance would hide the first small deviation.
      bits[dense] = FunctionBits(problem);
      progress[dense] = fake.progress;
      texts[dense] = fake.Texts();
      delta[dense] = problem.threshold;
    }
    EXPECT_EQ(bits[0], bits[1]) << "round " << round;
    EXPECT_EQ(progress[0], progress[1]) << "round " << round;
    EXPECT_EQ(texts[0], texts[1]) << "round " << round;
    EXPECT_EQ(delta[0], delta[1]) << "round " << round;
  }
}

}  // namespace

namespace {

TEST(SolveRun, TheUserThresholdModeAlwaysEndsWithAVerdict) {
  // The first post-optimality LP asks for no more error than the optimum: a
  // bound rounded below it used to leave that LP unsolvable and the mode
  // ended without a word.
  std::mt19937 random(11);
  const float thresholds[] = {0.01f, 0.05f, 0.1f};
  int questions = 0;
  for (int round = 0; round < 300; ++round) {
    FakePlatform fake;
    fake.defaultAnswer = 1;
    SolvableProblem problem;
    // The sizes run from 4 to 12 alternatives and from 2 to 4 criteria. The thresholds also follow
    // round % 3, so 0.01 goes with two criteria, 0.05 with three and 0.1 with four.
    RandomProblem(random, problem, 4 + round % 9, 2 + round % 3);
    // Problems that cannot be solved are skipped here, since their message would come from the
    // check and not from the verdict.
    if (!CheckSolvable(problem) || !problem.CleanRanking()) continue;
    RunMode options;
    options.userThreshold = true;
    options.threshold = thresholds[round % 3];
    SolveAndStore(problem, nullptr, nullptr, options);
    const std::vector<std::string> texts = fake.Texts();
    // Exactly one text means that the mode neither ended in silence nor spoke twice.
    ASSERT_EQ(texts.size(), 1u) << "round " << round;
    EXPECT_NE(texts[0], kPostoptFailed) << "round " << round;
    EXPECT_NE(texts[0], kNotSolvedReliably) << "round " << round;
    // Adds 1 when the text begins as the question about a function that does not fit exactly,
    // which can be asked only after the post-optimality passes.
    questions += texts[0].rfind("The Kendall=", 0) == 0;
  }
  // The runs reach the post-optimality passes and the question after them.
  EXPECT_GT(questions, 20);
}

}  // namespace

namespace {

// Solves the pass LP of work's problem at threshold and takes its function.
int SolvePass(WorkingProblem& work, float threshold) {
  // A single job on a single thread is enough, as there is one LP, at index 0.
  LpJobs jobs(1);
  jobs.Add(PassLpWork(work.Formulation(), work.ParametersAt(threshold), work.setup));
  const int solved = work.ShowLp(jobs, 0);
  // The utilities are derived from the function in the criteria, so they are computed only after a
  // solution was taken. The value returned is the LP's own status and stays 1 even if the solution
  // is not taken.
  if (solved == 1 && work.TakeSolution()) work.ComputeUtilities();
  return solved;
}

// The problem solved with the threshold search's first threshold, as the
// function the post-optimality analysis starts from, and where it came from.
std::unique_ptr<WorkingProblem> SolvedStart(const std::vector<std::vector<int>>& ranking,
                                            WorkingProblem::PostoptStart& start, const SolveControl& control) {
  Problem original;
  FiveAlternatives(original);
  SetRanking(original, ranking);
  CheckSolvable(original);
  auto work = std::make_unique<WorkingProblem>(original, SolveOptions{});
  // Only the address is stored, so the control must live at least as long as the problem returned.
  // The tests therefore declare it before they call this function.
  work->SetControl(&control);
  // The breakpoints shape the LP, so they have to be placed before the formulation is made.
  work->problem.PlaceAllBreakpoints();
  // A fatal assertion cannot be used in a function that returns a value; a failure is recorded
  // here and the caller goes on.
  EXPECT_EQ(SolvePass(*work, 0.1f), 1);
  start = {work->Formulation(), work->ParametersAt(0.1f), work->last};
  return work;
}

struct PostoptCase {
  const char* name;
  std::vector<std::vector<int>> ranking;
  float startKendall;  // what the caller says of its function
  std::vector<std::string> steps;
  bool reachesOne;
};

std::ostream& operator<<(std::ostream& os, const PostoptCase& c) { return os << c.name; }

class PostoptAnalysis : public ::testing::TestWithParam<PostoptCase> {};

// Each case tells the analysis what coefficient its starting function has. The number need not be
// the true one, which lets the same start be presented as hopeless or as already fitting.
TEST_P(PostoptAnalysis, RunsItsPassesUntilAFunctionFits) {
  const PostoptCase& c = GetParam();
  FakePlatform fake;
  WorkingProblem::PostoptStart start;
  const SolveControl control = PlatformSolveControl();
  const auto work = SolvedStart(c.ranking, start, control);
  const float F = work->GoalValue();
  // The start was solved on the same platform, so its rows are removed before those of the
  // analysis are compared.
  fake.progress.clear();
  float Kend = -5, fNewError = -5;
  EXPECT_EQ(work->RunPostOptimality(start, F, c.startKendall, Kend, fNewError), 1);
  EXPECT_EQ(NextSteps(fake), c.steps);
  EXPECT_EQ(Kend == 1.0f, c.reachesOne) << Kend;
  EXPECT_GE(Kend, c.startKendall);
  // The error reported is the largest single error of the function taken, when one was taken.
  if (Kend > c.startKendall) {
    EXPECT_GE(fNewError, 0.0f);
  } else {
    // Without a better function the error output is not written, while the coefficient still
    // receives the starting value.
    EXPECT_EQ(fNewError, -5);
  }
  EXPECT_EQ(fake.waitDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SolveDriver, PostoptAnalysis,
    ::testing::Values(PostoptCase{"AFittingFunctionEndsThePassesAtOnce", kReproducible, 0.5f, {"NextStep 0.001"}, true},
                      PostoptCase{"AStartThatFitsNeedsNoPass", kImpossible, 1.0f, {}, true},
                      PostoptCase{"OtherwiseThreePasses",
                                  kImpossible,
                                  0.0f,
                                  {"NextStep 0.001", "NextStep 0.041", "NextStep 0.081"},
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolveDriver, PostoptimalityWithoutItsSlotsFindsNothing) {
  FakePlatform fake;
  WorkingProblem::PostoptStart start;
  const SolveControl control = PlatformSolveControl();
  const auto work = SolvedStart(kImpossible, start, control);
  Problem& problem = work->problem;
  const float F = work->GoalValue();
  const std::vector<uint32_t> before = FunctionBits(problem);
  fake.progress.clear();
  // No criterion in use: the set of functions has no layout to be produced with.
  problem.criteriaInUse = 0;
  float Kend = -5, fNewError = -5;
  // The return value is 1 even though nothing was done: finding no better function is not a
  // failure, and the caller keeps the one it has.
  EXPECT_EQ(work->RunPostOptimality(start, F, 0.5f, Kend, fNewError), 1);
  EXPECT_EQ(Kend, -5);
  EXPECT_EQ(fNewError, -5);
  EXPECT_TRUE(NextSteps(fake).empty());
  EXPECT_TRUE(fake.messages.empty());
  // The number of criteria in use is restored first, so that the function is read over the same
  // criteria as before.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  EXPECT_EQ(FunctionBits(problem), before);
}

// Counts the rows the progress display opened.
class StepCount : public FakePlatform {
 public:
  int steps = 0;
  void NextStep(kor::Owner bar, float threshold) override {
    // Counted before the row is passed on, so during a pass steps is that pass's number, starting
    // from 1.
    ++steps;
    FakePlatform::NextStep(bar, threshold);
  }
};

// Failed passes leave no function behind, so slots and passes drift apart: pass 3 fills slot 1.
// The chosen function must bring its own threshold with it and not the one that stands at its
// slot's index.
TEST(SolveDriver, WhenPassTwoFailsPassThreeTakesSlotOneWithItsOwnThreshold) {
  StepCount fake;
  Problem original;
  // Two criteria, five alternatives in three classes: a smaller threshold fits better.
  MakeProblem(original, {{0, 2}, {1, 5}}, {{2, 3.5f}, {9.5f, 10}, {5, 0.5f}, {6, 4}, {8, 3.5f}});
  SetRanking(original, {{2, 3}, {0, 1}, {4}});
  ASSERT_TRUE(CheckSolvable(original));
  // The LPs of passes 2 and 4 are corrupted at every pivot: their solutions fail
  // the check, and the tableau is the one engine asked for. The passes are
  // solved in turn, each while its row is open.
  SolveOptions options;
  options.engine = EngineKind::Tableau;
  WorkingProblem work(original, options);
  const SolveControl control = PlatformSolveControl();
  work.SetControl(&control);
  Problem& problem = work.problem;
  ASSERT_EQ(work.CleanRanking(), 1);
  problem.PlaceAllBreakpoints();
  // With one thread the passes are solved in the order of their rows. With several, the step count
  // read by the pivot hook could belong to another pass.
  work.SetThreads(1);
  work.setup.opener = [&fake](EngineKind engine, const LpData& lp, Tableau* tableau) {
    tableau->PivotHook = [&fake](Tableau& p) {
      p.TRTransformAll();
      // The real pivot is made first and then the right side of its row is shifted by 1, so the
      // final solution misses the LP as given. The second, careful attempt is spoilt in the same
      // way and cannot rescue the pass.
      if (fake.steps == 2 || fake.steps == 4) p.RightV[p.CenR] += 1.0;
    };
    return LpRunner::OpenEngine(engine, lp, tableau);
  };
  float K = -5, delta = -5, F = -5;
  ASSERT_EQ(work.FindFirstFunction(K, delta, F), 1);
  float t[kSearchSteps];
  // Three classes without extremes give 1/4, 1/8, 1/12 and 0.01, so t[2] = 1/12 is the threshold
  // of pass 3.
  SearchThresholds(3, 0, t);
  // Two functions were stored, from passes 1 and 3; the second is the better one
  // (two of its utilities within a tie of each other, which Kendall counts as tied).
  std::vector<std::string> kendalls;
  for (const auto& p : fake.progress)
    if (p.rfind("DispKendall", 0) == 0) kendalls.push_back(p);
  EXPECT_EQ(kendalls, (std::vector<std::string>{"DispKendall 0.100", "DispKendall 0.500"}));
  EXPECT_FLOAT_EQ(K, 0.5f);
  // Looking the threshold up by slot would give t[1] = 1/8, which belongs to the pass that failed.
  EXPECT_EQ(delta, t[2]);
  EXPECT_EQ(work.ChosenThreshold(), t[2]);
  EXPECT_GT(F, 0.0f);
  // The function in the criteria is pass 3's: solving with its threshold again gives it back.
  const std::vector<uint32_t> chosen = FunctionBits(problem);
  // The hook could still spoil a solve at the present step count, so engines are opened in the
  // ordinary way again before the comparison.
  work.setup.opener = nullptr;
  ASSERT_EQ(SolvePass(work, t[2]), 1);
  EXPECT_EQ(FunctionBits(problem), chosen);
  EXPECT_EQ(work.GoalValue(), F);
}

}  // namespace

namespace {

// An engine's session whose solutions carry, as another engine's rounding
// might, 1e-9 where they hold a weight of 0 (the last weight giving it back).
class LastDigitsSession : public LpSession {
 public:
  LastDigitsSession(std::unique_ptr<LpSession> inner, const LpData& lp) : inner_(std::move(inner)) {
    // The weights are the columns of the row that sums them to 1.
    for (int i = lp.rows - 1; i >= 0 && weights_.empty(); --i) {
      if (lp.rhs[i] != 1.0) continue;
      std::vector<int> columns;
      bool ones = true;
      for (const LpEntry& e : lp.entries)
        if (e.row == i) {
          columns.push_back(e.col);
          ones = ones && e.value == 1.0;
        }
      if (ones) weights_ = columns;
    }
  }
  LpResult Solve(const LpProgress& progress) override {
    LpResult r = inner_->Solve(progress);
    // A result without a solution, or an LP in which no row of weights was found, is passed on
    // unchanged.
    if (r.status != LpStatus::Optimal || weights_.empty()) return r;
    // The largest weight gives up the small amounts because it can spare them: it stays positive,
    // and the weights still sum to 1. With two weights at 0 it loses 2e-9.
    int largest = weights_[0];
    for (int j : weights_)
      if (r.x[j] > r.x[largest]) largest = j;
    for (int j : weights_)
      if (r.x[j] == 0.0) {
        r.x[j] = 1e-9;
        r.x[largest] -= 1e-9;
      }
    return r;
  }
  // This and the calls below go straight to the wrapped session. Its basis and its further solves
  // are not affected by the changed digits, which exist only in the result handed out.
  void SetRhs(int row, double value) override { inner_->SetRhs(row, value); }
  void SetCost(const std::vector<double>& cost) override { inner_->SetCost(cost); }
  EngineKind Kind() const override { return inner_->Kind(); }
  LpBasis FinalBasis() const override { return inner_->FinalBasis(); }
  void StartFrom(const LpBasis& basis) override { inner_->StartFrom(basis); }

 private:
  std::unique_ptr<LpSession> inner_;
  std::vector<int> weights_;
};

// Passes whose coefficients tie are told apart by their criteria of non-zero
// weight: a weight an engine leaves at 1e-9 is one the other leaves at 0, and
// the pass chosen must not follow it. On random problems whose passes tie,
// each engine chooses the same pass with and without those last digits.
TEST(SolveDriver, TiedPassesAreChosenAlikeWhateverTheLastDigitsOfTheWeights) {
  std::mt19937 random(13);
  int tied = 0;
  for (int round = 0; round < 400; ++round) {
    Problem problem;
    RandomProblem(random, problem, 4 + round % 10, 2 + round % 3);
    if (!CheckSolvable(problem)) continue;
    // Each engine is compared with itself, not with the other, so a difference can come only from
    // the added digits.
    for (EngineKind engine : {EngineKind::Tableau, EngineKind::Library}) {
      float chosen[2] = {0, 0};
      bool ties = false;
      for (int digits = 0; digits < 2; ++digits) {
        SolveOptions options;
        options.engine = engine;
        // One job keeps the two runs alike in everything but the wrapper.
        options.jobs = 1;
        SolveControl control;
        // Answers 0 to every message, which declines the questions, so a run never waits and no
        // platform is needed.
        control.message = [](kor::MessageKind, const std::string&) { return 0; };
        SolveSession session(problem, options, control);
        if (digits)
          session.OpenEnginesWith([](EngineKind kind, const LpData& lp, Tableau* tableau) {
            return std::make_unique<LastDigitsSession>(LpRunner::OpenEngine(kind, lp, tableau), lp);
          });
        const SolveReport report = session.Run();
        // The passes differ in their thresholds, so the threshold tells which pass was chosen.
        chosen[digits] = report.threshold;
        // Looks at each pair of passes once and asks for exactly equal coefficients. Passes
        // without a coefficient are left out, since their value means nothing.
        for (size_t a = 0; a < report.passes.size(); ++a)
          for (size_t b = a + 1; b < report.passes.size(); ++b)
            ties = ties || (report.passes[a].hasKendall && report.passes[b].hasKendall &&
                            report.passes[a].kendall == report.passes[b].kendall);
      }
      // Counted per engine, so a round can add up to 2.
      tied += ties;
      EXPECT_EQ(chosen[1], chosen[0]) << "round " << round << " engine " << EngineName(engine);
    }
  }
  // Without enough ties the choice would rest on the coefficients alone, and the comparison above
  // would pass without testing the weights.
  EXPECT_GT(tied, 50);
}

}  // namespace
