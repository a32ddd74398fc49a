#pragma once
// The desktop program's side of the port: the message dialogs, the progress
// dialog of a solve, the stop poll, the wait cursor and the beep.
#include <QObject>

#include "model/index_fault.h"
#include "port/platform.h"
#include "solver/solve_control.h"

class GuiPlatform final : public kor::Platform {
 public:
  // Installs itself for its lifetime, and with it the showing of the code's
  // index faults (in the system box "Error!", on the window thread).
  GuiPlatform();
  ~GuiPlatform() override;
  GuiPlatform(const GuiPlatform&) = delete;
  GuiPlatform& operator=(const GuiPlatform&) = delete;

  int Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) override;

  void NextStep(kor::Owner bar, float threshold) override;
  void PrepPost(kor::Owner bar) override;
  void DispKendall(kor::Owner bar, float kendall) override;
  void DispIter(kor::Owner bar, int iteration) override;
  void SetSolveCaption(kor::Owner bar, const std::string& caption) override;
  void SetSolveButtonText(kor::Owner bar, const std::string& text) override;

  int PollStopRequests(bool oneMessageAtMost) override;

  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void Beep(int type) override;

 private:
  kor::Platform* previous_;
  IndexFaultHandler previousIndexFaults_;
};

// The control of a solve shown through the installed platform, as the desktop
// shows one: its messages owned by messageOwner (those of the kinds without an
// owner in the system boxes) and its progress on progressOwner. The stop is
// the caller's to bind: the progress dialog sets the run's stop flag itself.
SolveControl DesktopSolveControl(kor::Owner messageOwner = nullptr, kor::Owner progressOwner = nullptr);

// While a solve polls the event queue, windows repaint and timers run, but the
// user's input is held back: a left mouse press anywhere is counted as a stop
// request, every other input event (keys, clicks, moves, close requests) is dropped.
class StopPollFilter final : public QObject {
 public:
  int stopRequests = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The system boxes for messages without an owner window.
int SystemMessageBox(kor::MessageKind kind, const QString& text);
