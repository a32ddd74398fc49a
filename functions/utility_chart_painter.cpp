#include "functions/utility_chart_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "model/criterion.h"
#include "solver/function_edit.h"

namespace {

// A click counts for a breakpoint less than this many pixels away, on both
// axes, in a chart of scale 1.
constexpr int kHitDistance = 5;
// The screen's chart has scale 1 up to this many pixels on its shorter side.
constexpr double kScaleOneSide = 300.0;
constexpr double kLargestScale = 2.5;
constexpr int kHandleSide = 7;
constexpr int kFontPixels = 11;
// The room kept beside a label at the chart's edge.
constexpr int kEdgeRoom = 3;

float UtilityAt(const Criterion& c, int j) { return c.utilities.elements[j]; }

// The arrowheads of a chart drawn larger than at scale 1: solid triangles of
// the scaled size, their tips where the small heads have theirs.
void DrawScaledArrows(QPainter& painter, const ChartGeometry& g, const QColor& ink) {
  const int size = Scaled(5, g.scale);
  const QPoint up(g.axisX, g.axisY - g.axisHeight);
  const QPoint right(g.axisX + g.breakpointSpan + 25, g.axisY);
  painter.setBrush(ink);
  painter.drawPolygon(QPolygon({up, up + QPoint(size, size), up + QPoint(-size, size)}));
  painter.drawPolygon(QPolygon({right, right + QPoint(-size, size), right + QPoint(-size, -size)}));
  painter.setBrush(Qt::NoBrush);
}

void DrawAxes(QPainter& painter, const ChartGeometry& g, const ChartColours& colours) {
  painter.setPen(QPen(colours.ink, Scaled(1, g.scale)));
  painter.drawLine(g.axisX, g.axisY - g.axisHeight, g.axisX, g.axisY);
  painter.drawLine(g.axisX, g.axisY, g.axisX + g.breakpointSpan + 20, g.axisY);
  if (g.scale > 1.0) {
    painter.setPen(QPen(colours.ink, 1));
    DrawScaledArrows(painter, g, colours.ink);
    return;
  }
  DrawUpArrowhead(painter, g.axisX, g.axisY - g.axisHeight);
  DrawSideArrowhead(painter, g.axisX + g.breakpointSpan + 20, g.axisY, 1);
}

// Thin solid lines in a light grey, under the function: a quarter of utility
// across, with a tick in ink on the vertical axis, and one up from every
// breakpoint but the first.
void DrawGrid(QPainter& painter, const ChartGeometry& g, const Criterion& c, const ChartStyle& style) {
  const int right = g.axisX + OffsetOfPosition(c.Breaks, c.Breaks - 1, g.breakpointSpan);
  const QPen pen(style.colours.grid, style.gridWidth, Qt::SolidLine, Qt::FlatCap);
  const QPen tick(style.colours.ink, style.gridWidth, Qt::SolidLine, Qt::FlatCap);
  for (float u = 0.25f; u <= 1.0f; u = u + 0.25f) {
    const int y = YOfUtility(g, u);
    painter.setPen(pen);
    if (right > g.axisX) painter.drawLine(g.axisX, y, right, y);
    painter.setPen(tick);
    painter.drawLine(g.axisX - 2, y, g.axisX + 3, y);
  }
  painter.setPen(pen);
  for (int i = 1; i < c.Breaks; ++i) {
    const int x = g.axisX + OffsetOfPosition(c.Breaks, i, g.breakpointSpan);
    painter.drawLine(x, g.axisY, x, g.axisY - g.axisHeight);
  }
}

void DrawBottomValues(QPainter& painter, const ChartGeometry& g, const Criterion& c, const ChartStyle& style) {
  if (c.Breaks < 2) return;
  const QFontMetrics metrics(painter.font());
  const int digit = metrics.horizontalAdvance("22") - metrics.horizontalAdvance("2");
  const int room = g.breakpointSpan / (c.Breaks - 1) - 8;
  const auto labels = BreakpointLabels(c, room, digit);
  painter.setPen(style.colours.ink);
  for (int i = 0; i < c.Breaks; ++i) {
    const QString text = QString::fromStdString(labels[static_cast<size_t>(i)]);
    const int centre = g.axisX + OffsetOfPosition(c.Breaks, i, g.breakpointSpan);
    DrawTextTop(painter, centre - metrics.horizontalAdvance(text) / 2, g.axisY + style.labelDistance, text);
  }
}

// 0, 0.5 and 1 left of the vertical axis, each centred on its height; 0 stands
// on the axis's level so that it keeps clear of the values under it.
void DrawUtilityLabels(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) {
  const QFontMetrics metrics(painter.font());
  painter.setPen(style.colours.ink);
  for (size_t k = 0; k < std::size(kUtilityLabels); ++k) {
    const QString text = QString::fromLatin1(kUtilityLabels[k]);
    const int y = YOfUtility(g, kUtilityLabelValues[k]);
    const int top = k == 0 ? y - metrics.height() : y - metrics.height() / 2;
    DrawTextTop(painter, g.axisX - style.labelDistance - metrics.horizontalAdvance(text), top, text);
  }
}

// A square handle on every breakpoint: in the paper's colour where it can be
// edited, grey on breakpoint 0 (its utility is always 0), filled in the
// highlight colour on the selected one, which is drawn larger.
void DrawHandles(QPainter& painter, const ChartGeometry& g, const Criterion& c, const ChartStyle& style) {
  const auto points = PolylineOf(c, g, c.utilities.elements, MaximumUtility(c));
  for (int j = 0; j < static_cast<int>(points.size()); ++j) {
    const bool selected = j == style.selected;
    const int side = selected ? style.handleSize + style.handleSize / 2 : style.handleSize;
    QRect handle(0, 0, side, side);
    handle.moveCenter(points[static_cast<size_t>(j)]);
    painter.setPen(QPen(selected ? style.colours.selectedEdge : style.colours.ink, 1));
    painter.setBrush(selected ? style.colours.selected : j == 0 ? style.colours.fixedHandle : style.colours.handle);
    painter.drawRect(handle);
  }
  painter.setBrush(Qt::NoBrush);
}

void DrawFunction(QPainter& painter, const ChartGeometry& g, const Criterion& c, const ChartStyle& style) {
  const auto points = PolylineOf(c, g, c.utilities.elements, MaximumUtility(c));
  painter.setPen(QPen(style.colours.ink, style.curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  if (style.handleSize > 0) DrawHandles(painter, g, c, style);
}

// A colour between a and b: share 0 is a, 1 is b.
QColor Between(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * share),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * share),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * share));
}

}  // namespace

