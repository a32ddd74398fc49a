/*
 * Paints analysis results in four widgets: weight ranges on a scale from 0 to 1, a matrix of
 * pairwise preferences, bars of reachable ranks and a map of shares. A setter replaces the data
 * and calls update(), and paintEvent then draws from the stored data and the current size, so a
 * resize needs no extra code. Each of the two matrices computes its cells in Layout, which both
 * painting and mouse lookup call; that keeps a tooltip or a click on the cell that was drawn.
 */
#include "results/analysis_charts.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kMargin = 12;
// The fixed row height of the weight chart, but only the upper limit in the rank chart, whose rows
// shrink to fit.
constexpr int kRowHeight = 30;
constexpr int kLegendHeight = 28;
constexpr int kTicks = 4;  // the scale is marked every quarter

// The y given to drawText is the baseline, hence y + 12 for text beside a box of 14. The text
// starts 20 to the right of x, a distance the legends count on when they place the next item. The
// pen is left black.
void DrawSwatch(QPainter& p, int x, int y, const QColor& colour, const QString& text) {
  p.fillRect(x, y, 14, 14, colour);
  p.setPen(Qt::darkGray);
  p.drawRect(x, y, 14, 14);
  p.setPen(Qt::black);
  p.drawText(x + 20, y + 12, text);
}

// A diamond marks the current model's weight, a triangle the average model's.
void DrawDiamond(QPainter& p, QPointF c, double r) {
  // Corners run from the top clockwise, as y grows downwards. The outline and the fill are
  // whatever pen and brush the caller has set.
  const QPointF points[] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
  p.drawPolygon(points, 4);
}
void DrawTriangle(QPainter& p, QPointF c, double r) {
  const QPointF points[] = {{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}};
  p.drawPolygon(points, 3);
}
}  // namespace

WeightRangeChart::WeightRangeChart(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  // A plain child widget would otherwise let its parent's background show through; with this Qt
  // fills it with the Base colour before paintEvent runs.
  setAutoFillBackground(true);
}

void WeightRangeChart::SetRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  // Margins, legend, 24 for the scale's labels below the rows, then the rows: 5 rows need 24 + 28
  // + 24 + 150 = 226 pixels.
  setMinimumHeight(kMargin * 2 + kLegendHeight + 24 + static_cast<int>(rows_.size()) * kRowHeight);
  update();
}

QColor WeightRangeChart::RangeColour() { return QColor(120, 160, 220); }
QColor WeightRangeChart::CurrentColour() { return QColor(200, 40, 40); }

void WeightRangeChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = fontMetrics();
  // Starting from a word of ordinary length keeps the label column from collapsing when there are
  // no rows or only short names.
  int labelWidth = fm.horizontalAdvance(QStringLiteral("Criterion"));
  for (const Row& r : rows_) labelWidth = std::max(labelWidth, fm.horizontalAdvance(r.criterion));
  const int left = kMargin + labelWidth + 10;
  // Measured on a sample text rather than on the rows, so the scale's right end does not move with
  // the values.
  const int valueWidth = fm.horizontalAdvance(QStringLiteral("0.000 - 0.000"));
  const int right = width() - kMargin - 16 - valueWidth;
  const int top = kMargin + kLegendHeight;
  const int bottom = top + static_cast<int>(rows_.size()) * kRowHeight;
  // Clamping puts a weight outside 0 to 1 at the end of the scale. With left 100 and right 500,
  // 0.25 lands at 200. A NaN would pass through the clamp, which is why the current weight is
  // tested before it is drawn.
  auto xOf = [&](double w) { return left + std::clamp(w, 0.0, 1.0) * (right - left); };

  DrawSwatch(p, kMargin, kMargin, RangeColour(), QStringLiteral("weight over the fitting models"));
  p.setPen(Qt::black);
  p.setBrush(CurrentColour());
  // Legend items follow one another by measured width: 20 from the swatch to its text and 20 of
  // space after it.
  const int second = kMargin + 40 + fm.horizontalAdvance(QStringLiteral("weight over the fitting models"));
  DrawDiamond(p, QPointF(second + 7, kMargin + 7), 6);
  p.drawText(second + 20, kMargin + 12, QStringLiteral("current model"));
  const int third = second + 40 + fm.horizontalAdvance(QStringLiteral("current model"));
  p.setBrush(Qt::black);
  DrawTriangle(p, QPointF(third + 7, kMargin + 7), 5);
  p.drawText(third + 20, kMargin + 12, QStringLiteral("average model"));

  // The scale: a grid line and a label every quarter.
  for (int t = 0; t <= kTicks; ++t) {
    const double x = xOf(static_cast<double>(t) / kTicks);
    p.setPen(QPen(QColor(210, 210, 210), 1, t == 0 || t == kTicks ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.setPen(Qt::black);
    const QString text = QString::number(static_cast<double>(t) / kTicks, 'f', 2);
    p.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, bottom + fm.height()), text);
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    // The middle of the row, on which the bar, the marks and the text are all centred: 15 below
    // the top for row 0, 45 for row 1.
    const double y = top + static_cast<double>(i) * kRowHeight + kRowHeight / 2.0;
    p.setPen(Qt::black);
    p.drawText(QPointF(kMargin, y + fm.ascent() / 2.0 - 1), r.criterion);
    // A range of no width still shows as a thin bar.
    const double x0 = xOf(r.min), x1 = std::max(xOf(r.max), x0 + 2.0);
    p.setPen(QPen(RangeColour().darker(150), 1));
    p.setBrush(RangeColour());
    p.drawRect(QRectF(x0, y - 7, x1 - x0, 14));
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    // Drawn 9 below the middle, so it covers y + 5 to y + 13 while the diamond covers y - 6 to y +
    // 6; both stay visible when the two weights are equal.
    DrawTriangle(p, QPointF(xOf(r.average), y + 9), 4);
    // A current model that is not one of the compatible models has no mark among them.
    if (std::isfinite(r.current)) {
      p.setBrush(CurrentColour());
      DrawDiamond(p, QPointF(xOf(r.current), y), 6);
    }
    p.drawText(QPointF(right + 16, y + fm.ascent() / 2.0 - 1),
               QStringLiteral("%1 - %2").arg(r.min, 0, 'f', 3).arg(r.max, 0, 'f', 3));
  }
}

