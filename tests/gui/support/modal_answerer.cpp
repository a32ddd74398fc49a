#include "support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPollMs = 20;

// Whether a thread of this program other than the calling one is running or
// waiting for the processor (state R in /proc/self/task/*/stat).
bool OtherThreadsRunnable() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return false;
  const long self = static_cast<long>(::gettid());
  bool runnable = false;
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.' || std::atol(entry->d_name) == self) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", entry->d_name);
    std::FILE* stat = std::fopen(path, "r");
    if (!stat) continue;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    line[n] = '\0';
    // The state follows the name, which is in parentheses and may hold blanks.
    const char* close = std::strrchr(line, ')');
    if (close && close[1] == ' ' && close[2] == 'R') runnable = true;
  }
  ::closedir(tasks);
  return runnable;
}

}  // namespace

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

ModalAnswerer::ModalAnswerer(int giveUpMs) : giveUpPolls_(giveUpMs / kPollMs) {
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
  timer_.start(kPollMs);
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
  if (waitingOn_ != modal) {
    waitingOn_ = modal;
    idlePolls_ = 0;
    return;
  }
  // Work under way elsewhere (a solve, a load) may still bring the dialog a step waits for.
  idlePolls_ = OtherThreadsRunnable() ? 0 : idlePolls_ + 1;
  if (idlePolls_ > giveUpPolls_) {
    unexpected << DescribeModal(modal);
    waitingOn_.clear();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
}
