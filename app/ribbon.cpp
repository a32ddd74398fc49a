#include "app/ribbon.h"

#include <QPainter>

StatusRibbon::StatusRibbon(QWidget* parent, const QString& title) : QWidget(parent), HintText(title.left(kMaxText)) {
  Font = font();
  Font.setBold(true);
  // The line is 20 pixels high: the text, set 3 pixels below the top, must fit
  // inside the inner edge, descenders included.
  Font.setPixelSize(11);
  setAutoFillBackground(false);
}

void StatusRibbon::SetHelpText(const QString& txt) {
  HintText = txt.left(kMaxText);
  repaint();
}

void StatusRibbon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The window border (one black pixel) surrounds the client area.
  painter.fillRect(rect(), Qt::black);
  QRect r = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(r, GrayBrush);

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
  edge(r, WhitePen, GrayPen);
  const QRect inner = r.adjusted(2, 2, -2, -2);
  edge(inner, GrayPen, WhitePen);

  painter.setPen(Qt::black);
  painter.setFont(Font);
  painter.setClipRect(inner.adjusted(0, 0, -2, 0));
  const QFontMetrics metrics(Font);
  painter.drawText(r.left() + 8, r.top() + 3 + metrics.ascent(), ShownText());
}
