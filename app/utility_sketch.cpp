#include "app/utility_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/editor_fields.h"
#include "model/criterion.h"

UtilitySketch::UtilitySketch(QWidget* parent, const CRIT& criterion, const QString& title)
    : QWidget(parent, Qt::Window), digits_(criterion.DigNumber) {
  setWindowTitle(title);
  const int count = std::min(criterion.Alfa.VarNumber, criterion.UTValue.VarNumber);
  for (int i = 0; i < count; ++i)
    points_.emplace_back(criterion.Alfa.Row[i], criterion.UTValue.Row[i]);
  resize(sizeHint());
}

void UtilitySketch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QFontMetrics metrics(font());
  const int left = metrics.horizontalAdvance(QStringLiteral("0.000")) + 12;
  const int bottom = height() - 2 * metrics.height() - 6;
  const QRect plot(left, 12, width() - left - 24, bottom - 12);
  if (plot.width() < 10 || plot.height() < 10) return;

  painter.setPen(palette().windowText().color());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  if (points_.size() < 2) return;

  double xMin = points_.front().x(), xMax = xMin, yMax = 0;
  for (const QPointF& p : points_) {
    xMin = std::min(xMin, p.x());
    xMax = std::max(xMax, p.x());
    yMax = std::max(yMax, p.y());
  }
  if (yMax <= 0) yMax = 1;
  const double xSpan = xMax > xMin ? xMax - xMin : 1;
  auto toScreen = [&](const QPointF& p) {
    return QPointF(plot.left() + (p.x() - xMin) / xSpan * plot.width(), plot.bottom() - p.y() / yMax * plot.height());
  };

  // The value axis runs from the smallest to the greatest value, so a cost
  // criterion's function falls from left to right.
  const int textTop = plot.bottom() + 4;
  painter.drawText(QRect(plot.left() - 40, textTop, 80, metrics.height()), Qt::AlignCenter,
                   fixed_text(static_cast<float>(xMin), digits_));
  painter.drawText(QRect(plot.right() - 40, textTop, 80, metrics.height()), Qt::AlignCenter,
                   fixed_text(static_cast<float>(xMax), digits_));
  painter.drawText(QRect(0, plot.top() - metrics.height() / 2, left - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, fixed_text(static_cast<float>(yMax), 3));
  painter.drawText(QRect(0, plot.bottom() - metrics.height() / 2, left - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

  painter.setRenderHint(QPainter::Antialiasing);
  QPen line(palette().highlight().color(), 2);
  painter.setPen(line);
  QPainterPath path(toScreen(points_.front()));
  for (size_t i = 1; i < points_.size(); ++i) path.lineTo(toScreen(points_[i]));
  painter.drawPath(path);
  painter.setBrush(palette().highlight());
  for (const QPointF& p : points_) painter.drawEllipse(toScreen(p), 3, 3);
}
