#pragma once
// The interface through which the faces reach the user: the message boxes,
// the progress display of a solve, its stop poll, the wait cursor and the
// beep. The GUI, the command line and the tests each install their own
// implementation. The core never calls it: it hands back values and reports
// through the callbacks of its controls, which the faces bind to it.
#include <string>
#include <vector>

#include "port/message_kind.h"

namespace kor {

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows one message; for a question returns 1 on Yes and 0 otherwise.
  virtual int Message(MessageKind kind, Owner owner, const std::string& text) = 0;

  // The progress display of a solve (the progress dialog is the owner).
  virtual void NextStep(Owner bar, float threshold) { (void)bar; (void)threshold; }
  virtual void PrepPost(Owner bar) { (void)bar; }
  virtual void DispKendall(Owner bar, float kendall) { (void)bar; (void)kendall; }
  virtual void DispIter(Owner bar, int iteration) { (void)bar; (void)iteration; }
  virtual void SetSolveCaption(Owner bar, const std::string& caption) { (void)bar; (void)caption; }
  virtual void SetSolveButtonText(Owner bar, const std::string& text) { (void)bar; (void)text; }

  // The stop poll of the simplex solver: lets pending repaints through and
  // returns how many stop requests (left clicks) arrived since the last poll.
  // With oneMessageAtMost only a single pending event is looked at.
  virtual int PollStopRequests(bool oneMessageAtMost) { (void)oneMessageAtMost; return 0; }

  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // type: 0 for the default beep, -1 for the plain speaker beep.
  virtual void Beep(int type) { (void)type; }
};

// A platform that shows nothing and answers No: in force until one is installed.
Platform& SilentPlatform();

// Installs the platform in use and returns the one it replaces.
Platform* InstallPlatform(Platform* platform);
Platform& CurrentPlatform();

// Puts platform in force for the calling thread alone, ahead of the installed
// one, for the lifetime of the guard: work off the window thread reports to it
// instead of reaching for windows that belong to another thread.
class ThreadPlatform {
 public:
  explicit ThreadPlatform(Platform& platform);
  ~ThreadPlatform();
  ThreadPlatform(const ThreadPlatform&) = delete;
  ThreadPlatform& operator=(const ThreadPlatform&) = delete;

 private:
  Platform* previous_;
};

// Keeps every message to be shown later, answers every question No, shows no
// progress and sees no stop request.
class CollectingPlatform : public Platform {
 public:
  struct Collected {
    MessageKind kind;
    std::string text;
  };
  std::vector<Collected> collected;
  int Message(MessageKind kind, Owner owner, const std::string& text) override;
};

// Shows the wait cursor for the lifetime of the guard.
class WaitCursor {
 public:
  WaitCursor() { CurrentPlatform().BeginWaitCursor(); }
  ~WaitCursor() { CurrentPlatform().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kor