// The shorter side decides: 600 by 450 gives 450 / 300 = 1.5. Anything under 300, an empty size
// included, stays at 1, and from 750 on the scale stays at 2.5.
double ScreenScale(const QSize& client) {
  return std::clamp(std::min(client.width(), client.height()) / kScaleOneSide, 1.0, kLargestScale);
}

int Scaled(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

// A 300 by 300 client at scale 1 gives LeftX 30, BottomY 267, XSize 238 and YSize 257. The
// vertical axis then ends 10 pixels below the top, and 32 pixels remain on the right for the axis
// overrun and its arrow.
ChartGeometry ScreenGeometry(const QSize& client) {
  const double s = ScreenScale(client);
  return {Scaled(30, s), client.height() - Scaled(33, s), client.width() - Scaled(62, s),
          client.height() - Scaled(43, s), s};
}

ChartGeometry FittedGeometry(const QSize& client, const Criterion& criterion, const QFont& font, int labelDistance) {
  ChartGeometry g = ScreenGeometry(client);
  if (criterion.Breaks < 2) return g;
  const QFontMetrics metrics(font);
  const std::vector<std::string> labels = BreakpointLabels(criterion, 1 << 20, 1);
  const int first = metrics.horizontalAdvance(QString::fromStdString(labels.front()));
  const int last = metrics.horizontalAdvance(QString::fromStdString(labels.back()));
  int axisLabels = 0;
  for (const char* text : kUtilityLabels) axisLabels = std::max(axisLabels, metrics.horizontalAdvance(QString::fromLatin1(text)));
  // The vertical axis leaves room for 0.5 left of it and for half the first
  // value under it; the last breakpoint for half the last value to its right.
  const int left = std::max({g.axisX, labelDistance + axisLabels + kEdgeRoom, first / 2 + kEdgeRoom});
  const int rightRoom = client.width() - g.axisX - g.breakpointSpan;
  const int right = std::max(rightRoom, last / 2 + kEdgeRoom);
  g.breakpointSpan = std::max(client.width() - left - right, 1);
  g.axisX = left;
  return g;
}

QFont ChartFont(double scale) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(Scaled(kFontPixels, scale));
  return font;
}

