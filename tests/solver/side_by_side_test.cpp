// The LPs of a run solved side by side give the run the LPs solved one after
// the other give it: the same passes, model, Kendall, figures and messages,
// and a stop ends it at the same poll with the same report.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "bench/generated_problem.h"
#include "model/problem.h"
#include "solver/solve_session.h"

namespace {

struct Shape {
  const char* name;
  int alternatives;
  int ranked;
  int criteria;
  double ties;  // the share of ties between neighbours; below 0 classes of one to three
  bool intensities;
  bool concave;
  bool ideal;
  bool antiIdeal;
  float threshold;  // above 0: the user's threshold
  EngineKind engine = EngineKind::Auto;
};

std::ostream& operator<<(std::ostream& os, const Shape& s) { return os << s.name; }

void Make(Problem& problem, const Shape& shape, unsigned seed) {
  GeneratedShape generated;
  generated.criteria = shape.criteria;
  generated.tieShare = shape.ties;
  GenerateProblem(problem, shape.alternatives, shape.ranked, seed, generated);
  if (shape.intensities) {
    const int classes = problem.ranking.ClassCount();
    std::vector<float> values;
    for (int c = 0; c < classes; ++c) values.push_back(0.95f - 0.9f * static_cast<float>(c) / classes);
    problem.ranking.SetClassIntensities(values);
    problem.ranking.intensitiesOn = 1;
  }
}

SolveOptions OptionsOf(const Shape& shape, int jobs) {
  SolveOptions options;
  options.concave = shape.concave;
  options.ideal = shape.ideal;
  options.antiIdeal = shape.antiIdeal;
  options.jobs = jobs;
  options.engine = shape.engine;
  if (shape.intensities) {
    options.mode = ThresholdMode::Intensities;
  } else if (shape.threshold > 0.0f) {
    options.mode = ThresholdMode::UserThreshold;
    options.threshold = shape.threshold;
  }
  return options;
}

// What a run shows and reports, every float as its bits.
struct Seen {
  std::vector<std::string> shown;  // messages and progress but the iterations, in order
  std::vector<std::string> report;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* os) {
  for (const auto* lines : {&seen.shown, &seen.report})
    for (const std::string& line : *lines) *os << "\n  " << line;
}

std::string Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return std::to_string(u);
}
std::string Bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return std::to_string(u);
}

void Describe(const SolveReport& r, std::vector<std::string>& out) {
  out.push_back("outcome " + std::to_string(static_cast<int>(r.outcome)) + " chosen " + std::to_string(r.chosen) +
                " kendall " + Bits(r.kendall) + " error " + Bits(r.error) + " threshold " + Bits(r.threshold));
  for (const auto* rows : {&r.passes, &r.postopt})
    for (const SolveStepReport& s : *rows)
      out.push_back("row " + std::to_string(s.number) + " " + Bits(s.threshold) + " solved " + std::to_string(s.solved) +
                    " kendall " + (s.hasKendall ? Bits(s.kendall) : "-") + " objective " +
                    (s.hasObjective ? Bits(s.objective) : "-") + " lp " + Bits(s.lpObjective) + " iterations " +
                    std::to_string(s.iterations) + " engine " + EngineName(s.engine));
  if (!r.model) return;
  for (const FittedFunction& f : r.model->functions) {
    std::string line = "function " + std::to_string(f.criterion);
    for (float u : f.utilities) line += " " + Bits(u);
    out.push_back(line);
  }
  out.push_back("model kendall " + Bits(r.model->kendall) + " inverted " + std::to_string(r.model->invertedPairs) +
                " threshold " + Bits(r.model->threshold));
}