PreferenceMatrix::PreferenceMatrix(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMouseTracking(true);
}

// Names and cells belong together and are replaced in one call: painting asks for a cell for each
// pair of names, 25 for 5 names.
void PreferenceMatrix::SetMatrix(QStringList names, std::vector<Cell> cells) {
  names_ = std::move(names);
  cells_ = std::move(cells);
  update();
}

QColor PreferenceMatrix::ColourOf(Cell cell) {
  switch (cell) {
    case Cell::Necessary: return QColor(46, 125, 50);
    case Cell::Possible: return QColor(197, 225, 165);
    case Cell::Never: return QColor(235, 235, 235);
    case Cell::Same: break;
  }
  return QColor(255, 255, 255);
}

// Worded for the row's alternative against the column's. The legend and the tooltip both take
// their text from here, so they cannot drift apart.
QString PreferenceMatrix::Meaning(Cell cell) {
  switch (cell) {
    case Cell::Necessary: return QStringLiteral("at least as good in every compatible model (necessary)");
    case Cell::Possible: return QStringLiteral("at least as good in some compatible models (possible)");
    case Cell::Never: return QStringLiteral("worse in every compatible model");
    case Cell::Same: break;
  }
  return QStringLiteral("the same alternative");
}

PreferenceMatrix::Geometry PreferenceMatrix::Layout() const {
  Geometry g;
  const QFontMetrics fm = fontMetrics();
  for (int a = 0; a < names_.size(); ++a)
    g.labelWidth = std::max(g.labelWidth, fm.horizontalAdvance(QStringLiteral("%1. %2").arg(a + 1).arg(names_[a])));
  g.labelWidth += 8;
  g.top = kMargin + fm.height() + 4;
  // At least 1, so that an empty matrix does not divide by zero below.
  const int n = std::max(1, static_cast<int>(names_.size()));
  const int across = (width() - 2 * kMargin - g.labelWidth) / n;
  // Three legend lines are set aside under the matrix, since the legend in paintEvent wraps when
  // the widget is narrow.
  const int down = (height() - g.top - kMargin - 3 * kLegendHeight) / n;
  // Cells are square, so the tighter direction decides: a width of 600 with labels of 100 and 20
  // names gives 476 / 20 = 23, used if the height allows at least as much.
  g.cell = std::clamp(std::min(across, down), 6, 28);
  return g;
}

