#include "functions/utility_chart_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <QPen>
#include <cstdlib>

#include "model/criterion.h"
#include "solver/function_edit.h"

namespace {

// How the screen chart's font and function pen grow with the chart.
constexpr int kSidePerFontPixel = 40;
constexpr int kLargestFontPixels = 13;
constexpr int kSidePerCurvePixel = 150;
constexpr int kWidestCurve = 4;

// A click counts for a breakpoint less than this many pixels away, on both axes.
constexpr int kHitDistance = 5;

float UtilityAt(const CRIT& c, int j) { return c.UTValue.Row[j]; }

void DrawMargins(QPainter& painter, const ChartGeometry& g) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  // Both reach beyond the client area and are clipped.
  painter.drawRect(QRect(QPoint(0, 0), QPoint(g.LeftX - 1, g.BottomY + 59)));
  painter.drawRect(QRect(QPoint(0, g.BottomY), QPoint(g.XSize + 69, g.BottomY + 59)));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLine(1, g.BottomY, g.LeftX - 2, g.BottomY);
}

void DrawAxes(QPainter& painter, const ChartGeometry& g) {
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(g.LeftX, g.BottomY - g.YSize, g.LeftX, g.BottomY);
  painter.drawLine(g.LeftX, g.BottomY, g.LeftX + g.XSize + 20, g.BottomY);
  DrawVerArrow(painter, g.LeftX, g.BottomY - g.YSize);
  DrawHorArrow(painter, g.LeftX + g.XSize + 20, g.BottomY, 1);
}

void DrawGrid(QPainter& painter, const ChartGeometry& g, const CRIT& c, const ChartStyle& style) {
  painter.setPen(QPen(Qt::red, style.gridWidth, Qt::DashDotDotLine));
  const int right = g.LeftX + GetXForBreak(c.Breaks, c.Breaks - 1, g.XSize);
  for (float u = 0.25f; u <= 1.0f; u = u + 0.25f) {
    const int y = g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10));
    painter.drawLine(g.LeftX - 2, y, g.LeftX + 3, y);
    for (int t = g.LeftX; t < right; t += 5) painter.drawPoint(t, y);
    // On the screen the axis reads 0, .5 and 1; on paper .5 alone, as the layout has it.
    const char* label = u == 0.5f ? ".5" : (style.screenParts && u == 1.0f ? "1" : nullptr);
    if (label) {
      // Text takes the text colour, not the grid's pen.
      const QPen gridPen = painter.pen();
      painter.setPen(Qt::black);
      DrawTextTop(painter, style.halfMarkX, y - 3, label);
      painter.setPen(gridPen);
    }
  }
  if (style.screenParts) {
    const QPen gridPen = painter.pen();
    painter.setPen(Qt::black);
    DrawTextTop(painter, style.halfMarkX, g.BottomY - 8, "0");
    painter.setPen(gridPen);
  }
  painter.setPen(QPen(Qt::red, style.gridWidth, Qt::DotLine));
  for (int i = 1; i < c.Breaks; ++i) {
    const int x = g.LeftX + GetXForBreak(c.Breaks, i, g.XSize);
    painter.drawLine(x, g.BottomY, x, g.BottomY - g.YSize);
  }
}

void DrawBottomValues(QPainter& painter, const ChartGeometry& g, const CRIT& c, const ChartStyle& style) {
  if (c.Breaks < 2) return;
  const QFontMetrics metrics(painter.font());
  const int digit = metrics.horizontalAdvance("22") - metrics.horizontalAdvance("2");
  const int room = g.XSize / (c.Breaks - 1) - 8;
  const auto labels = BottomLabels(c, room, digit);
  painter.setPen(Qt::black);
  for (int i = 0; i < c.Breaks; ++i) {
    const QString text = QString::fromStdString(labels[static_cast<size_t>(i)]);
    const int centre = g.LeftX + GetXForBreak(c.Breaks, i, g.XSize);
    DrawTextTop(painter, centre - metrics.horizontalAdvance(text) / 2, g.BottomY + style.labelDistance, text);
  }
}

