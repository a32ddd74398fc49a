#pragma once
// Answers the modal dialogs a command opens, one scripted step at a time. A
// step waits until the active modal widget matches it, then acts on it. A modal
// widget that no step matches is closed after a few seconds and reported, so
// that a broken test fails instead of hanging.
#include <QElapsedTimer>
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
  QElapsedTimer waiting_;
  int giveUpMs_;
};

// Presses the button of a widget by objectName or text; false when there is none.
bool PressButton(QWidget* dialog, const QString& buttonName);
