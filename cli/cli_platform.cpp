#include "cli/cli_platform.h"

#include <cstdio>

#include "port/messages.h"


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

void CliPlatform::StopAfter(double seconds) {
  timeLimit_ = seconds;
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

int CliPlatform::PollStopRequests(bool) {
  ++polls_;
  if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
    // The limit asks once; the stop question that follows is confirmed.
    deadline_.reset();
    Note("korplus-cli solve", FormatMessage("the time limit of %g s is reached: the solve stops", timeLimit_));
    stopRequested_ = true;
    return 1;
  }
  if (stopAtPoll == 0 || polls_ != stopAtPoll) return 0;
  stopRequested_ = true;
  return 1;
}

