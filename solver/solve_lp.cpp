// One LP of a solve mode: shown to the run's watcher, solved by the
// runner with the problem's engine option, checked, and recorded in the run's report.
#include <cmath>

#include "model/problem.h"
#include "port/messages.h"
#include "solver/solve_driver.h"

using kor::CurrentPlatform;

namespace {

// How far the weights of a solution may sum away from 1.
constexpr double kWeightTolerance = 1e-6;

// Passes everything on to the platform it replaces and keeps the last
// iteration count the progress display was given.
class IterationTap : public kor::Platform {
 public:
  // Without an installed platform the messages go where they go then: nowhere.
  IterationTap() : previous_(kor::InstallPlatform(this)), next_(previous_ ? previous_ : &kor::SilentPlatform()) {}
  ~IterationTap() override { kor::InstallPlatform(previous_); }
  IterationTap(const IterationTap&) = delete;
  IterationTap& operator=(const IterationTap&) = delete;

  int shown = 0;

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override {
    return next_->Message(kind, owner, text);
  }
  void NextStep(kor::Owner bar, float threshold) override { next_->NextStep(bar, threshold); }
  void PrepPost(kor::Owner bar) override { next_->PrepPost(bar); }
  void DispKendall(kor::Owner bar, float kendall) override { next_->DispKendall(bar, kendall); }
  void DispIter(kor::Owner bar, int iteration) override {
    shown = iteration;
    next_->DispIter(bar, iteration);
  }
  void SetSolveCaption(kor::Owner bar, const std::string& caption) override { next_->SetSolveCaption(bar, caption); }
  void SetSolveButtonText(kor::Owner bar, const std::string& text) override { next_->SetSolveButtonText(bar, text); }
  int PollStopRequests(bool oneMessageAtMost) override { return next_->PollStopRequests(oneMessageAtMost); }
  void BeginWaitCursor() override { next_->BeginWaitCursor(); }
  void EndWaitCursor() override { next_->EndWaitCursor(); }
  void Beep(int type) override { next_->Beep(type); }

 private:
  kor::Platform* previous_;
  kor::Platform* next_;
};

}  // namespace

int Problem::SolveLp(kor::Owner pObj, kor::Owner pSB) {
  recorder.Watch(Lp);

  // The increments of the utilities are the model's weights: they sum to 1.
  const int weights = firstSurplusColumn;
  auto weightsSumToOne = [weights](const std::vector<double>& x) {
    double sum = 0.0;
    for (int j = 0; j < weights && j < static_cast<int>(x.size()); ++j) sum += x[j];
    return std::fabs(sum - 1.0) <= kWeightTolerance;
  };
  LpRun run;
  int shown = 0;
  {
    IterationTap tap;
    run = lpRunner.Solve(Lp, engineKind, {pObj, pSB}, &tableau, weightsSumToOne);
    shown = tap.shown;
  }
  recorder.Solved(run.status == LpStatus::Optimal, run.engine, shown, lpRunner.Objective());
  if (run.status == LpStatus::Stopped) recorder.Stopped();
  if (run.unreliable) {
    recorder.Failed();
    ShowError(pSB, kNotSolvedReliably);
    return -1;
  }
  return static_cast<int>(run.status);
}

void Problem::ShowStep(kor::Owner pSB, float threshold) {
  CurrentPlatform().NextStep(pSB, threshold);
  recorder.Step(threshold);
}

void Problem::ShowPostopt(kor::Owner pSB) {
  CurrentPlatform().PrepPost(pSB);
  recorder.Post();
}

void Problem::ShowKendall(kor::Owner pSB, float kendall) {
  CurrentPlatform().DispKendall(pSB, kendall);
  recorder.Kendall(kendall, lpRunner.GoalValue());
}
