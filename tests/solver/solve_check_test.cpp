#include <gtest/gtest.h>

#include "support/solve_check.h"

namespace {

TEST(SolveCheck, RandomRunsEndNormalisedAndAgreeWithBothEnginesAlone) {
  const SolveCheckFigures f =
      CheckRandomSolves(360, 20261221, [](const std::string& fault) { ADD_FAILURE() << fault; });
  // The generator must give the comparison real work: most problems solve, many models are accepted.
  EXPECT_GT(f.problems, 300);
  EXPECT_GT(f.accepted, 100);
  EXPECT_GT(f.lps, 3 * f.problems / 2);
  EXPECT_EQ(f.notNormalised, 0);
  EXPECT_EQ(f.runFailures, 0);
  EXPECT_EQ(f.engineFailures, 0);
  EXPECT_EQ(f.mismatches, 0);
  EXPECT_EQ(f.indexErrors, 0);
}

}  // namespace
