#pragma once
// The command line's platform: messages on standard error as "CAPTION: text",
// questions answered by the choice given on the command line.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "port/platform.h"
#include "model/index_fault.h"
#include "solver/solve_control.h"

struct CliMessage {
  std::string caption;
  std::string text;
  int answer;  // 1 yes, 0 no, -1 not a question
};

// text as it may reach a terminal: every byte that is not printable (control
// characters but the line break, DEL, the C1 controls, bytes that are not
// UTF-8) written as \xNN, so that no file can send escape sequences to it.
std::string TerminalText(const std::string& text);
// printf of a text that came from a file, escaped as above.
void PrintSafe(std::FILE* stream, const std::string& text);

// Installs itself for its lifetime, and with it the showing of the code's
// index faults as errors.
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

  // With showProgress, a solve shows on standard error the row it is at and
  // its iterations, on one line rewritten at most once a second ("Pass 2
  // iterations 1200"); EndProgress clears that line.
  bool showProgress = false;
  void NextStep(kor::Owner bar, float threshold) override;
  void PrepPost(kor::Owner bar) override;
  void DispIter(kor::Owner bar, int iteration) override;
  void EndProgress();

 private:
  void ShowProgress(int iteration);

  int step_ = 0;
  bool postopt_ = false;
  bool progressShown_ = false;
  std::chrono::steady_clock::time_point progressStart_{};
  std::chrono::steady_clock::time_point lastProgress_{};
  kor::Platform* previous_;
  IndexFaultHandler previousIndexFaults_;
  int polls_ = 0;
  bool stopRequested_ = false;
};

// The control of a solve shown through the installed platform, as the
// command line shows one: its messages without an owner window, its progress,
// and a stop request for every click the platform's poll sees, each
// confirmed by the question kStopQuestion.
SolveControl CliSolveControl();
