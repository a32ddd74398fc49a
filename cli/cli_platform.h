#pragma once
// The command line's platform: messages on standard error as "CAPTION: text",
// questions answered by the choice given on the command line.
#include <string>
#include <vector>

#include "port/platform.h"

class PL;

struct CliMessage {
  std::string caption;
  std::string text;
  int answer;  // 1 yes, 0 no, -1 not a question
};

// One row of the progress display: a pass of the threshold search or of the
// post-optimality analysis, as the progress dialog fills it.
struct CliProgressRow {
  int step = 0;                 // 0 … 3 the passes, 4 … 6 the post-optimality passes
  float threshold = 0;          // the threshold or tolerance the row was opened with; negative for none
  bool hasKendall = false;
  float kendall = 0;
  int iterations = 0;           // 0 until the solver shows one
  bool hasObjective = false;
  float objective = 0;          // the LP's objective when the row's Kendall coefficient was shown
};

class CliPlatform : public kor::Platform {
 public:
  CliPlatform();
  ~CliPlatform() override;

  int answerYes = 0;        // the answer to every question
  int stopAtPoll = 0;       // a stop request arrives at this poll (1-based) and is confirmed; 0 for never
  bool echo = true;         // print messages on standard error as they come
  std::vector<CliMessage> messages;
  std::vector<CliProgressRow> rows;  // in the order the rows were opened
  PL* lp = nullptr;         // the LP whose objective a row records

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override;
  // A message of the command line itself ("korplus-cli solve: ..."), kept and echoed like the others.
  void Note(const std::string& caption, const std::string& text);
  int PollStopRequests(bool oneMessageAtMost) override;
  void NextStep(kor::Owner bar, float threshold) override;
  void PrepPost(kor::Owner bar) override;
  void DispKendall(kor::Owner bar, float kendall) override;
  void DispIter(kor::Owner bar, int iteration) override;

 private:
  CliProgressRow* Current();

  kor::Platform* previous_;
  int polls_ = 0;
  bool stopRequested_ = false;
  int step_ = -1;
};
