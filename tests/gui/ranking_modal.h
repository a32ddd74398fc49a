#pragma once
// Answers the next message box that opens modally, from inside its own event
// loop, and keeps what it showed.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

struct SeenBox {
  bool shown = false;
  QString caption;
  QString text;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Polls until a QMessageBox is the active modal widget, records it and presses `button`.
inline std::shared_ptr<SeenBox> AnswerNextBox(QMessageBox::StandardButton button) {
  auto seen = std::make_shared<SeenBox>();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [seen, poll, button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QTimer::singleShot(10, *poll);
      return;
    }
    seen->shown = true;
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    if (QAbstractButton* d = box->defaultButton()) seen->defaultButton = box->standardButton(d);
    box->button(button)->click();
    *poll = nullptr;  // ends the self-reference
  };
  QTimer::singleShot(0, *poll);
  return seen;
}
