/*
 * Checks the table that holds a utility for each position of a ranking: its default values, the
 * limits on a value the user sets, and the conversion to and from scroll bar positions.
 * Neighbouring positions with equal flags form one class, so it is a change of flag, not its
 * value, that starts the next class. Make fills a table from flags and utilities, and the tests
 * then change or query it by position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/intensity_table.h"

namespace {

// A table of the given class flags and utilities.
void Make(Rank& r, const std::vector<int>& flags, const std::vector<float>& ut = {}) {
  // ASSERT_TRUE works only in a function returning void, and on failure it leaves Make but not the
  // test that called it.
  ASSERT_TRUE(r.Produce(static_cast<int>(flags.size())));
  for (int k = 0; k < r.Count; ++k) {
    r.Class[k] = flags[k];
    r.alternativeIndex[k] = k;
    if (!ut.empty()) r.UT[k] = ut[k];
  }
}

std::vector<float> Utilities(const Rank& r) { return std::vector<float>(r.UT.begin(), r.UT.end()); }

TEST(IntensityTable, DefaultUtilitiesStepDownFromClassToClass) {
  Rank r;
  Make(r, {0, 0, 1, 0});  // three classes share 0.8 below 0.9
  r.SetBlind();
  const std::vector<float> ut = Utilities(r);
  // The flags 0, 0, 1, 0 make three classes, as the last 0 follows a 1 and does not rejoin the
  // first class. The step is about 0.267, giving 0.9, 0.9, 0.633 and 0.367.
  const float step = 0.8f / 3;
  EXPECT_EQ(ut[0], 0.9f);
  EXPECT_EQ(ut[1], 0.9f);
  EXPECT_FLOAT_EQ(ut[2], 0.9f - step);
  EXPECT_FLOAT_EQ(ut[3], 0.9f - 2 * step);
}

TEST(IntensityTable, ATableThatCannotBeMadeStaysEmptyAndSaysSo) {
  Rank r;
  Make(r, {0, 1});
  // The table already holds two positions here, so this also checks that a failed Produce drops
  // the old contents and leaves Count and UT agreeing on empty.
  const Outcome made = r.Produce(-1);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().kind, FaultKind::NoMemory);
  EXPECT_EQ(made.error().text, "Unable to produce data!");
  EXPECT_EQ(r.Count, 0);
  EXPECT_EQ(r.UT.count, 0);
}

TEST(IntensityTable, SettingAPositionSetsItsWholeClass) {
  Rank r;
  Make(r, {0, 1, 1, 0}, {0.9f, 0.6f, 0.6f, 0.3f});
  // Position 2 is in the class of positions 1 and 2, so both move to 0.7 and the neighbours stay.
  r.SetUTForPos(2, 0.7f);
  EXPECT_EQ(Utilities(r), (std::vector<float>{0.9f, 0.7f, 0.7f, 0.3f}));
  r.SetUTForPos(4, 0.1f);  // no such position
  EXPECT_EQ(Utilities(r), (std::vector<float>{0.9f, 0.7f, 0.7f, 0.3f}));
}

struct AllowedCase {
  const char* name;
  std::vector<int> flags;
  std::vector<float> ut;
  int pos;
  float u;
  int allowed;
  float out;  // the corrected value when not allowed
};

std::ostream& operator<<(std::ostream& os, const AllowedCase& c) { return os << c.name; }

class AllowedValue : public testing::TestWithParam<AllowedCase> {};

TEST_P(AllowedValue, StaysStrictlyBetweenTheNeighbouringClasses) {
  const AllowedCase& c = GetParam();
  Rank r;
  Make(r, c.flags, c.ut);
  // out starts at a value outside [0, 1] and is compared only when the move is refused, so the
  // allowed cases give 0 as a filler.
  float out = -1;
  ASSERT_EQ(r.SetAllowedV(c.pos, c.u, out), c.allowed);
  if (!c.allowed) {
    EXPECT_FLOAT_EQ(out, c.out);
  }
}

// Four positions in three classes: 0.9, then 0.6 twice, then 0.3.
const std::vector<int> kFourClasses = {0, 1, 1, 0};
const std::vector<float> kFourUtilities = {0.9f, 0.6f, 0.6f, 0.3f};

INSTANTIATE_TEST_SUITE_P(
    Moves, AllowedValue,
    testing::Values(AllowedCase{"Between", kFourClasses, kFourUtilities, 1, 0.5f, 1, 0},
                    AllowedCase{"AboveStopsBelowTheBetterClass", kFourClasses, kFourUtilities, 1, 0.95f, 0, 0.89f},
                    AllowedCase{"BelowStopsAboveTheWorseClass", kFourClasses, kFourUtilities, 2, 0.2f, 0, 0.31f},
                    AllowedCase{"OnTheWorseClassIsBelow", kFourClasses, kFourUtilities, 1, 0.3f, 0, 0.31f},
                    AllowedCase{"TheTopClassIsBoundByOne", kFourClasses, kFourUtilities, 0, 1.0f, 0, 0.99f},
                    AllowedCase{"TheBottomClassIsBoundByZero", kFourClasses, kFourUtilities, 3, 0.0f, 0, 0.01f},
                    AllowedCase{"NoRoomKeepsTheCurrentValue", {0, 1, 0}, {0.5f, 0.495f, 0.49f}, 1, 0.6f, 0, 0.495f},
                    // At each bound, and a float inside it.
                    AllowedCase{"OnTheBetterClassIsAbove", kFourClasses, kFourUtilities, 1, 0.9f, 0, 0.89f},
                    AllowedCase{"AFloatBelowTheBetterClass", kFourClasses, kFourUtilities, 1, std::nextafter(0.9f, 0.0f), 1, 0},
                    AllowedCase{"AFloatAboveTheWorseClass", kFourClasses, kFourUtilities, 2, std::nextafter(0.3f, 1.0f), 1, 0},
                    AllowedCase{"AFloatBelowOneAtTheTop", kFourClasses, kFourUtilities, 0, std::nextafter(1.0f, 0.0f), 1, 0},
                    AllowedCase{"AFloatAboveZeroAtTheBottom", kFourClasses, kFourUtilities, 3, std::nextafter(0.0f, 1.0f), 1, 0},
                    // Room for the corrected value only when it lies strictly between the neighbours.
                    AllowedCase{"RoomForOneStepTakesIt", {0, 1, 0}, {0.5f, 0.495f, 0.48f}, 1, 0.6f, 0, 0.49f}),
    [](const auto& info) { return std::string(info.param.name); });

// Halves go towards minus infinity, so 2.5 gives 2 and -0.5 gives -1. std::round would give 3 and
// -1, so it cannot stand in for FloatToInt.
TEST(IntensityTable, RoundingGoesDownOnAnExactHalf) {
  const std::vector<std::pair<double, int>> cases = {{2.5, 2}, {2.51, 3}, {2.49, 2}, {3.0, 3}, {-0.5, -1}, {-0.49, 0}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(FloatToInt(x), expected) << x;
}

TEST(IntensityTable, TheScrollBarRunsFromOneAtTheTopToZeroAtTheBottom) {
  // Position and utility run in opposite directions: position 25 of 100 is 1 - 0.25 = 0.75. These
  // utilities are exact in binary, which lets both directions be compared with EXPECT_EQ.
  const std::vector<std::pair<int, float>> cases = {{0, 1.0f}, {25, 0.75f}, {100, 0.0f}};
  for (const auto& [pos, u] : cases) {
    EXPECT_EQ(PosToUT(pos), u) << pos;
    EXPECT_EQ(UTToPos(u), pos) << u;
  }
  EXPECT_EQ(UTToPos(0.125f), 87);  // 87.5 rounds down
}

}  // namespace
