#include "cli/cli_platform.h"

#include <cstdio>

#include "solver/simplex.h"

namespace {
// The progress display has four pass rows; PrepPost moves on to the post-optimality rows after them.
constexpr int kLastPassStep = 3;
}  // namespace

CliPlatform::CliPlatform() : previous_(kor::InstallPlatform(this)) {}

CliPlatform::~CliPlatform() { kor::InstallPlatform(previous_); }

int CliPlatform::Message(kor::MessageKind kind, kor::Owner, const std::string& text) {
  const bool question = kor::IsQuestion(kind);
  int answer = question ? answerYes : -1;
  // The question that follows a scripted stop request is the stop question: it is confirmed.
  if (question && stopRequested_) {
    answer = 1;
    stopRequested_ = false;
  }
  messages.push_back({kor::CaptionOf(kind), text, answer});
  if (echo) {
    std::fprintf(stderr, "%s: %s", kor::CaptionOf(kind), text.c_str());
    if (question) std::fprintf(stderr, " [%s]", answer == 1 ? "yes" : "no");
    std::fputc('\n', stderr);
  }
  return answer == 1 ? 1 : 0;
}

void CliPlatform::Note(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text, -1});
  if (echo) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

int CliPlatform::PollStopRequests(bool) {
  ++polls_;
  if (stopAtPoll == 0 || polls_ != stopAtPoll) return 0;
  stopRequested_ = true;
  return 1;
}

CliProgressRow* CliPlatform::Current() {
  for (auto& row : rows)
    if (row.step == step_) return &row;
  return nullptr;
}

void CliPlatform::NextStep(kor::Owner, float threshold) {
  ++step_;
  CliProgressRow* row = Current();
  if (!row) {
    rows.push_back({});
    row = &rows.back();
  }
  *row = CliProgressRow{};
  row->step = step_;
  row->threshold = threshold;
}

void CliPlatform::PrepPost(kor::Owner) { step_ = kLastPassStep; }

void CliPlatform::DispKendall(kor::Owner, float kendall) {
  CliProgressRow* row = Current();
  if (!row) return;
  row->hasKendall = true;
  row->kendall = kendall;
  if (lp) {
    row->hasObjective = true;
    row->objective = lp->TakeGoalValue();
  }
}

void CliPlatform::DispIter(kor::Owner, int iteration) {
  if (CliProgressRow* row = Current()) row->iterations = iteration;
}
