#pragma once
// A plain drawing of one criterion's marginal utility: the polyline through its
// breakpoints and utilities over a value axis and a utility axis.
#include <QWidget>
#include <vector>

class CRIT;

class UtilitySketch : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned by parent: it goes away with it.
  UtilitySketch(QWidget* parent, const CRIT& criterion, const QString& title);

  QSize sizeHint() const override { return {360, 260}; }
  const std::vector<QPointF>& Points() const { return points_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QPointF> points_;  // (breakpoint, utility), worst value first
  int digits_;
  QString caption_;  // the criterion's name and unit, under the value axis
};