ChartColours PaperColours() { return {}; }

ChartColours ScreenColours(const QPalette& palette) {
  ChartColours colours;
  colours.paper = palette.color(QPalette::Base);
  colours.ink = palette.color(QPalette::Text);
  const bool dark = colours.paper.lightnessF() < 0.5;
  // A grey a sixth of the way from the paper to the ink: seen, never in the way.
  colours.grid = Between(colours.paper, colours.ink, dark ? 0.22 : 0.16);
  colours.handle = colours.paper;
  colours.fixedHandle = Between(colours.paper, colours.ink, 0.35);
  colours.band = palette.color(QPalette::Highlight);
  if (dark) {
    // The darker blue and red of white paper vanish on a dark one.
    colours.raise = QColor(110, 170, 255);
    colours.lower = QColor(255, 110, 100);
    colours.selectedEdge = QColor(255, 220, 170);
  }
  return colours;
}

int OffsetOfPosition(int breaks, int i, int xSize) {
  if (breaks < 2) return 0;
  return static_cast<int>(static_cast<float>(i) / static_cast<float>(breaks - 1) * static_cast<float>(xSize));
}

int UtilityHeight(float u, float maxUT, int ySize) {
  if (maxUT == 0.0f) return 0;
  return static_cast<int>(u * static_cast<float>(ySize - 10));
}

int YOfUtility(const ChartGeometry& g, float u) {
  return g.axisY - static_cast<int>(u * static_cast<float>(g.axisHeight - 10));
}

int PositionOfBreak(const Criterion& criterion, int j) { return criterion.direction == 1 ? j : criterion.Breaks - 1 - j; }

QPoint PointOfBreak(const Criterion& criterion, const ChartGeometry& g, int j, float u, float maxUT) {
  int x = g.axisX + OffsetOfPosition(criterion.Breaks, PositionOfBreak(criterion, j), g.breakpointSpan);
  if (j == 0) x += 1;
  int y = g.axisY - UtilityHeight(u, maxUT, g.axisHeight);
  if (y == g.axisY) y -= 1;
  return {x, y};
}

std::vector<QPoint> PolylineOf(const Criterion& criterion, const ChartGeometry& g, const float* utilities, float maxUT) {
  std::vector<QPoint> points;
  for (int j = 0; j < criterion.Breaks && j < criterion.utilities.count; ++j)
    points.push_back(PointOfBreak(criterion, g, j, utilities[j], maxUT));
  return points;
}

int HitBreakpoint(const Criterion& criterion, const ChartGeometry& g, int x, int y, int& B) {
  const int reach = Scaled(kHitDistance, g.scale);
  for (int i = 0; i < criterion.Breaks; ++i) {
    if (std::abs(g.axisX + OffsetOfPosition(criterion.Breaks, i, g.breakpointSpan) - x) >= reach) continue;
    B = criterion.direction == 1 ? i : criterion.Breaks - 1 - i;
    const int at = g.axisY - UtilityHeight(UtilityAt(criterion, B), MaximumUtility(criterion), g.axisHeight);
    return std::abs(at - y) < reach ? 1 : 0;
  }
  return 0;
}

