#pragma once
// A platform for the faces' tests: records every message and every progress
// call, and answers questions from a script. While it is installed, an index
// fault of the code (an array's " Index err : ") fails the running test unless
// the test expects it (expectIndexErrors): it is a fault of the code under
// test, not a message of the program.
#include <deque>
#include <string>
#include <vector>

#include "model/index_fault.h"
#include "port/platform.h"
#include "solver/solve_control.h"

struct RecordedMessage {
  kor::MessageKind kind;
  kor::Owner owner;
  std::string text;
  int answer;  // what a question was answered; -1 for other messages
};

class FakePlatform : public kor::Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;

  std::vector<RecordedMessage> messages;
  std::vector<std::string> progress;  // "NextStep 0.25", "DispKendall 1.000", "DispIter 3", ...
  int polls = 0;
  std::vector<bool> pollOneMessage;  // per poll, whether it was to handle one message at most
  int beeps = 0;
  int waitDepth = 0;

  // Answers for the coming questions, in order; once used up, questions get defaultAnswer.
  std::deque<int> answers;
  int defaultAnswer = 0;
  // A stop request (left click) arrives at this poll (1-based); 0 for never.
  int clickAtPoll = 0;
  // How many stop requests that poll returns.
  int clicksAtPoll = 1;
  // The test provokes bad array indices on purpose: they are recorded as
  // messages of the kind SystemError instead of failing the test.
  bool expectIndexErrors = false;

  std::vector<std::string> Texts() const;
  const RecordedMessage* Last() const { return messages.empty() ? nullptr : &messages.back(); }

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override;
  void NextStep(kor::Owner bar, float threshold) override;
  void PrepPost(kor::Owner bar) override;
  void DispKendall(kor::Owner bar, float kendall) override;
  void DispIter(kor::Owner bar, int iteration) override;
  void SetSolveCaption(kor::Owner bar, const std::string& caption) override;
  void SetSolveButtonText(kor::Owner bar, const std::string& text) override;
  int PollStopRequests(bool oneMessageAtMost) override;
  void BeginWaitCursor() override { ++waitDepth; }
  void EndWaitCursor() override { --waitDepth; }
  void Beep(int type) override;

 private:
  static void IndexFault(const std::string& text);

  kor::Platform* previous_;
  IndexFaultHandler previousIndexFaults_;
};

// The control of a solve shown through the installed platform, as the faces
// bind one: questions and messages owned by messageOwner (those of the kinds
// without an owner without one), progress on progressOwner, and a stop
// request for every click the platform's poll sees, each confirmed by the
// question kStopQuestion owned by stopOwner.
SolveControl PlatformSolveControl(kor::Owner messageOwner = nullptr, kor::Owner progressOwner = nullptr,
                                  kor::Owner stopOwner = nullptr);
