#include "cli/cli_platform.h"

#include <cstdio>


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