void PreferenceMatrix::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  const Geometry g = Layout();
  const int n = static_cast<int>(names_.size());
  const int left = kMargin + g.labelWidth;
  // Columns are numbered as the rows are, to keep the matrix narrow.
  for (int b = 0; b < n; ++b) {
    const QString number = QString::number(b + 1);
    // When the numbers are wider than the cells only columns 5, 10, 15 and so on are marked.
    if (g.cell >= fm.horizontalAdvance(number) || b % 5 == 4)
      p.drawText(left + b * g.cell + (g.cell - fm.horizontalAdvance(number)) / 2, g.top - 4, number);
  }
  for (int a = 0; a < n; ++a) {
    const int y = g.top + a * g.cell;
    p.setPen(Qt::black);
    p.drawText(kMargin, y + (g.cell + fm.ascent()) / 2 - 1, QStringLiteral("%1. %2").arg(a + 1).arg(names_[a]));
    // Filling one pixel less than the cell leaves a thin gap that works as the grid.
    for (int b = 0; b < n; ++b) p.fillRect(left + b * g.cell, y, g.cell - 1, g.cell - 1, ColourOf(At(a, b)));
  }
  p.setPen(Qt::darkGray);
  p.drawRect(left - 1, g.top - 1, n * g.cell, n * g.cell);
  const int legend = g.top + n * g.cell + kMargin;
  p.setPen(Qt::black);
  p.drawText(kMargin, legend + 12, QStringLiteral("Row compared with column:"));
  int x = kMargin + fm.horizontalAdvance(QStringLiteral("Row compared with column:")) + 12;
  int y = legend;
  for (Cell c : {Cell::Necessary, Cell::Possible, Cell::Never}) {
    const int wide = 20 + fm.horizontalAdvance(Meaning(c)) + 16;
    if (x + wide > width() - kMargin) {
      x = kMargin;
      y += kLegendHeight - 6;
    }
    DrawSwatch(p, x, y, ColourOf(c), Meaning(c));
    x += wide;
  }
}

bool PreferenceMatrix::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  const auto* help = static_cast<QHelpEvent*>(e);
  const Geometry g = Layout();
  const int b = (help->pos().x() - kMargin - g.labelWidth) / std::max(1, g.cell);
  const int a = (help->pos().y() - g.top) / std::max(1, g.cell);
  // The pixel tests are needed beside the indices because integer division rounds towards zero: a
  // point 3 pixels left of the matrix gives -3 / 20 = 0 and would pass for column 0.
  const bool inside = help->pos().x() >= kMargin + g.labelWidth && help->pos().y() >= g.top && a < Count() && b < Count();
  // All three texts go in with one arg call, which replaces the places in a single pass, so a name
  // that itself contains %2 stays as it is.
  if (inside)
    QToolTip::showText(help->globalPos(), QStringLiteral("%1 compared with %2: %3").arg(names_[a], names_[b], Meaning(At(a, b))), this);
  else
    QToolTip::hideText();
  return true;
}

RankRangeChart::RankRangeChart(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void RankRangeChart::SetRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  // Only the first 12 rows raise the minimum, which therefore stops at 36 + 240 = 276 pixels; a
  // longer list gets thinner rows instead.
  setMinimumHeight(kMargin * 3 + 20 * static_cast<int>(std::min<size_t>(rows_.size(), 12)));
  update();
}

void RankRangeChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  int labelWidth = 0;
  for (const Row& r : rows_) labelWidth = std::max(labelWidth, fm.horizontalAdvance(r.alternative));
  // There are as many ranks as alternatives, so n serves both as the number of columns and as the
  // number of rows.
  const int n = std::max(1, static_cast<int>(rows_.size()));
  const int left = kMargin + labelWidth + 8;
  const double across = std::max(1.0, static_cast<double>(width() - left - kMargin) / n);
  const int top = kMargin + fm.height() + 4;
  const int rowHeight = std::clamp((height() - top - kMargin) / n, 6, kRowHeight);
  // The ranks along the top, 1 at the left.
  p.setPen(Qt::black);
  for (int r = 0; r < n; ++r)
    if (across >= fm.horizontalAdvance(QString::number(r + 1)) + 2 || r == 0 || (r + 1) % 5 == 0)
      p.drawText(QPointF(left + r * across + (across - fm.horizontalAdvance(QString::number(r + 1))) / 2, top - 4),
                 QString::number(r + 1));
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const int y = top + static_cast<int>(i) * rowHeight;
    p.setPen(Qt::black);
    // In rows too low for the text the names are dropped rather than printed over each other; the
    // bars remain.
    if (rowHeight >= fm.height() - 2) p.drawText(kMargin, y + (rowHeight + fm.ascent()) / 2 - 1, r.alternative);
    p.fillRect(QRectF(left, y + rowHeight / 2.0 - 0.5, n * across, 1), QColor(220, 220, 220));
    // Ranks count from 1 and both ends are included: best 2 and worst 4 with columns 40 wide start
    // at left + 41 and are 118 wide, one pixel short of the column edges on each side.
    const QRectF bar(left + (r.best - 1) * across + 1, y + 2, (r.worst - r.best + 1) * across - 2, rowHeight - 4);
    p.fillRect(bar, WeightRangeChart::RangeColour());
  }
}

ShareMatrix::ShareMatrix(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMouseTracking(true);
}

