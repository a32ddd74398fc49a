/*
 * While one is alive, this platform stands in for the real one: messages and progress calls become
 * entries in its public vectors, and questions take their answers from a queue the test fills
 * beforehand. Index faults arrive by a separate handler, which finds the object through the
 * file-level pointer current. PlatformSolveControl is the link from a solve to this record: it
 * turns the solver's callbacks into calls on whichever platform is installed when they fire.
 */
#include "fake_platform.h"

#include <cstdio>

// The same fake serves the GoogleTest and the QtTest executables; each fails
// the running test in its own way.
#ifdef KOR_FAKE_PLATFORM_QTEST
#include <QTest>
#define KOR_FAIL_RUNNING_TEST(text) QTest::qFail((text).c_str(), __FILE__, __LINE__)
#else
#include <gtest/gtest.h>
#define KOR_FAIL_RUNNING_TEST(text) ADD_FAILURE() << (text)
#endif

#include "port/messages.h"

namespace {
// The fake in force, whose test hears of the index faults.
FakePlatform* current = nullptr;
}  // namespace

// The members are initialised in their declared order, platform first, then the fault handler. A
// fault raised before current is set is dropped by the null check in IndexFault.
FakePlatform::FakePlatform()
    : previous_(kor::InstallPlatform(this)), previousIndexFaults_(SetIndexFaultHandler(IndexFault)) {
  current = this;
}

FakePlatform::~FakePlatform() {
  current = nullptr;
  SetIndexFaultHandler(previousIndexFaults_);
  kor::InstallPlatform(previous_);
}

void FakePlatform::IndexFault(const std::string& text) {
  if (!current) return;
  if (!current->expectIndexErrors) {
    KOR_FAIL_RUNNING_TEST("unexpected index fault \"" + text + "\" of the code");
    return;
  }
  // Recorded directly and not through Message, so the fault uses up no scripted answer.
  current->messages.push_back({kor::MessageKind::SystemError, nullptr, text, -1});
}

std::vector<std::string> FakePlatform::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(m.text);
  return texts;
}

int FakePlatform::Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) {
  // Only a question takes an answer from the queue; other kinds keep -1 and return 0. The record
  // holds the raw answer while the caller sees 1 or 0: a scripted 2 is stored as 2 but returned as
  // 0.
  int answer = -1;
  if (kor::IsQuestion(kind)) {
    if (answers.empty()) {
      answer = defaultAnswer;
    } else {
      answer = answers.front();
      answers.pop_front();
    }
  }
  messages.push_back({kind, owner, text, answer});
  return answer == 1 ? 1 : 0;
}

namespace {
std::string Formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
}  // namespace

void FakePlatform::NextStep(kor::Owner, float threshold) { progress.push_back(Formatted("NextStep %g", threshold)); }
void FakePlatform::PrepPost(kor::Owner) { progress.push_back("PrepPost"); }
void FakePlatform::DispKendall(kor::Owner, float kendall) {
  progress.push_back(Formatted("DispKendall %.3f", kendall));
}
void FakePlatform::DispIter(kor::Owner, int iteration) { progress.push_back("DispIter " + std::to_string(iteration)); }
void FakePlatform::SetSolveCaption(kor::Owner, const std::string& caption) { progress.push_back("Caption " + caption); }
void FakePlatform::SetSolveButtonText(kor::Owner, const std::string& text) { progress.push_back("Button " + text); }

int FakePlatform::PollStopRequests(bool oneMessageAtMost) {
  // Counted before the comparison, which makes clickAtPoll 1-based. With clickAtPoll 3 and
  // clicksAtPoll 2, polls 1 and 2 return 0, poll 3 returns 2 (or 1 if limited to one message), and
  // poll 4 returns 0 again.
  ++polls;
  pollOneMessage.push_back(oneMessageAtMost);
  if (clickAtPoll == 0 || polls != clickAtPoll) return 0;
  // A poll that looks at one pending event sees one click at most.
  return oneMessageAtMost && clicksAtPoll > 1 ? 1 : clicksAtPoll;
}

void FakePlatform::Beep(int) { ++beeps; }

SolveControl PlatformSolveControl(kor::Owner messageOwner, kor::Owner progressOwner, kor::Owner stopOwner) {
  using kor::CurrentPlatform;
  SolveControl control;
  control.message = [messageOwner](kor::MessageKind kind, const std::string& text) {
    const bool system = kind == kor::MessageKind::SystemError || kind == kor::MessageKind::SystemInfo ||
                        kind == kor::MessageKind::SystemQuestion;
    return CurrentPlatform().Message(kind, system ? nullptr : messageOwner, text);
  };
  SolveProgressCallbacks& p = control.progress;
  p.step = [progressOwner](float threshold) { CurrentPlatform().NextStep(progressOwner, threshold); };
  p.postoptimality = [progressOwner] { CurrentPlatform().PrepPost(progressOwner); };
  p.kendall = [progressOwner](float kendall) { CurrentPlatform().DispKendall(progressOwner, kendall); };
  p.iteration = [progressOwner](int iteration) { CurrentPlatform().DispIter(progressOwner, iteration); };
  p.caption = [progressOwner](const std::string& text) { CurrentPlatform().SetSolveCaption(progressOwner, text); };
  p.buttonText = [progressOwner](const std::string& text) { CurrentPlatform().SetSolveButtonText(progressOwner, text); };
  p.beep = [](int type) { CurrentPlatform().Beep(type); };
  control.stopRequested = [stopOwner](bool first) {
    const int requests = CurrentPlatform().PollStopRequests(first);
    bool stop = false;
    // Every request gets its own question, even after a Yes, and one Yes is enough: two requests
    // answered Yes then No still stop the solve.
    for (int k = 0; k < requests; ++k)
      if (AskYesNo(stopOwner, kStopQuestion)) stop = true;
    return stop;
  };
  return control;
}
