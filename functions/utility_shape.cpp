#include "functions/utility_shape.h"

#include <QPainter>

#include "functions/utility_chart_painter.h"
#include "model/criterion.h"

UTShape::UTShape(QWidget* parent, const QString& title, CRIT* criterion) : QWidget(parent, Qt::Window), DataC(criterion) {
  setWindowTitle(title);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(sizeHint());
}

void UTShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawUtilityChart(painter, rect(), *DataC, ScreenChartStyle());
}
