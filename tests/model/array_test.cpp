/*
 * Checks how CheckedArray sizes, shrinks and guards its storage, and how Arr builds its rows from
 * counted arrays. Fill loads an array through Produce and then operator[], so a table case starts
 * from known contents and compares the whole array afterwards. Tests that index out of range first
 * create an ExpectIndexFaults, whose Texts then give the reported faults in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "index_fault_guard.h"
#include "model/array.h"

namespace {

void Fill(CheckedArray<float>& a, const std::vector<float>& values) {
  a.Produce(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) a[static_cast<int>(i)] = values[i];
}

TEST(CheckedArray, ProduceZeroesAndReplacesOldContents) {
  CheckedArray<float> a;
  ASSERT_EQ(a.Produce(3), 1);
  a[1] = 4.0f;
  ASSERT_EQ(a.Produce(5), 1);
  EXPECT_EQ(std::vector(a.begin(), a.end()), std::vector<float>(5, 0.0f));
  // A size of 0 is a valid request: it returns 1 and leaves no block, so elements is null
  // afterwards.
  EXPECT_EQ(a.Produce(0), 1);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.elements, nullptr);
}

struct ResizeCase {
  std::vector<float> before;
  int n;
  std::vector<float> after;
};

class Arr1DResize : public testing::TestWithParam<ResizeCase> {};

TEST_P(Arr1DResize, KeepsLeadingElementsAndZeroesNewOnes) {
  const ResizeCase& c = GetParam();
  CheckedArray<float> a;
  Fill(a, c.before);
  EXPECT_EQ(a.Resize(c.n), 1);
  EXPECT_EQ(std::vector(a.begin(), a.end()), c.after);
}

// Resize returns 1 even where it changes nothing: a size of 0 keeps {1, 2, 3}, and an array
// without storage stays empty when asked for 4.
INSTANTIATE_TEST_SUITE_P(Cases, Arr1DResize,
                         testing::Values(ResizeCase{{1, 2, 3}, 5, {1, 2, 3, 0, 0}}, ResizeCase{{1, 2, 3}, 2, {1, 2}},
                                         ResizeCase{{1, 2, 3}, 0, {1, 2, 3}}, ResizeCase{{1, 2, 3}, 3, {1, 2, 3}},
                                         ResizeCase{{}, 4, {}}));

struct EjectCase {
  std::vector<float> before;
  int index;
  int count;
  std::vector<float> after;
};

class Arr1DEject : public testing::TestWithParam<EjectCase> {};

// EjectElNr returns the count that remains, not a success flag. Index 1 of {10, 20, 30} gives 2;
// index 3, one past the end, removes nothing and gives 3; the single element of {7} stays, giving
// 1.
TEST_P(Arr1DEject, ClosesTheGapButNeverEmpties) {
  const EjectCase& c = GetParam();
  CheckedArray<float> a;
  Fill(a, c.before);
  EXPECT_EQ(a.EjectElNr(c.index), c.count);
  EXPECT_EQ(std::vector(a.begin(), a.end()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, Arr1DEject,
                         testing::Values(EjectCase{{10, 20, 30}, 1, 2, {10, 30}},
                                         EjectCase{{10, 20, 30}, 3, 3, {10, 20, 30}},
                                         EjectCase{{10, 20, 30}, 0, 2, {20, 30}}, EjectCase{{7}, 0, 1, {7}}));

TEST(CheckedArray, BadIndexIsReportedAndFallsBackToTheFirstElement) {
  ExpectIndexFaults faults;
  // The fault count is compared as a difference, so faults counted before this test do not matter.
  const long before = IndexFaultCount();
  CheckedArray<float> a;
  Fill(a, {5, 6, 7});
  EXPECT_EQ(a[4], 5.0f);
  EXPECT_EQ(a[-1], 5.0f);
  EXPECT_EQ(faults.Texts(), (std::vector<std::string>{" Index err : 4", " Index err : -1"}));
  EXPECT_EQ(IndexFaultCount() - before, 2);
}

TEST(CheckedArray, BadIndexOnAnArrayWithoutStorageYieldsItsOwnDummy) {
  ExpectIndexFaults faults;
  CheckedArray<int> a;
  a[12] = 99;  // must not write anywhere outside the array object
  // The 99 written above does not survive: the next bad access yields 0 again.
  EXPECT_EQ(a[12], 0);
  EXPECT_EQ(faults.Texts(), (std::vector<std::string>{" Index err : 12", " Index err : 12"}));
  EXPECT_EQ(a.count, 0);
}

TEST(CheckedArray, KillReportsWhetherThereWasABlock) {
  CheckedArray<int> a;
  EXPECT_EQ(a.Kill(), 0);
  a.Produce(2);
  EXPECT_EQ(a.Kill(), 1);
  EXPECT_EQ(a.count, 0);
}

TEST(Arr, CreateOnlyOnceThenResizeRowsChangesTheirLength) {
  Arr m;
  ASSERT_EQ(m.Create(4, 6), 1);
  // A second Create also returns 1 but keeps the 4 by 6 matrix, so the result does not prove that
  // the requested size was applied.
  EXPECT_EQ(m.Create(2, 2), 1);
  EXPECT_EQ(m.Rows, 4);
  EXPECT_EQ(m.Vars, 6);
  // The mark sits in the last column of the last row, where a wrong copy length or row offset
  // would lose or move it.
  m.Ar[3][5] = 2.5f;
  ASSERT_EQ(m.ResizeRows(8), 1);
  EXPECT_EQ(m.Vars, 8);
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(m.Ar[r].count, 8);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(m.Ar[r][c], (r == 3 && c == 5) ? 2.5f : 0.0f);
  }
  EXPECT_EQ(m.Destroy(), 1);
  EXPECT_EQ(m.Destroy(), 0);
}

}  // namespace
