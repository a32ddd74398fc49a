#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solve_support.h"
#include "solver/solver_fixtures.h"
#include "support/fake_platform.h"

namespace {

// Two problems of 4 criteria and 9 alternatives, 8 of them ranked, on which
// pivots on rounding noise once accepted a model whose maxima summed to 0.899
// and a cycle on tiny right-hand sides never ended.
struct Reproducer {
  const char* name;
  std::vector<CritSpec> criteria;
  std::vector<std::vector<float>> alternatives;
  std::vector<std::vector<int>> ranking;
  int ideal;
  bool modelRequired;  // else a failure with its message will do
};

std::ostream& operator<<(std::ostream& os, const Reproducer& r) { return os << r.name; }

const Reproducer kReproducers[] = {
    {"MaximaSummedTo0_899",
     {{0, 2}, {0, 4}, {1, 3}, {0, 5}},
     {{70, 30, 45, 90}, {90, 25, 90, 20}, {95, 30, 25, 80}, {40, 75, 80, 55}, {15, 50, 45, 5},
      {90, 95, 20, 15}, {45, 45, 75, 65}, {55, 85, 60, 75}, {65, 45, 30, 60}},
     {{3, 1}, {4, 7, 5, 6}, {0}, {8}},
     1,
     true},
    {"CycledForEver",
     {{0, 5}, {1, 3}, {0, 3}, {0, 5}},
     {{60, 75, 45, 35}, {20, 70, 10, 60}, {35, 10, 65, 25}, {10, 35, 15, 45}, {60, 5, 50, 70},
      {35, 85, 65, 20}, {10, 25, 60, 60}, {50, 10, 70, 85}, {45, 65, 80, 45}},
     {{3, 1, 6}, {2, 4, 7}, {0, 5}},
     0,
     false},
};

class NumericalReproducer : public ::testing::TestWithParam<Reproducer> {};

TEST_P(NumericalReproducer, EndsWithANormalisedModelOrAMessage) {
  const Reproducer& r = GetParam();
  FakePlatform fake;
  fake.defaultAnswer = 1;
  SolvableProblem problem;
  MakeProblem(problem, r.criteria, r.alternatives);
  SetRanking(problem, r.ranking);
  problem.useIdeal = r.ideal;
  ASSERT_TRUE(CheckSolvable(problem));
  // Every question is answered Yes: an offered model is accepted.
  SolveAndStore(problem, nullptr, nullptr, {});
  if (r.modelRequired) {
    ASSERT_EQ(problem.modelAccepted, 1);
  }
  if (problem.modelAccepted) {
    float total = 0.0f;
    for (int i = 0; i < problem.criteriaInUse; ++i) {
      const Criterion& c = problem.criteria[i];
      for (int t = 1; t < c.Breaks; ++t) EXPECT_GE(c.utilities.Row[t], c.utilities.Row[t - 1]) << "criterion " << i;
      total += c.utilities.Row[c.Breaks - 1];
    }
    EXPECT_NEAR(total, 1.0f, 1e-6f);
  } else {
    EXPECT_FALSE(fake.Texts().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Simplex, NumericalReproducer, ::testing::ValuesIn(kReproducers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
