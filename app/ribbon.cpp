#include "app/ribbon.h"

#include <QPainter>
#include <algorithm>

StatusRibbon::StatusRibbon(QWidget* parent, const QString& title) : QWidget(parent), HintText(title.left(kMaxText)) {
  Font = font();
  Font.setBold(true);
  // The line is 20 pixels high: the text, set 3 pixels below the top, must fit
  // inside the inner edge, descenders included.
  Font.setPixelSize(11);
  setAutoFillBackground(false);
  noticeTimer_.setSingleShot(true);
  connect(&noticeTimer_, &QTimer::timeout, this, [this] {
    notice_.clear();
    update();
  });
}

void StatusRibbon::ShowNotice(const QString& text, int milliseconds) {
  notice_ = text;
  noticeTimer_.start(milliseconds);
  update();
}

void StatusRibbon::SetStandingNotice(const QString& text) {
  standing_ = text;
  update();
}

void StatusRibbon::SetHelpText(const QString& txt) {
  HintText = txt.left(kMaxText);
  repaint();
}

void StatusRibbon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Under a dark palette the line takes the palette's colours; under a light
  // one it keeps its own greys.
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  const QColor face = dark ? palette().color(QPalette::Window) : GrayBrush;
  const QColor shadow = dark ? palette().color(QPalette::Shadow) : GrayPen;
  const QColor light = dark ? palette().color(QPalette::Midlight) : WhitePen;
  const QColor ink = dark ? palette().color(QPalette::WindowText) : QColor(Qt::black);
  // The window border (one black pixel) surrounds the client area.
  painter.fillRect(rect(), Qt::black);
  QRect r = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(r, face);

  // Lines are drawn like a pen moving from corner to corner, each segment
  // stopping one pixel short of its end point.
  const auto edge = [&painter](const QRect& box, const QColor& upperLeft, const QColor& lowerRight) {
    const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    painter.setPen(upperLeft);
    painter.drawLine(left, bottom, left, top + 1);
    painter.drawLine(left, top, right - 1, top);
    painter.setPen(lowerRight);
    painter.drawLine(right, top, right, bottom - 1);
    painter.drawLine(right, bottom, left + 1, bottom);
  };
  edge(r, light, shadow);
  const QRect inner = r.adjusted(2, 2, -2, -2);
  edge(inner, shadow, light);

  painter.setPen(ink);
  painter.setFont(Font);
  painter.setClipRect(inner.adjusted(0, 0, -2, 0));
  const QFontMetrics metrics(Font);
  painter.drawText(r.left() + 8, r.top() + 3 + metrics.ascent(), ShownText());
  const QString notice = NoticeText();
  if (!notice.isEmpty()) {
    // The notice takes the right part of the line, the file name keeps the left.
    const int nameEnd = r.left() + 8 + metrics.horizontalAdvance(ShownText()) + 24;
    const QRect noticeBox(std::max(nameEnd, inner.left()), inner.top(), inner.right() - 8 - std::max(nameEnd, inner.left()),
                          inner.height());
    QFont plain = Font;
    plain.setBold(false);
    painter.setFont(plain);
    painter.drawText(noticeBox, Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(plain).elidedText(notice, Qt::ElideRight, noticeBox.width()));
  }
}
