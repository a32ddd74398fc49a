/*
 * Puts the solver's messages, progress and stop requests on the Qt desktop. A GuiPlatform makes
 * itself the current platform while it lives; code elsewhere then reaches the dialogs through
 * kor::CurrentPlatform(), as the callbacks built by DesktopSolveControl do. Messages run modal
 * boxes and hand back the answer, while progress calls go to the SolveProgress window given as
 * owner. Index faults take a longer path: they are queued under a mutex and shown by a call posted
 * to the window thread. A running solve has to poll for stop requests, and input arriving during a
 * poll is filtered.
 */
#include "desktop/gui_platform.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <deque>
#include <mutex>

#include "desktop/ask_dialog.h"
#include "desktop/message_dialog.h"
#include "desktop/owner.h"
#include "desktop/solve_progress.h"
#include "desktop/window_placement.h"

namespace {

// An index fault may come from a worker thread: its box opens on the window
// thread, one box after the other in the order the faults came.
std::mutex pendingGuard;
std::deque<std::string> pendingFaults;
bool showingFaults = false;  // of the window thread alone

// Runs on the window thread and empties the queue one box at a time. An open box runs its own
// event loop, so a call posted for a later fault can arrive inside it; that call returns at once,
// and the loop here shows the fault after the current box closes.
void ShowPendingIndexFaults() {
  if (showingFaults) return;
  showingFaults = true;
  for (;;) {
    std::string text;
    {
      // The lock covers only taking the text out. Held while the box is open, it would block each
      // thread that reports another fault until the user answered.
      const std::lock_guard<std::mutex> lock(pendingGuard);
      if (pendingFaults.empty()) break;
      text = std::move(pendingFaults.front());
      pendingFaults.pop_front();
    }
    kor::CurrentPlatform().Message(kor::MessageKind::SystemError, nullptr, text);
  }
  // A fault queued after the empty check is not lost: its own posted call runs later on this
  // thread and finds the flag cleared.
  showingFaults = false;
}

void ShowIndexFault(const std::string& text) {
  // Without an application object there is no event loop to show a box, so the fault is dropped.
  if (!qApp) return;
  {
    const std::lock_guard<std::mutex> lock(pendingGuard);
    pendingFaults.push_back(text);
  }
  // Posted after the text is in the queue, so the call finds it there. The queued connection runs
  // it in the application object's thread, whichever thread reported the fault.
  QMetaObject::invokeMethod(qApp, &ShowPendingIndexFaults, Qt::QueuedConnection);
}

}  // namespace

// Both previous handlers are kept for the destructor to put back. Nested instances must therefore
// end in the reverse order of their creation.
GuiPlatform::GuiPlatform()
    : previous_(kor::InstallPlatform(this)), previousIndexFaults_(SetIndexFaultHandler(ShowIndexFault)) {}

GuiPlatform::~GuiPlatform() {
  SetIndexFaultHandler(previousIndexFaults_);
  kor::InstallPlatform(previous_);
}

