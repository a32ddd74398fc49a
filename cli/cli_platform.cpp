#include "cli/cli_platform.h"

#include <cstdio>
#include <string>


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


void CliPlatform::NextStep(kor::Owner, float) {
  ++step_;
  ShowProgress(0);
}

void CliPlatform::PrepPost(kor::Owner) {
  postopt_ = true;
  step_ = 0;
}

void CliPlatform::DispIter(kor::Owner, int iteration) { ShowProgress(iteration); }

void CliPlatform::ShowProgress(int iteration) {
  if (!showProgress) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (progressStart_ == Clock::time_point{}) progressStart_ = now;
  // A short solve shows nothing; a long one its row, once a second.
  if (now - progressStart_ < std::chrono::seconds(1)) return;
  if (progressShown_ && now - lastProgress_ < std::chrono::seconds(1)) return;
  lastProgress_ = now;
  progressShown_ = true;
  std::fprintf(stderr, "\r%s %d    iterations %-10d", postopt_ ? "Post-opt." : "Pass", step_, iteration);
  std::fflush(stderr);
}

void CliPlatform::EndProgress() {
  if (!progressShown_) return;
  std::fprintf(stderr, "\r%60s\r", "");
  std::fflush(stderr);
  progressShown_ = false;
}
