/*
 * Checks a criterion's scale and its piecewise linear utility function, then the evaluations that
 * an alternative holds. The placement tests go through the setters, which must run before
 * PlaceBreakpoints since it works from the direction, range and number of breakpoints they store.
 * The interpolation tests use SetFunction instead, which writes both arrays directly and so does
 * not depend on placement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "index_fault_guard.h"
#include "model/criterion.h"

namespace {

// The size of breakpoints alone sets Breaks and bounds the loop, so ut needs at least as many
// values. Breaks is set by hand because Produce sizes only the array it is called on.
void SetFunction(Criterion& c, const std::vector<float>& breakpoints, const std::vector<float>& ut) {
  c.Breaks = static_cast<int>(breakpoints.size());
  c.breakpoints.Produce(c.Breaks);
  c.utilities.Produce(c.Breaks);
  for (int i = 0; i < c.Breaks; ++i) {
    c.breakpoints[i] = breakpoints[i];
    c.utilities[i] = ut[i];
  }
}

TEST(Criterion, DefaultsAndBreakpointCountBelowTwoIgnored) {
  Criterion c;
  EXPECT_EQ(c.Breaks, 2);
  EXPECT_EQ(c.direction, 1);
  EXPECT_EQ(c.decimals, 2);
  EXPECT_EQ(c.Active, 1);
  EXPECT_TRUE(c.name.empty());
  // Breaks is already 2 while no breakpoint is stored: the number is kept apart from the arrays,
  // which PlaceBreakpoints fills.
  EXPECT_EQ(c.breakpoints.count, 0);
  c.SetBreaks(1);
  c.SetBreaks(0);
  EXPECT_EQ(c.Breaks, 2);
  c.SetBreaks(5);
  EXPECT_EQ(c.Breaks, 5);
}

// maxInUse only says whether maxUse is applied; at 0 the scale runs up to maxValue and maxUse is
// ignored.
struct BreakpointCase {
  int kind;
  float minValue, maxValue;
  int maxInUse;
  float maxUse;
  int breaks;
  std::vector<float> breakpoints;
};

class PlaceBreakpoints : public testing::TestWithParam<BreakpointCase> {};

TEST_P(PlaceBreakpoints, PlacesBreakpointsFromWorstToBestAndZeroesUtilities) {
  const BreakpointCase& p = GetParam();
  Criterion c;
  c.SetDirection(p.kind);
  c.SetMinVal(p.minValue);
  c.SetMaxVal(p.maxValue);
  if (p.maxInUse) c.SetMaxInUse(p.maxUse);
  c.SetBreaks(p.breaks);
  ASSERT_EQ(c.PlaceBreakpoints(), 1);
  EXPECT_EQ(std::vector(c.breakpoints.begin(), c.breakpoints.end()), p.breakpoints);
  EXPECT_EQ(std::vector(c.utilities.begin(), c.utilities.end()), std::vector<float>(p.breaks, 0.0f));
}

// Four breakpoints on [10, 40] lie (40 - 10) / 3 = 10 apart. Kind 0 starts at 40 and steps down,
// because the highest value is its worst. With a use limit of 30 and three breakpoints the step is
// (30 - 10) / 2 = 10, and the scale ends at 30 instead of 40.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceBreakpoints,
                         testing::Values(BreakpointCase{1, 10, 40, 0, 0, 4, {10, 20, 30, 40}},
                                         BreakpointCase{0, 10, 40, 0, 0, 4, {40, 30, 20, 10}},
                                         BreakpointCase{0, 0, 1, 0, 0, 3, {1, 0.5f, 0}},
                                         BreakpointCase{1, 10, 40, 1, 30, 3, {10, 20, 30}},
                                         // inner breakpoints accumulate: 0.1 added twice is not 0.2f * 1
                                         BreakpointCase{1, 0, 0.3f, 0, 0, 4,
                                                  {0, 0.1f, static_cast<float>(0.1f + 0.1f), 0.3f}}));

TEST(Criterion, AllowValueOnlyLooksAtTheUseBounds) {
  Criterion c;
  c.SetMinVal(10);
  c.SetMaxVal(40);
  c.SetMaxInUse(30);
  // Only the upper use bound is set here, and it is inclusive: 30 passes and 35 does not, though
  // 35 lies within the range. 5 passes despite the minimum of 10, until SetMinInUse(6) adds a
  // lower use bound. UseAll lifts the limits again, so 35 is allowed.
  const std::vector<std::pair<float, int>> cases = {{35, 0}, {40, 0}, {30, 1}, {5, 1}};
  for (const auto& [v, allowed] : cases) EXPECT_EQ(c.AllowValue(v), allowed) << v;
  c.SetMinInUse(6);
  EXPECT_EQ(c.AllowValue(5), 0);
  c.UseAll();
  EXPECT_EQ(c.AllowValue(35), 1);
}

struct UtCase {
  std::vector<float> breakpoints, ut;
  float x, expected;
};

class UtilityAt : public testing::TestWithParam<UtCase> {};

TEST_P(UtilityAt, InterpolatesOnTheSegmentHoldingX) {
  const UtCase& p = GetParam();
  Criterion c;
  SetFunction(c, p.breakpoints, p.ut);
  EXPECT_FLOAT_EQ(c.UtilityAt(p.x), p.expected);
}

// At 15 the second segment gives 0.2 + 0.5 * (0.5 - 0.2) = 0.35. Falling breakpoints work the same
// way: 15 is halfway from 20 to 10, so it gets half of 0.3. At 30 the slope of segment 0, 0.02 per
// unit, gives 0.6, which is more than the best breakpoint's 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, UtilityAt,
                         testing::Values(UtCase{{0, 10, 20}, {0, 0.2f, 0.5f}, 5, 0.1f},
                                         UtCase{{0, 10, 20}, {0, 0.2f, 0.5f}, 10, 0.2f},
                                         UtCase{{0, 10, 20}, {0, 0.2f, 0.5f}, 15, 0.35f},
                                         UtCase{{0, 10, 20}, {0, 0.2f, 0.5f}, 20, 0.5f},
                                         // outside every segment: the line through segment 0
                                         UtCase{{0, 10, 20}, {0, 0.2f, 0.5f}, 30, 0.6f},
                                         UtCase{{20, 10, 0}, {0, 0.3f, 0.4f}, 15, 0.15f},
                                         UtCase{{20, 10, 0}, {0, 0.3f, 0.4f}, 0, 0.4f},
                                         // a scale of no width: the left end's utility, not 0/0
                                         UtCase{{7, 7, 7}, {0, 0.2f, 0.5f}, 7, 0},
                                         UtCase{{7, 7}, {0.1f, 0.3f}, 7, 0.1f}));

// 10 ends segment 0 and starts segment 1, and the left one wins. A value outside the scale, such
// as -3, also gives 0, in line with UtilityAt using segment 0 there.
TEST(Criterion, InnerBreakpointBelongsToTheLeftSegment) {
  Criterion c;
  SetFunction(c, {0, 10, 20}, {0, 0.2f, 0.5f});
  EXPECT_EQ(c.LeftBreakpointOf(10), 0);
  EXPECT_EQ(c.LeftBreakpointOf(10.5f), 1);
  EXPECT_EQ(c.LeftBreakpointOf(-3), 0);
}

TEST(Criterion, CopyLeavesDecimalsAndFlagsOfTheTarget) {
  Criterion source;
  source.Define("Price", "EUR");
  source.decimals = 4;
  source.Defined = 1;
  source.SetDirection(0);
  SetFunction(source, {3, 2, 1}, {0, 0.5f, 1});
  Criterion target;
  target = source;
  EXPECT_EQ(target.name, "Price");
  EXPECT_EQ(target.unit, "EUR");
  EXPECT_EQ(target.direction, 0);
  EXPECT_EQ(std::vector(target.breakpoints.begin(), target.breakpoints.end()), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(std::vector(target.utilities.begin(), target.utilities.end()), (std::vector<float>{0, 0.5f, 1}));
  // The source holds 4 and 1 in these two fields, while the target keeps its defaults. Code that
  // assigns a criterion and needs them must copy them itself.
  EXPECT_EQ(target.decimals, 2);
  EXPECT_EQ(target.Defined, 0);
}

TEST(Criterion, IsBetweenIncludesBothEndsInEitherOrder) {
  EXPECT_EQ(IsBetween(1, 1, 2), 1);
  // The bounds may come in falling order, as the breakpoints of a criterion of direction 0 do.
  EXPECT_EQ(IsBetween(2, 3, 2), 1);
  EXPECT_EQ(IsBetween(2.5f, 3, 2), 1);
  EXPECT_EQ(IsBetween(4, 3, 2), 0);
}

// index is read only when add is false; the adding cases pass 0 as a filler.
struct EvaluationCase {
  std::vector<float> before;
  bool add;  // AddCrits(3) or DeleteCriterion(index)
  int index;
  std::vector<float> after;
};

class AlternativeEvaluations : public testing::TestWithParam<EvaluationCase> {};

TEST_P(AlternativeEvaluations, AddAndRemove) {
  const EvaluationCase& p = GetParam();
  Alternative a;
  a.Value = p.before;
  // Value is written directly here, so CritNumber has to be set to match it.
  a.CritNumber = static_cast<int>(p.before.size());
  // Both calls return 1 in these cases, even DeleteCriterion(5) on three evaluations, which
  // removes nothing. A caller cannot tell from the result whether a value went away.
  EXPECT_EQ(p.add ? a.AddCrits(3) : a.DeleteCriterion(p.index), 1);
  EXPECT_EQ(a.Value, p.after);
  EXPECT_EQ(a.CritNumber, static_cast<int>(p.after.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AlternativeEvaluations,
                         testing::Values(EvaluationCase{{}, true, 0, {0, 0, 0}},
                                         EvaluationCase{{1, 2}, true, 0, {1, 2, 0, 0, 0}},
                                         EvaluationCase{{1, 2, 3}, false, 0, {2, 3}},
                                         EvaluationCase{{1, 2, 3}, false, 5, {1, 2, 3}}));

TEST(Alternative, BadEvaluationIndexReports123AndUsesEvaluationZero) {
  ExpectIndexFaults faults;
  Alternative a;
  a.Produce("A", 2);
  a[0] = 7;
  // Index 2 is one past the two evaluations, so the read falls back to evaluation 0. The reported
  // text is fixed and does not name the bad index.
  EXPECT_EQ(a[2], 7);
  EXPECT_EQ(faults.Texts(), std::vector<std::string>{"123"});
}

TEST(Alternative, DestroyLeavesItNamelessEmptyAndUnused) {
  Alternative a;
  a.Produce("A", 3);
  a.Destroy();
  EXPECT_TRUE(a.Name.empty());
  EXPECT_EQ(a.CritNumber, 0);
  EXPECT_TRUE(a.Value.empty());
  EXPECT_EQ(a.IsUsed, 0);
}

}  // namespace
