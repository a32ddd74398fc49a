// Both engines reach the same optimum of a ranking LP to within float units;
// where the reference ranking asks for ties, those units must not decide
// Kendall's coefficient or whether the model is accepted. (The coefficient's
// own cases hold utilities one float unit apart.)
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis_fixtures.h"
#include "fake_platform.h"
#include "solver/solve_session.h"

namespace {

struct EngineRun {
  SolveReport report;
  int accepted = 0;
  std::vector<float> utilities;  // per alternative
};

EngineRun SolveWith(EngineKind engine, unsigned seed, bool userThreshold) {
  std::mt19937 random(seed);
  FakePlatform fake;
  SolvableProblem problem;
  // Values off any grid: the utilities an indifference asks to be equal come
  // out of sums of float products that the engines round apart.
  std::uniform_int_distribution<int> crits(2, 4), breaks(2, 4), alts(4, 8);
  std::vector<CritSpec> criteria;
  for (int j = crits(random); j > 0; --j) criteria.push_back({1, breaks(random)});
  std::vector<std::vector<float>> values(alts(random));
  for (auto& row : values)
    for (size_t j = 0; j < criteria.size(); ++j) row.push_back(std::uniform_real_distribution<float>(0, 10)(random));
  MakeProblem(problem, criteria, values);
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.threshold = std::uniform_real_distribution<float>(0.02f, 0.2f)(random);
  RandomRanking(random, problem);
  SolveOptions options;
  options.engine = engine;
  options.mode = userThreshold ? ThresholdMode::UserThreshold : ThresholdMode::Automatic;
  options.threshold = problem.threshold;
  SolveControl control;
  control.message = [](kor::MessageKind, const std::string&) { return 1; };  // accept whatever is offered
  EngineRun run;
  run.report = SolveSession(problem, options, control).Run();
  run.accepted = run.report.outcome == SolveOutcome::Accepted;
  if (run.report.model) StoreModel(problem, *run.report.model);
  for (int a = 0; a < problem.alternativeCount; ++a) run.utilities.push_back(problem.UtilityOf(a));
  return run;
}

TEST(EngineTies, BothEnginesGiveTheSameKendallAndAcceptanceAtTheSameOptimum) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    const bool userThreshold = seed % 2 == 0;
    const EngineRun tableau = SolveWith(EngineKind::Tableau, seed, userThreshold);
    const EngineRun library = SolveWith(EngineKind::Library, seed, userThreshold);
    if (!tableau.report.model || !library.report.model) continue;
    // Only runs that end at one model, up to the engines' rounding, are comparable.
    bool same = tableau.utilities.size() == library.utilities.size();
    for (size_t a = 0; same && a < tableau.utilities.size(); ++a)
      same = std::abs(tableau.utilities[a] - library.utilities[a]) < 1e-6;
    if (!same) continue;
    ++compared;
    EXPECT_EQ(tableau.report.kendall, library.report.kendall);
    EXPECT_EQ(tableau.accepted, library.accepted);
    EXPECT_EQ(tableau.report.outcome, library.report.outcome);
  }
  EXPECT_GE(compared, 100);
}

}  // namespace