// Returns 1 for Yes and 0 for everything else, so OK and No give the same result. The box has no
// parent and blocks all windows of the application.
int SystemMessageBox(kor::MessageKind kind, const QString& text) {
  QMessageBox box;
  box.setWindowTitle(QString::fromUtf8(kor::CaptionOf(kind)));
  box.setText(text);
  box.setWindowModality(Qt::ApplicationModal);
  switch (kind) {
    case kor::MessageKind::SystemError:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case kor::MessageKind::SystemQuestion:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      // Escape or closing the box counts as No, as does Enter on the default button.
      box.setEscapeButton(QMessageBox::No);
      break;
    default:
      box.setIcon(QMessageBox::Information);
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  return box.exec() == QMessageBox::Yes ? 1 : 0;
}

namespace {
// A message shown while the wait cursor is up (a solve asking to stop, a
// result to accept) needs the ordinary pointer for its buttons.
class PointerForMessage {
 public:
  // Override cursors form a stack: the arrow is pushed above the wait cursor, and the destructor
  // pops it to bring the wait cursor back. The flag ensures that only a cursor pushed here is
  // popped.
  PointerForMessage() : active_(QGuiApplication::overrideCursor() != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  }
  ~PointerForMessage() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  PointerForMessage(const PointerForMessage&) = delete;
  PointerForMessage& operator=(const PointerForMessage&) = delete;

 private:
  bool active_;
};
}  // namespace

namespace {

// A message of a running solve opens beside the progress dialog, whose pass
// table the user reads to answer it.
void KeepProgressInSight(QDialog& dialog, QWidget* parent) {
  if (!parent || !dynamic_cast<SolveProgress*>(parent)) return;
  PlaceBeside(&dialog, parent);
}

}  // namespace

int GuiPlatform::Message(kor::MessageKind kind, kor::Owner owner, const std::string& text) {
  const QString message = QString::fromStdString(text);
  // Lives until the function returns, so the arrow stays up for as long as a dialog runs.
  const PointerForMessage pointer;
  QWidget* parent = WindowOf(owner);
  switch (kind) {
    case kor::MessageKind::SystemError:
    case kor::MessageKind::SystemInfo:
    case kor::MessageKind::SystemQuestion:
      return SystemMessageBox(kind, message);
    case kor::MessageKind::Question: {
      // The answer stays 0 unless the dialog writes another value through the pointer.
      int answer = 0;
      AskDialog dialog(parent, message, &answer);
      KeepProgressInSight(dialog, parent);
      dialog.exec();
      return answer;
    }
    case kor::MessageKind::Information:
    case kor::MessageKind::Warning:
    case kor::MessageKind::Error: {
      MessageDialog dialog(parent, kind, message);
      KeepProgressInSight(dialog, parent);
      dialog.exec();
      return 0;
    }
  }
  return 0;
}

namespace {
// The progress calls arrive with the progress dialog as owner; anything else is ignored.
SolveProgress* BarOf(kor::Owner owner) { return dynamic_cast<SolveProgress*>(WindowOf(owner)); }
}  // namespace

void GuiPlatform::NextStep(kor::Owner bar, float threshold) {
  if (auto* b = BarOf(bar)) b->NextStep(threshold);
}
void GuiPlatform::PrepPost(kor::Owner bar) {
  if (auto* b = BarOf(bar)) b->PrepPost();
}
void GuiPlatform::DispKendall(kor::Owner bar, float kendall) {
  if (auto* b = BarOf(bar)) b->DispKendall(kendall);
}
void GuiPlatform::DispIter(kor::Owner bar, int iteration) {
  if (auto* b = BarOf(bar)) b->DispIter(iteration);
}
void GuiPlatform::SetSolveCaption(kor::Owner bar, const std::string& caption) {
  if (auto* b = BarOf(bar)) b->SetSolveCaption(QString::fromStdString(caption));
}
void GuiPlatform::SetSolveButtonText(kor::Owner bar, const std::string& text) {
  if (auto* b = BarOf(bar)) b->SetSolveButtonText(QString::fromStdString(text));
}

// Returning true stops the event before its target sees it. Qt reports the second press of a
// double click as MouseButtonDblClick, so a double click counts as one stop request.
bool StopPollFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      // Presses of the other buttons are swallowed too, but not counted.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ++stopRequests;
      return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    // Closing a window while the solver works on the problem would pull the
    // problem from under it.
    case QEvent::Close:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

int GuiPlatform::PollStopRequests(bool oneMessageAtMost) {
  // A fresh filter for each poll: the result counts the presses handled during this call, not a
  // running total.
  StopPollFilter filter;
  qApp->installEventFilter(&filter);
  // Qt has no "one event" step; a zero time budget handles what is pending now.
  QCoreApplication::processEvents(QEventLoop::AllEvents, oneMessageAtMost ? 0 : 10);
  qApp->removeEventFilter(&filter);
  return filter.stopRequests;
}

void GuiPlatform::BeginWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void GuiPlatform::EndWaitCursor() {
  // An end without a matching begin does nothing. Nested waits need one end for each begin, since
  // each begin pushes another cursor.
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void GuiPlatform::Beep(int) { QApplication::beep(); }

// The callbacks look up the current platform when they are called, not here, so a platform
// installed after the control was built still receives them.
SolveControl DesktopSolveControl(kor::Owner messageOwner, kor::Owner progressOwner) {
  using kor::CurrentPlatform;
  SolveControl control;
  control.message = [messageOwner](kor::MessageKind kind, const std::string& text) {
    // The messages of the check and the cleaning have no owner window: they keep their own kinds.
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
  p.buttonText = [progressOwner](const std::string& text) {
    CurrentPlatform().SetSolveButtonText(progressOwner, text);
  };
  p.beep = [](int type) { CurrentPlatform().Beep(type); };
  return control;
}
