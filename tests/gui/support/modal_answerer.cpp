/*
 * Polls every 20 ms for the active modal widget and offers it to the front step of a queue. The
 * timer also fires inside a dialog's own event loop, so steps queued beforehand are carried out
 * while the command that opened the dialog is still blocked. Poll removes a matching step, records
 * the dialog and leaves the act to a later turn of the event loop. A dialog that the front step
 * does not match is described in unexpected and closed once the time-out has passed.
 */
#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

QString DescribeModal(QWidget* modal) {
  if (!modal) return {};
  QString text;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    text = box->text();
  } else {
    // The program's own message and question dialogs.
    for (const char* id : {"messageText", "questionText"}) {
      if (auto* label = modal->findChild<QLabel*>(QString::fromLatin1(id))) {
        text = label->text();
        break;
      }
    }
  }
  return modal->windowTitle() + QStringLiteral(": ") + text;
}

bool PressButton(QWidget* dialog, const QString& buttonName) {
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    // The text comparison includes the mnemonic mark, so a button labelled "&No" is not found as
    // "No". The first match wins.
    if (button->objectName() == buttonName || button->text() == buttonName) {
      button->click();
      return true;
    }
  }
  return false;
}

ModalAnswerer::ModalAnswerer(int giveUpMs) : giveUpMs_(giveUpMs) {
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
  timer_.start(20);
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer& ModalAnswerer::Press(const QString& description, const QString& buttonName) {
  steps_.push_back({description + QStringLiteral(" -> ") + buttonName,
                    [description](QWidget* modal) { return DescribeModal(modal) == description; },
                    [buttonName](QWidget* modal) {
                      // With no such button the dialog is rejected so that it cannot block the
                      // test, though it already counts as answered.
                      if (!PressButton(modal, buttonName)) {
                        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                      }
                    }});
  return *this;
}

ModalAnswerer& ModalAnswerer::OnWidget(const QString& name, std::function<void(QWidget*)> act) {
  steps_.push_back({name,
                    [name](QWidget* modal) {
                      return modal->objectName() == name ||
                             QString::fromLatin1(modal->metaObject()->className()) == name;
                    },
                    std::move(act)});
  return *this;
}

ModalAnswerer& ModalAnswerer::When(const QString& what, std::function<bool(QWidget*)> matches,
                                   std::function<void(QWidget*)> act) {
  steps_.push_back({what, std::move(matches), std::move(act)});
  return *this;
}

QStringList ModalAnswerer::Pending() const {
  QStringList pending;
  for (const auto& step : steps_) pending << step.what;
  return pending;
}

void ModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) {
    waitingOn_.clear();
    return;
  }
  // Only the front step is tried. A later step that would match does not overtake it, so steps
  // must be queued in the order the dialogs appear.
  if (!steps_.empty() && steps_.front().matches(modal)) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    answered << DescribeModal(modal);
    waitingOn_.clear();
    // Acting may open further modal loops (a solve, a nested question); the
    // timer must be free to answer those, so the act runs from the event loop.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [target, act = std::move(step.act)] {
      if (target) act(target);
    });
    return;
  }
  // The time-out runs per widget: a different modal restarts the clock, and so does a poll that
  // finds none.
  if (waitingOn_ != modal) {
    waitingOn_ = modal;
    waiting_.start();
    return;
  }
  if (waiting_.elapsed() > giveUpMs_) {
    unexpected << DescribeModal(modal);
    waitingOn_.clear();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
}
