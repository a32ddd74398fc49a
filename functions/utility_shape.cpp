#include "functions/utility_shape.h"

#include <QPainter>

#include "functions/chart_look.h"
#include "functions/utility_chart_painter.h"
#include "model/criterion.h"

// A window of its own with a caption, a system menu, a minimise and a close box, but no maximise box.
UtilityShape::UtilityShape(QWidget* parent, const QString& title, Criterion* criterion)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      criterion_(criterion) {
  setObjectName(QStringLiteral("utilityShape"));
  setWindowTitle(title);
  setWindowIcon(ChartIcon());
  setCursor(ChartCursor());
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(sizeHint());
}

void UtilityShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ChartStyle style = ScreenChartStyle(size(), palette());
  painter.fillRect(rect(), style.colours.paper);
  DrawUtilityChart(painter, rect(), *criterion_, style);
}