// The hover function may be empty; HoverText then shows the plain share with three decimals.
void ShareMatrix::SetShares(QStringList rows, int columns, std::vector<double> shares,
                            std::function<QString(int, int, double)> hover) {
  rows_ = std::move(rows);
  columns_ = columns;
  shares_ = std::move(shares);
  hover_ = std::move(hover);
  // Beside a chart with a minimum of its own the map would be squeezed to
  // nothing: keep room for the caption and rows of the smallest readable cells.
  constexpr int kSmallestCell = 8;
  setMinimumHeight(rows_.isEmpty() ? 0
                                   : 2 * kMargin + fontMetrics().height() + 4 +
                                         kSmallestCell * static_cast<int>(rows_.size()));
  update();
}

QColor ShareMatrix::ColourOf(double share) {
  // White for none, a deep blue for all.
  const double s = std::clamp(share, 0.0, 1.0);
  // Red falls fastest and blue stays full: a share of 0.5 gives red 0.575 and green 0.7, a share
  // of 1 gives 0.15 and 0.4.
  return QColor::fromRgbF(static_cast<float>(1.0 - 0.85 * s), static_cast<float>(1.0 - 0.6 * s), 1.0f);
}

QString ShareMatrix::HoverText(int row, int column) const {
  // A cell outside the map gives an empty text, which event() takes as nothing to show.
  if (row < 0 || column < 0 || row >= Rows() || column >= columns_) return {};
  return hover_ ? hover_(row, column, At(row, column)) : QString::number(At(row, column), 'f', 3);
}

ShareMatrix::Geometry ShareMatrix::Layout() const {
  Geometry g;
  const QFontMetrics fm = fontMetrics();
  for (int a = 0; a < rows_.size(); ++a)
    g.labelWidth = std::max(g.labelWidth, fm.horizontalAdvance(QStringLiteral("%1. %2").arg(a + 1).arg(rows_[a])));
  g.labelWidth += 8;
  g.top = kMargin + fm.height() + 4;
  const int across = (width() - 2 * kMargin - g.labelWidth) / std::max(1, columns_);
  const int down = (height() - g.top - kMargin) / std::max(1, static_cast<int>(rows_.size()));
  // Unlike the preference matrix no legend is allowed for, and cells may shrink to 4 pixels.
  g.cell = std::clamp(std::min(across, down), 4, 28);
  return g;
}

void ShareMatrix::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  const Geometry g = Layout();
  const int left = kMargin + g.labelWidth;
  p.setPen(Qt::black);
  for (int b = 0; b < columns_; ++b) {
    const QString number = QString::number(b + 1);
    if (g.cell >= fm.horizontalAdvance(number) || b % 5 == 4)
      p.drawText(left + b * g.cell + (g.cell - fm.horizontalAdvance(number)) / 2, g.top - 4, number);
  }
  for (int a = 0; a < Rows(); ++a) {
    const int y = g.top + a * g.cell;
    p.setPen(Qt::black);
    // Row labels are left out once the cells are clearly lower than the text, as neighbours would
    // overlap.
    if (g.cell >= fm.height() - 4)
      p.drawText(kMargin, y + (g.cell + fm.ascent()) / 2 - 1, QStringLiteral("%1. %2").arg(a + 1).arg(rows_[a]));
    for (int b = 0; b < columns_; ++b) p.fillRect(left + b * g.cell, y, g.cell - 1, g.cell - 1, ColourOf(At(a, b)));
  }
  p.setPen(Qt::darkGray);
  p.drawRect(left - 1, g.top - 1, columns_ * g.cell, Rows() * g.cell);
}

std::pair<int, int> ShareMatrix::CellAt(QPoint point) const {
  const Geometry g = Layout();
  const int x = point.x() - kMargin - g.labelWidth, y = point.y() - g.top;
  // Tested before the division, which would round a small negative offset to row or column 0.
  if (x < 0 || y < 0) return {-1, -1};
  const int row = y / std::max(1, g.cell), column = x / std::max(1, g.cell);
  if (row >= Rows() || column >= columns_) return {-1, -1};
  return {row, column};
}

void ShareMatrix::mousePressEvent(QMouseEvent* e) {
  const auto [row, column] = CellAt(e->pos());
  // CellAt answers -1 for both when the point is off the map, so testing the row is enough. The
  // press goes on to the base class either way.
  if (row >= 0) emit cellPicked(row, column);
  QWidget::mousePressEvent(e);
}

bool ShareMatrix::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  const auto* help = static_cast<QHelpEvent*>(e);
  const auto [row, column] = CellAt(help->pos());
  // The text is empty off the map and also when the hover function returns nothing; both hide a
  // tooltip left from another cell.
  const QString text = row >= 0 ? HoverText(row, column) : QString();
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, this);
  return true;
}
