/*
 * Fills the report of a run while its modes work. Step opens a row in the pass list or, once Post
 * has switched over, in the post-optimality list, and the later calls write into the last row of
 * that same list, so Step has to come first for each LP. Without an attached report these
 * functions record nothing.
 */
#include "solver/solve_recorder.h"

#include <algorithm>
#include <utility>

void SolveRecorder::Attach(SolveReport* report, LpWatcher watcher) {
  report_ = report;
  watcher_ = std::move(watcher);
  // Detaching clears the flags too, so the outcome has to be read before it.
  postopt_ = stopped_ = failed_ = false;
}

SolveStepReport* SolveRecorder::Current() {
  if (!report_) return nullptr;
  auto& rows = postopt_ ? report_->postopt : report_->passes;
  return rows.empty() ? nullptr : &rows.back();
}

void SolveRecorder::Step(float threshold) {
  if (!report_) return;
  auto& rows = postopt_ ? report_->postopt : report_->passes;
  SolveStepReport row;
  // Numbers restart in each list: after pass 4 the first post-optimality row is 1 again.
  row.number = static_cast<int>(rows.size()) + 1;
  row.threshold = threshold;
  rows.push_back(row);
}

void SolveRecorder::Kendall(float kendall, float objective) {
  SolveStepReport* row = Current();
  if (!row) return;
  row->hasKendall = row->hasObjective = true;
  row->kendall = kendall;
  row->objective = objective;
}

void SolveRecorder::Solved(bool solved, EngineKind engine, int iterations, double objective) {
  SolveStepReport* row = Current();
  if (!row) return;
  row->solved = solved;
  row->iterations = iterations;
  // An unsolved LP keeps its iterations, but its engine stays Auto and its objective 0.
  if (!solved) return;
  row->engine = engine;
  row->lpObjective = objective;
  auto& engines = report_->engines;
  if (std::find(engines.begin(), engines.end(), engine) == engines.end()) engines.push_back(engine);
}

void SolveRecorder::FunctionTaken() {
  if (report_) report_->hasFunction = true;
}

void SolveRecorder::Chose(float kendall, float error, bool hasThreshold, float threshold) {
  if (!report_) return;
  report_->chosen = true;
  report_->kendall = kendall;
  report_->error = error;
  report_->hasThreshold = hasThreshold;
  report_->threshold = threshold;
}

void SolveRecorder::Watch(const LpData& lp) const {
  if (!report_ || !watcher_) return;
  const auto& rows = postopt_ ? report_->postopt : report_->passes;
  const int number = rows.empty() ? 1 : rows.back().number;
  watcher_((postopt_ ? "postopt" : "pass") + std::to_string(number), lp);
}
