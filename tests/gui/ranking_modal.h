#pragma once
// Acts on the next dialog that opens modally, from inside its own event loop.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

struct ModalWatch {
  bool shown = false;
};

// Polls until a T is the active modal widget, then runs act on it. The polling
// ends when the caller lets go of the returned watch, so that a dialog of a
// later test is never answered by an earlier one.
template <class T>
std::shared_ptr<ModalWatch> WhenModalOpens(std::function<void(T&)> act) {
  auto watch = std::make_shared<ModalWatch>();
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<ModalWatch> alive = watch;
  *poll = [alive, poll, act] {
    const std::shared_ptr<ModalWatch> held = alive.lock();
    T* dialog = held ? qobject_cast<T*>(QApplication::activeModalWidget()) : nullptr;
    if (held && !dialog) {
      QTimer::singleShot(10, *poll);
      return;
    }
    *poll = nullptr;  // ends the self-reference
    if (!held) return;
    held->shown = true;
    act(*dialog);
  };
  QTimer::singleShot(0, *poll);
  return watch;
}

struct SeenBox {
  std::shared_ptr<ModalWatch> watch;
  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records the next message box and presses `button`, while the result is held.
inline std::shared_ptr<SeenBox> AnswerNextBox(QMessageBox::StandardButton button) {
  auto seen = std::make_shared<SeenBox>();
  std::weak_ptr<SeenBox> record = seen;
  seen->watch = WhenModalOpens<QMessageBox>([record, button](QMessageBox& box) {
    const auto seen = record.lock();
    if (!seen) return;
    seen->shown = true;
    seen->caption = box.windowTitle();
    seen->text = box.text();
    seen->icon = box.icon();
    if (QAbstractButton* d = box.defaultButton()) seen->defaultButton = box.standardButton(d);
    box.button(button)->click();
  });
  return seen;
}

#include <QTextBrowser>
#include <QUrl>

#include "app/help.h"

// The help window that dialog's Help button opened, when it shows page; else null.
inline HelpWindow* OpenHelpWindow(QWidget& dialog, const QString& page) {
  auto* help = dialog.findChild<HelpWindow*>();
  if (!help || help->Browser()->source() != QUrl(QStringLiteral("qrc:/help/%1").arg(page))) return nullptr;
  return help;
}