void DrawFunction(QPainter& painter, const ChartGeometry& g, const CRIT& c, const ChartStyle& style) {
  const auto points = PolylineOf(c, g, c.UTValue.Row, MaxUT(c));
  painter.setPen(QPen(Qt::black, style.curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace

ChartGeometry ScreenGeometry(const QSize& client) {
  return {30, client.height() - 33, client.width() - 62, client.height() - 43};
}

QFont ChartFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(10);
  return font;
}

int GetXForBreak(int breaks, int i, int xSize) {
  if (breaks < 2) return 0;
  return static_cast<int>(static_cast<float>(i) / static_cast<float>(breaks - 1) * static_cast<float>(xSize));
}

int GetYForUt(float u, float maxUT, int ySize) {
  if (maxUT == 0.0f) return 0;
  return static_cast<int>(u * static_cast<float>(ySize - 10));
}

int PositionOfBreak(const CRIT& criterion, int j) { return criterion.CrKind == 1 ? j : criterion.Breaks - 1 - j; }

QPoint PointOfBreak(const CRIT& criterion, const ChartGeometry& g, int j, float u, float maxUT) {
  int x = g.LeftX + GetXForBreak(criterion.Breaks, PositionOfBreak(criterion, j), g.XSize);
  if (j == 0) x += 1;
  int y = g.BottomY - GetYForUt(u, maxUT, g.YSize);
  if (y == g.BottomY) y -= 1;
  return {x, y};
}

std::vector<QPoint> PolylineOf(const CRIT& criterion, const ChartGeometry& g, const float* utilities, float maxUT) {
  std::vector<QPoint> points;
  for (int j = 0; j < criterion.Breaks && j < criterion.UTValue.VarNumber; ++j)
    points.push_back(PointOfBreak(criterion, g, j, utilities[j], maxUT));
  return points;
}

int CalcBreak(const CRIT& criterion, const ChartGeometry& g, int x, int y, int& B) {
  for (int i = 0; i < criterion.Breaks; ++i) {
    if (std::abs(g.LeftX + GetXForBreak(criterion.Breaks, i, g.XSize) - x) >= kHitDistance) continue;
    B = criterion.CrKind == 1 ? i : criterion.Breaks - 1 - i;
    const int at = g.BottomY - GetYForUt(UtilityAt(criterion, B), MaxUT(criterion), g.YSize);
    return std::abs(at - y) < kHitDistance ? 1 : 0;
  }
  return 0;
}

int PanelXForClick(int x, int width) { return x + 130 > width ? x - 135 : x + 15; }

std::string TakeHead(const std::string& text, int maxChars) {
  if (maxChars < 0) maxChars = 0;
  if (static_cast<int>(text.size()) <= maxChars) return text;
  std::string head = text.substr(0, static_cast<size_t>(maxChars));
  if (!head.empty() && head.back() == '.') head.pop_back();
  return head;
}

std::vector<std::string> BottomLabels(const CRIT& criterion, int labelRoom, int digitWidth) {
  std::vector<std::string> labels;
  const int maxChars = digitWidth > 0 ? labelRoom / digitWidth : 0;
  for (int i = 0; i < criterion.Breaks; ++i) {
    const int j = criterion.CrKind == 1 ? i : criterion.Breaks - 1 - i;
    const float value = j < criterion.Alfa.VarNumber ? criterion.Alfa.Row[j] : 0.0f;
    labels.push_back(TakeHead(QString::asprintf("%.*f", criterion.DigNumber, value).toStdString(), maxChars));
  }
  return labels;
}

void DrawUtilityChart(QPainter& painter, const QRect& rect, const CRIT& criterion, const ChartStyle& style) {
  painter.save();
  painter.translate(rect.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
  DrawUtilityChart(painter, ScreenGeometry(rect.size()), criterion, style);
  painter.restore();
}

void DrawUtilityChart(QPainter& painter, const ChartGeometry& g, const CRIT& criterion, const ChartStyle& style) {
  painter.save();
  painter.setFont(style.font);
  if (style.screenParts) DrawMargins(painter, g);
  DrawAxes(painter, g);
  if (style.screenParts) {
    painter.setPen(Qt::black);
    DrawTextTop(painter, 5, g.BottomY + 17, QString::asprintf("U*=%.3f", MaxUT(criterion)));
  }
  DrawGrid(painter, g, criterion, style);
  DrawBottomValues(painter, g, criterion, style);
  if (style.screenParts && !criterion.CritUnit.empty()) {
    const QString unit = QString::fromStdString(criterion.CritUnit);
    painter.setPen(Qt::black);
    DrawTextTop(painter, g.LeftX + g.XSize + 30 - QFontMetrics(painter.font()).horizontalAdvance(unit), g.BottomY + 20,
                unit);
  }
  DrawFunction(painter, g, criterion, style);
  painter.restore();
}

namespace {
// A segment of an arrowhead; its tip is a single point, which a printer's
// vector output cannot take as a line of no length.
void DrawArrowSegment(QPainter& painter, int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2)
    painter.drawPoint(x1, y1);
  else
    painter.drawLine(x1, y1, x2, y2);
}
}  // namespace

void DrawVerArrow(QPainter& painter, int x, int y) {
  for (int i = 0; i <= 4; ++i) DrawArrowSegment(painter, x + i, y + i, x - i, y + i);
}

void DrawHorArrow(QPainter& painter, int x, int y, int dir) {
  if (dir == 1) {
    for (int n = 4; n >= 0; --n) DrawArrowSegment(painter, x - n + 5, y + n, x - n + 5, y - n);
  } else {
    for (int i = 0; i <= 4; ++i) DrawArrowSegment(painter, x + i + 5, y + i, x + i + 5, y - i);
  }
}

void DrawTextTop(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

ChartStyle ScreenChartStyle() {
  ChartStyle style;
  style.font = ChartFont();
  return style;
}

ChartStyle ScreenChartStyle(const QSize& size) {
  ChartStyle style = ScreenChartStyle();
  const int side = std::min(size.width(), size.height());
  // Up to the size the margins of the chart have room for.
  style.font.setPixelSize(std::clamp(side / kSidePerFontPixel, style.font.pixelSize(), kLargestFontPixels));
  style.curveWidth = std::clamp(side / kSidePerCurvePixel, style.curveWidth, kWidestCurve);
  return style;
}