std::string CutLabel(const std::string& text, int maxChars) {
  // Only decimals are cut: a label that lost a digit of its whole part would
  // show another number (1200 read as 120), so the whole part stays even
  // where it passes the room.
  const size_t point = text.find('.');
  const size_t whole = point == std::string::npos ? text.size() : point;
  const size_t keep = std::max(whole, static_cast<size_t>(std::max(maxChars, 0)));
  if (text.size() <= keep) return text;
  std::string head = text.substr(0, keep);
  if (!head.empty() && head.back() == '.') head.pop_back();
  return head;
}

std::vector<std::string> BreakpointLabels(const Criterion& criterion, int labelRoom, int digitWidth) {
  std::vector<std::string> labels;
  const int maxChars = digitWidth > 0 ? labelRoom / digitWidth : 0;
  for (int i = 0; i < criterion.Breaks; ++i) {
    const int j = criterion.direction == 1 ? i : criterion.Breaks - 1 - i;
    const float value = j < criterion.breakpoints.count ? criterion.breakpoints.elements[j] : 0.0f;
    labels.push_back(CutLabel(QString::asprintf("%.*f", criterion.decimals, value).toStdString(), maxChars));
  }
  return labels;
}

void DrawUtilityChart(QPainter& painter, const QRect& rect, const Criterion& criterion, const ChartStyle& style) {
  painter.save();
  painter.translate(rect.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
  DrawUtilityChart(painter, FittedGeometry(rect.size(), criterion, style.font, style.labelDistance), criterion, style);
  painter.restore();
}

void DrawUtilityChart(QPainter& painter, const ChartGeometry& g, const Criterion& criterion, const ChartStyle& style) {
  painter.save();
  painter.setFont(style.font);
  DrawGrid(painter, g, criterion, style);
  DrawAxes(painter, g, style.colours);
  if (style.screenParts) {
    painter.setPen(style.colours.ink);
    DrawTextTop(painter, Scaled(5, g.scale), g.axisY + Scaled(17, g.scale),
                QString::asprintf("U*=%.3f", MaximumUtility(criterion)));
  }
  DrawUtilityLabels(painter, g, style);
  DrawBottomValues(painter, g, criterion, style);
  if (style.screenParts && !criterion.unit.empty()) {
    const QString unit = QString::fromStdString(criterion.unit);
    painter.setPen(style.colours.ink);
    DrawTextTop(painter, g.axisX + g.breakpointSpan + Scaled(30, g.scale) - QFontMetrics(painter.font()).horizontalAdvance(unit),
                g.axisY + Scaled(20, g.scale), unit);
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

void DrawUpArrowhead(QPainter& painter, int x, int y) {
  for (int i = 0; i <= 4; ++i) DrawArrowSegment(painter, x + i, y + i, x - i, y + i);
}

void DrawSideArrowhead(QPainter& painter, int x, int y, int dir) {
  if (dir == 1) {
    for (int n = 4; n >= 0; --n) DrawArrowSegment(painter, x - n + 5, y + n, x - n + 5, y - n);
  } else {
    for (int i = 0; i <= 4; ++i) DrawArrowSegment(painter, x + i + 5, y + i, x + i + 5, y - i);
  }
}

// drawText takes the baseline, so the ascent is added to let callers give the top of the text.
void DrawTextTop(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

ChartStyle ScreenChartStyle(const QSize& client, const QPalette& palette) {
  const double s = ScreenScale(client);
  ChartStyle style;
  style.font = ChartFont(s);
  style.colours = ScreenColours(palette);
  style.curveWidth = Scaled(2, s);
  style.labelDistance = Scaled(4, s);
  style.handleSize = Scaled(kHandleSide, s);
  return style;
}

ChartStyle PaperChartStyle(const QSize& client) {
  ChartStyle style = ScreenChartStyle(client, QPalette());
  style.colours = PaperColours();
  return style;
}
