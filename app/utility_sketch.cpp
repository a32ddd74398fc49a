/*
 * Draws a criterion's utility function in a window of its own. The constructor copies the points,
 * caption and number of decimals, so painting never goes back to the criterion and later changes
 * to it do not show here. Each paint finds the range of the points, sets margins from the label
 * sizes, draws axes and labels, and then scales the points into the plot area.
 */
#include "app/utility_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/editor_fields.h"
#include "model/criterion.h"

UtilitySketch::UtilitySketch(QWidget* parent, const CRIT& criterion, const QString& title)
    : QWidget(parent, Qt::Window), digits_(criterion.DigNumber) {
  setWindowTitle(title);
  caption_ = QString::fromStdString(criterion.CritName);
  if (!criterion.CritUnit.empty()) caption_ += QStringLiteral(" [%1]").arg(QString::fromStdString(criterion.CritUnit));
  // The two rows may differ in length; only indices present in both make a point.
  const int count = std::min(criterion.Alfa.VarNumber, criterion.UTValue.VarNumber);
  for (int i = 0; i < count; ++i)
    points_.emplace_back(criterion.Alfa.Row[i], criterion.UTValue.Row[i]);
  resize(sizeHint());
}

void UtilitySketch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // With no points the empty axes are still labelled, from 0 to 1.
  double xMin = 0, xMax = 1, yMax = 1;
  if (!points_.empty()) {
    xMin = xMax = points_.front().x();
    // The utility axis begins at 0, so only its top is searched for. The value axis takes both its
    // ends from the points.
    yMax = 0;
    for (const QPointF& p : points_) {
      xMin = std::min(xMin, p.x());
      xMax = std::max(xMax, p.x());
      yMax = std::max(yMax, p.y());
    }
    // The heights are divided by yMax, so a function that is 0 throughout needs a top other than
    // 0.
    if (yMax <= 0) yMax = 1;
  }
  const QString lowText = fixed_text(static_cast<float>(xMin), digits_);
  const QString highText = fixed_text(static_cast<float>(xMax), digits_);
  const QString topText = fixed_text(static_cast<float>(yMax), 3);

  // Room for the labels: utilities on the left, the two ends of the scale below.
  const QFontMetrics metrics(font());
  const int left = metrics.horizontalAdvance(topText) + 12;
  // The high label is centred on the right end of the axis, so half of it reaches past the plot.
  const int right = metrics.horizontalAdvance(highText) / 2 + 8;
  // Two text lines fit below the plot, the scale ends and the caption. In a window 260 high with a
  // font height of 16 the plot's lower edge is at 220.
  const int bottom = height() - 2 * metrics.height() - 8;
  const QRect plot(left, metrics.height(), width() - left - right, bottom - metrics.height());
  // A window too small for a plot shows only its background.
  if (plot.width() < 10 || plot.height() < 10) return;

  painter.setPen(palette().windowText().color());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  const int textTop = plot.bottom() + 4;
  const int halfLow = metrics.horizontalAdvance(lowText) / 2 + 2;
  const int halfHigh = metrics.horizontalAdvance(highText) / 2 + 2;
  painter.drawText(QRect(plot.left() - halfLow, textTop, 2 * halfLow, metrics.height()), Qt::AlignCenter, lowText);
  painter.drawText(QRect(plot.right() - halfHigh, textTop, 2 * halfHigh, metrics.height()), Qt::AlignCenter,
                   highText);
  painter.drawText(QRect(plot.left(), textTop + metrics.height(), plot.width(), metrics.height()), Qt::AlignCenter,
                   caption_);
  painter.drawText(QRect(0, plot.top() - metrics.height() / 2, left - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, topText);
  painter.drawText(QRect(0, plot.bottom() - metrics.height() / 2, left - 6, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  // A single point has its axes and labels but no curve or marker.
  if (points_.size() < 2) return;

  // The value axis runs from the smallest to the greatest value, so a cost
  // criterion's function falls from left to right.
  const double xSpan = xMax > xMin ? xMax - xMin : 1;
  // Screen y grows downwards, so the utility is subtracted from the bottom edge. On an axis from
  // 10 to 30 the value 20 lands halfway across; when all values are equal, xSpan is 1 and the
  // points stand on the left edge.
  auto toScreen = [&](const QPointF& p) {
    return QPointF(plot.left() + (p.x() - xMin) / xSpan * plot.width(), plot.bottom() - p.y() / yMax * plot.height());
  };
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().highlight().color(), 2));
  QPainterPath path(toScreen(points_.front()));
  for (size_t i = 1; i < points_.size(); ++i) path.lineTo(toScreen(points_[i]));
  painter.drawPath(path);
  // The brush is set only after the path is drawn; set earlier, it would fill the area under the
  // polyline as well as the markers.
  painter.setBrush(palette().highlight());
  for (const QPointF& p : points_) painter.drawEllipse(toScreen(p), 3, 3);
}
