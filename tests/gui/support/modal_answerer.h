#pragma once
// Answers the modal dialogs a command opens, one scripted step at a time. A
// step waits until the active modal widget matches it, then acts on it. A modal
// widget that no step matches is closed and reported once the program has sat
// idle with it for a while, so that a broken test fails instead of hanging.
// The while is counted in turns of the answerer's poll in which no other
// thread of the program was running or waiting to run: neither a loaded
// machine nor a solve on a worker thread uses it up.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

// The caption and the text of a message dialog or box: "Question: Quit the application?".
QString DescribeModal(QWidget* modal);

class ModalAnswerer : public QObject {
  Q_OBJECT
 public:
  // giveUpMs: how long an idle program keeps an unmatched modal widget up.
  explicit ModalAnswerer(int giveUpMs = 5000);
  ~ModalAnswerer() override;

  // When a dialog described as "caption: text" (see DescribeModal) is up, press
  // its button named buttonName (an objectName such as "yesButton", or a button text).
  ModalAnswerer& Press(const QString& description, const QString& buttonName);
  // When matches(modal widget) holds, run act on it; what names the step in reports.
  ModalAnswerer& When(const QString& what, std::function<bool(QWidget*)> matches,
                      std::function<void(QWidget*)> act);
  // When the modal widget's objectName (or its class name) is name, run act on it.
  ModalAnswerer& OnWidget(const QString& name, std::function<void(QWidget*)> act);

  // Every modal widget acted on, described as DescribeModal does, in order.
  QStringList answered;
  // Modal widgets that no step matched (closed after the time-out).
  QStringList unexpected;
  // The steps that were never used.
  QStringList Pending() const;

 private:
  struct Step {
    QString what;
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> act;
  };
  void Poll();

  std::deque<Step> steps_;
  QTimer timer_;
  QPointer<QWidget> waitingOn_;
  int idlePolls_ = 0;
  int giveUpPolls_;
};

// Presses the button of a widget by objectName or text; false when there is none.
bool PressButton(QWidget* dialog, const QString& buttonName);