// A run of problem by options; the questions answered No; stopAtPoll, when
// above 0, asks to stop at that poll; stopAtStep sets the stop flag when that
// row of the progress display opens.
Seen Watch(const Problem& problem, const SolveOptions& options, int stopAtPoll = 0, int stopAtStep = 0) {
  Seen seen;
  std::atomic<bool> flag{false};
  int polls = 0, steps = 0;
  SolveControl control;
  control.message = [&seen](kor::MessageKind, const std::string& text) {
    seen.shown.push_back("message " + text);
    return 0;
  };
  control.progress.step = [&](float threshold) {
    seen.shown.push_back("step " + Bits(threshold));
    if (++steps == stopAtStep) flag = true;
  };
  control.progress.kendall = [&seen](float kendall) { seen.shown.push_back("kendall " + Bits(kendall)); };
  control.progress.postoptimality = [&seen] { seen.shown.push_back("post-optimality"); };
  control.stopRequested = [&](bool first) {
    ++polls;
    seen.shown.push_back(std::string("poll ") + (first ? "first" : "next"));
    return polls == stopAtPoll;
  };
  control.stop = &flag;
  const SolveReport report = SolveSession(problem, options, control).Run();
  Describe(report, seen.report);
  seen.shown.push_back("polls " + std::to_string(polls));
  return seen;
}

int PollsOf(const Seen& seen) {
  int polls = 0;
  for (const std::string& s : seen.shown) polls += s.rfind("poll ", 0) == 0;
  return polls;
}

class SideBySide : public testing::TestWithParam<Shape> {};

TEST_P(SideBySide, GivesTheRunSolvedInTurn) {
  const Shape& shape = GetParam();
  for (unsigned seed : {1u, 2u}) {
    Problem problem;
    Make(problem, shape, seed);
    const Seen inTurn = Watch(problem, OptionsOf(shape, 1));
    ASSERT_GT(PollsOf(inTurn), 0);
    EXPECT_EQ(Watch(problem, OptionsOf(shape, 4)), inTurn) << "seed " << seed;
    EXPECT_EQ(Watch(problem, OptionsOf(shape, 0)), inTurn) << "seed " << seed;
  }
}

TEST_P(SideBySide, StopsAtThePollTheRunInTurnStopsAt) {
  const Shape& shape = GetParam();
  Problem problem;
  Make(problem, shape, 3);
  const int polls = PollsOf(Watch(problem, OptionsOf(shape, 1)));
  // Early, half way and at the last poll.
  for (int at : {2, polls / 2, polls}) {
    const Seen inTurn = Watch(problem, OptionsOf(shape, 1), at);
    EXPECT_NE(inTurn.report.front().find("outcome -1"), std::string::npos) << at;
    EXPECT_EQ(Watch(problem, OptionsOf(shape, 4), at), inTurn) << "stopped at poll " << at;
  }
}

TEST_P(SideBySide, TheStopFlagEndsPassesThatRunSideBySide) {
  const Shape& shape = GetParam();
  Problem problem;
  Make(problem, shape, 4);
  // The flag is set as the second row opens, while the LPs after it are being
  // solved (the intensities have one row: as it opens).
  const int step = shape.intensities ? 1 : 2;
  const Seen inTurn = Watch(problem, OptionsOf(shape, 1), 0, step);
  const Seen sideBySide = Watch(problem, OptionsOf(shape, 4), 0, step);
  EXPECT_NE(sideBySide.report.front().find("outcome -1"), std::string::npos);
  EXPECT_EQ(sideBySide, inTurn);
}

// Small LPs for the tableau (in turn below 40 entries, side by side when the
// tableau is asked for above), larger ones for the library, from 150 ranked
// on started from the optimum of every other entry; the options in several mixes.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SideBySide,
    testing::Values(Shape{"SmallClasses", 30, 12, 4, -1.0, false, false, false, false, 0.0f},
                    Shape{"TableauSideBySide", 60, 45, 3, 0.3, false, true, true, false, 0.0f, EngineKind::Tableau},
                    Shape{"Ties", 60, 40, 5, 0.4, false, false, true, false, 0.0f},
                    Shape{"ConcaveIdealAntiIdeal", 220, 200, 5, -1.0, false, true, true, true, 0.0f},
                    Shape{"FewRankedAmongMany", 400, 160, 4, 0.3, false, false, false, true, 0.0f},
                    Shape{"UserThreshold", 200, 180, 4, -1.0, false, false, false, false, 0.004f},
                    Shape{"Intensities", 200, 170, 4, 0.2, true, false, false, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
