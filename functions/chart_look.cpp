#include "functions/chart_look.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kCursorSize = 32;
constexpr int kCursorGap = 3;  // half the open centre

}  // namespace

QPixmap ChartIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size / 32.0;
  p.scale(s, s);
  p.setPen(QPen(QColor(96, 96, 96), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
  // The grid line at one half, light grey as on the charts.
  p.setPen(QPen(QColor(200, 200, 200), 1));
  p.drawLine(QPointF(7, 15.5), QPointF(27, 15.5));
  // The axes.
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(QPointF(6.5, 4), QPointF(6.5, 26.5));
  p.drawLine(QPointF(6.5, 26.5), QPointF(28, 26.5));
  // A concave rising function with its breakpoints.
  const QPointF points[] = {{6.5, 25.5}, {13, 14}, {20, 9.5}, {27, 7}};
  p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(points, 4);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0, 90, 200));
  for (const QPointF& point : points) p.drawEllipse(point, 2, 2);
  return pixmap;
}

QIcon ChartIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(ChartIconPixmap(size));
  return icon;
}

QPixmap ChartCursorPixmap() {
  QPixmap pixmap(kCursorSize, kCursorSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const int c = kCursorSize / 2;
  const auto arms = [&](const QPen& pen) {
    p.setPen(pen);
    p.drawLine(c, 2, c, c - kCursorGap);
    p.drawLine(c, c + kCursorGap, c, kCursorSize - 3);
    p.drawLine(2, c, c - kCursorGap, c);
    p.drawLine(c + kCursorGap, c, kCursorSize - 3, c);
  };
  arms(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
  arms(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
  // The tick marks of the chart's axes at the ends of the arms.
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(c - 2, 3, c + 2, 3);
  p.drawLine(3, c - 2, 3, c + 2);
  return pixmap;
}

QCursor ChartCursor() { return QCursor(ChartCursorPixmap(), kCursorSize / 2, kCursorSize / 2); }
