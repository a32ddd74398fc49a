#pragma once
// The command line's platform: messages on standard error as "CAPTION: text",
// questions answered by the choice given on the command line.
#include <string>
#include <vector>

#include "port/platform.h"

struct CliMessage {
  std::string caption;
  std::string text;
  int answer;  // 1 yes, 0 no, -1 not a question
};

class CliPlatform : public kor::Platform {
 public:
  CliPlatform();
  ~CliPlatform() override;

  int answerYes = 0;        // the answer to every question
  int stopAtPoll = 0;       // a stop request arrives at this poll (1-based) and is confirmed; 0 for never
  bool echo = true;         // print messages on standard error as they come
  std::vector<CliMessage> messages;

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override;
  // A message of the command line itself ("korplus-cli solve: ..."), kept and echoed like the others.
  void Note(const std::string& caption, const std::string& text);
  int PollStopRequests(bool oneMessageAtMost) override;

 private:
  kor::Platform* previous_;
  int polls_ = 0;
  bool stopRequested_ = false;
};
