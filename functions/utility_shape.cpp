#include "functions/utility_shape.h"

#include <QPainter>

#include "functions/chart_look.h"
#include "functions/utility_chart_painter.h"
#include "model/criterion.h"

// A window of its own with a caption, a system menu, a minimise and a close box, but no maximise box.
UtilityShape::UtilityShape(QWidget* parent, const QString& title, Criterion* criterion)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      DataC(criterion) {
  setObjectName(QStringLiteral("UTSh"));
  setWindowTitle(title);
  setWindowIcon(ChartIcon());
  setCursor(ChartCursor());
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(sizeHint());
}

void UtilityShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawUtilityChart(painter, rect(), *DataC, ScreenChartStyle(size()));
}
