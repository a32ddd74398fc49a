#pragma once
// The status line along the bottom of the main window: the current problem
// file's name in bold on a grey panel with a raised outer and a sunken inner edge.
#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "desktop/notices.h"

class StatusRibbon : public QWidget {
  Q_OBJECT
 public:
  explicit StatusRibbon(QWidget* parent, const QString& title = QString());

  // Shows txt (the problem file's path), or the default name when it is empty.
  void SetHelpText(const QString& txt);
  QString HelpText() const { return HintText; }
  // What the line shows now.
  QString ShownText() const { return HintText.isEmpty() ? DefaultText : HintText; }

  // A confirmation that asks nothing ("Problem saved."), shown beside the file
  // name for a few seconds.
  void ShowNotice(const QString& text, int milliseconds = kNoticeMs);
  // A lasting notice (the model is out of date); empty clears it.
  void SetStandingNotice(const QString& text);
  // The notice showing now: the passing one, else the standing one.
  QString NoticeText() const { return notice_.isEmpty() ? standing_ : notice_; }

  static constexpr int kMaxText = 100;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QColor GrayBrush{192, 192, 192};
  const QColor GrayPen{128, 128, 128};
  const QColor WhitePen{255, 255, 255};
  const QColor BkgPen{192, 192, 192};
  QString HintText;
  QFont Font;
  const QString DefaultText = QStringLiteral("noname.kor");
  QString notice_;
  QString standing_;
  QTimer noticeTimer_;
};
