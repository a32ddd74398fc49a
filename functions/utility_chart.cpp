/*
 * Shows one criterion's utility function as a widget and turns mouse and keyboard input into
 * requests to the shared edit session. The session holds the selection, drag, typed value, zones
 * and previews; the widget keeps little more than where a drag was pressed. Input handlers call
 * the session, its signals schedule a repaint, and paintEvent reads the state back and draws it in
 * layers. Geometry is worked out afresh from the widget's size for painting, hit tests and tips,
 * so all three agree on where things are.
 */
#include "functions/utility_chart.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "functions/chart_look.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "solver/function_edit.h"

namespace {

constexpr const char* kUpperZoneText = "U* up to %1";
constexpr const char* kLowerZoneText = "U* down to %1";
// Shift with an arrow key moves this many steps.
constexpr int kLongStep = 10;
// How strongly the reachable band is tinted.
constexpr int kBandAlpha = 55;

// A mark of a sensitivity zone: where it stands and the bound it shows.
struct ZoneMark {
  bool upper;
  float bound;  // the maximum utility it marks
  int y;        // -1: outside the window
  int left;     // the mark's horizontal extent
  int right;
};

// The zone marks of a chart: at the end of the function that holds its
// maximum (the right end of a gain criterion's), upper one first.
std::vector<ZoneMark> ZoneMarks(const Criterion& c, const ChartGeometry& g, float M, float maxZone, float minZone) {
  // For marks at the right end d is the span plus 5 and s is -5, so with a span of 150 they reach
  // from axisX + 145 to axisX + 160. At the left end both are 0 and the marks reach from axisX -
  // 10 to axisX + 5.
  const bool atRight = c.direction == 1 && (maxZone > 0 || minZone > 0);
  const int d = atRight ? g.breakpointSpan + 5 : 0;
  const int s = atRight ? -5 : 0;
  // A bound outside 0 to 1 keeps its entry but gets y -1, so the legend can still name it: a
  // maximum of 0.4 with an upper zone of 0.7 gives 1.1, which has no height on the chart.
  const auto heightOf = [&](float u, bool inside) { return inside ? YOfUtility(g, u) : -1; };
  const int left = std::min(g.axisX + d + s - 5, g.axisX + d - 10 - 2 * s);
  const int right = std::max(g.axisX + d + s + 5, g.axisX + d - 5 - 2 * s);
  std::vector<ZoneMark> marks;
  if (maxZone > 0) marks.push_back({true, M + maxZone, heightOf(M + maxZone, M + maxZone <= 1.0f), left, right});
  if (minZone > 0) marks.push_back({false, M - minZone, heightOf(M - minZone, M - minZone >= 0.0f), left, right});
  return marks;
}

QString ZoneText(const ZoneMark& mark) {
  return QString::fromLatin1(mark.upper ? kUpperZoneText : kLowerZoneText).arg(mark.bound, 0, 'f', 3);
}

}  // namespace

UtilityChart::UtilityChart(FunctionEditSession& session, int chart, QWidget* parent)
    : QWidget(parent), session_(session), chart_(chart) {
  setObjectName(QStringLiteral("utilityChart%1").arg(chart));
  // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
  // widget itself, even when it draws no chart.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tab reaches the chart, whose keys select and step its breakpoints.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 100);
  setCursor(ChartCursor());
  resize(200, 200);
  const auto repaint = [this] { update(); };
  connect(&session_, &FunctionEditSession::functionsChanged, this, repaint);
  connect(&session_, &FunctionEditSession::selectionChanged, this, repaint);
  connect(&session_, &FunctionEditSession::pendingChanged, this, repaint);
  connect(&session_, &FunctionEditSession::dragChanged, this, repaint);
  connect(&session_, &FunctionEditSession::zonesChanged, this, repaint);
  // The preview signal carries a chart number, so the other charts need not repaint while a
  // preview moves.
  connect(&session_, &FunctionEditSession::previewChanged, this, [this](int n) {
    if (n == chart_) update();
  });
  // Reads the criterion at once, so the session must already know this chart number when the
  // widget is built.
  UpdateAccessibleText();
}

UtilityChart::~UtilityChart() = default;

const Criterion& UtilityChart::Shown() const { return session_.CriterionOf(chart_); }

ChartStyle UtilityChart::Style() const {
  ChartStyle style = ScreenChartStyle(size(), palette());
  if (SelectedHere()) style.selected = session_.SelectedBreakpoint();
  return style;
}

// Uses the plain screen style rather than Style(), so selecting a breakpoint cannot shift the
// chart. Nothing is cached, so a new size, palette or criterion takes effect at the next call.
ChartGeometry UtilityChart::Geometry() const {
  const ChartStyle style = ScreenChartStyle(size(), palette());
  return FittedGeometry(size(), Shown(), style.font, style.labelDistance);
}

QPoint UtilityChart::PointOf(int j) const {
  const Criterion& c = Shown();
  return PointOfBreak(c, Geometry(), j, c.utilities[j], MaximumUtility(c));
}

// Inverse of the vertical scale, in which utility 1 stands axisHeight - 10 pixels above the axis:
// with an axisHeight of 210, a point 50 pixels up gives 50 / 200 = 0.25. The result is not
// clamped, so a point below the axis is negative; a chart too low to have a scale gives 0 instead
// of dividing by zero.
float UtilityChart::UtilityAtY(int y) const {
  const ChartGeometry g = Geometry();
  const int height = g.axisHeight - 10;
  return height > 0 ? static_cast<float>(g.axisY - y) / static_cast<float>(height) : 0.0f;
}

bool UtilityChart::SelectedHere() const { return session_.SelectedChart() == chart_; }

int UtilityChart::BreakpointAt(const QPoint& at) const {
  int B = -1;
  return HitBreakpoint(Shown(), Geometry(), at.x(), at.y(), B) ? B : -1;
}

// What a screen reader says of the chart: the criterion and each breakpoint's
// value and utility.
void UtilityChart::UpdateAccessibleText() {
  const Criterion& c = Shown();
  setAccessibleName(tr("Marginal utility of %1").arg(QString::fromStdString(c.name)));
  QStringList points;
  for (int j = 0; j < c.Breaks; ++j)
    points << tr("%1: %2").arg(QString::asprintf("%.*f", c.decimals, c.breakpoints[j])).arg(c.utilities[j], 0, 'f', 3);
  QString text = tr("Breakpoints and utilities: %1.").arg(points.join(QStringLiteral("; ")));
  if (SelectedHere()) text += QLatin1Char(' ') + tr("Editing breakpoint %1.").arg(session_.SelectedBreakpoint());
  // This runs at every repaint, so a description is set only when it differs, which spares screen
  // readers repeated change notices.
  if (accessibleDescription() != text) setAccessibleDescription(text);
}

void UtilityChart::paintEvent(QPaintEvent*) {
  UpdateAccessibleText();
  QPainter painter(this);
  const ChartStyle style = Style();
  const ChartGeometry g = Geometry();
  painter.fillRect(rect(), style.colours.paper);
  if (!session_.Charted(chart_)) return;
  // The band goes under the chart so that the curve and handles stay visible on its tint; zones,
  // preview and the pending ring go over the chart.
  if (session_.Dragging() && SelectedHere()) DrawBand(painter, g, style);
  DrawUtilityChart(painter, g, Shown(), style);
  if (session_.ZonesShown()) {
    DrawZones(painter, g, style);
    DrawZoneLegend(painter, g, style);
  }
  DrawPreview(painter, g, style);
  if (SelectedHere() && session_.Pending()) DrawPending(painter, g, style);
}

// The utilities a dragged breakpoint can take keeping the Kendall rule: a
// tinted band between its neighbours' abscissas, its ends marked and valued.
void UtilityChart::DrawBand(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const {
  const Criterion& c = Shown();
  // Needs a neighbour on both sides, since B - 1 and B + 1 are read below. mousePressEvent keeps
  // to this by starting a drag only for breakpoints strictly between the first and the last.
  const int B = session_.SelectedBreakpoint();
  const UtilityRange band = session_.DragBand();
  const float maximum = MaximumUtility(c);
  const int x1 = g.axisX + OffsetOfPosition(c.Breaks, PositionOfBreak(c, B - 1), g.breakpointSpan);
  const int x2 = g.axisX + OffsetOfPosition(c.Breaks, PositionOfBreak(c, B + 1), g.breakpointSpan);
  const int top = g.axisY - UtilityHeight(band.high, maximum, g.axisHeight);
  const int bottom = g.axisY - UtilityHeight(band.low, maximum, g.axisHeight);
  // The neighbours' abscissas are sorted because the code does not rely on the left one coming
  // first. The bottom is at least top + 1, so a band whose limits coincide still shows as two rows
  // of pixels.
  const QRect area(QPoint(std::min(x1, x2), top), QPoint(std::max(x1, x2), std::max(bottom, top + 1)));
  QColor fill = style.colours.band;
  fill.setAlpha(kBandAlpha);
  painter.fillRect(area, fill);
  painter.setPen(QPen(style.colours.band, 1, Qt::DashLine));
  painter.drawLine(area.left(), top, area.right(), top);
  painter.drawLine(area.left(), bottom, area.right(), bottom);
  // The limits written beside the dragged breakpoint, above the band's top
  // and below its foot, clear of the neighbours' handles.
  painter.setFont(style.font);
  // A factor below 100 makes darker() return a lighter colour, so the numbers gain contrast on
  // dark paper as well as on light.
  painter.setPen(style.colours.band.darker(style.colours.paper.lightnessF() < 0.5 ? 80 : 130));
  const QFontMetrics metrics(style.font);
  const QString high = QString::number(band.high, 'f', 3);
  const QString low = QString::number(band.low, 'f', 3);
  // The text starts right of the handle but is pushed back where it would leave the window. The
  // inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
  const int x = std::clamp(PointOfBreak(c, g, B, c.utilities[B], maximum).x() + style.handleSize + Scaled(3, g.scale),
                           0, std::max(0, width() - metrics.horizontalAdvance(high) - 2));
  DrawTextTop(painter, x, std::max(0, top - metrics.height() - 1), high);
  // The lower limit is left out when the band is flatter than half a line of text: with a line
  // height of 14, a band of 6 pixels shows only the upper one.
  if (bottom - top >= metrics.height() / 2) DrawTextTop(painter, x, std::min(bottom + 2, height() - metrics.height()), low);
}

// A typed utility not yet applied: a ring where the breakpoint would go.
void UtilityChart::DrawPending(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const {
  const Criterion& c = Shown();
  // Dereferences the pending value without a test, so it may be called only while Pending() holds
  // one, as paintEvent checks.
  const QPoint at = PointOfBreak(c, g, session_.SelectedBreakpoint(), *session_.Pending(), 1.0f);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(style.colours.band, Scaled(2, g.scale)));
  painter.setBrush(Qt::NoBrush);
  const int r = style.handleSize;
  painter.drawEllipse(at, r, r);
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void UtilityChart::DrawPreview(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const {
  const std::vector<float>& preview = session_.Preview(chart_);
  const Criterion& c = Shown();
  // A preview needs one utility per breakpoint; an empty or differently sized one is not drawn, as
  // PolylineOf gets only the bare pointer.
  if (static_cast<int>(preview.size()) != c.Breaks) return;
  const bool dotted = session_.PreviewLookOf(chart_) == FunctionEditSession::PreviewLook::kDotted;
  painter.setPen(QPen(style.colours.raise, style.curveWidth, dotted ? Qt::DotLine : Qt::SolidLine));
  const auto points = PolylineOf(c, g, preview.data(), 1.0f);
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  // A dotted preview is the curve alone; only the solid one goes on to cover the printed maximum
  // with its own.
  if (dotted) return;
  // The previewed maximum over the chart's own.
  painter.setFont(style.font);
  const QString text = QString::asprintf("U*=%.3f", preview.back());
  const QFontMetrics metrics(painter.font());
  const QPoint place(Scaled(5, g.scale), g.axisY + Scaled(17, g.scale));
  painter.fillRect(QRect(place, QSize(metrics.horizontalAdvance(text) + 2, metrics.height())), style.colours.paper);
  painter.setPen(style.colours.raise);
  DrawTextTop(painter, place.x(), place.y(), text);
}

void UtilityChart::DrawZones(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const {
  const Criterion& c = Shown();
  const float maxZone = session_.MaxZone(chart_), minZone = session_.MinZone(chart_);
  // These offsets repeat those in ZoneMarks, whose left and right serve as the hit area for tips.
  // Change both together, or the tips will no longer match the drawn marks.
  const bool atRight = c.direction == 1 && (maxZone > 0 || minZone > 0);
  const int d = atRight ? g.breakpointSpan + 5 : 0;
  const int s = atRight ? -5 : 0;
  const int head = atRight ? 0 : 1;
  for (const ZoneMark& mark : ZoneMarks(c, g, MaximumUtility(c), maxZone, minZone)) {
    painter.setPen(QPen(mark.upper ? style.colours.raise : style.colours.lower, 1));
    DrawSideArrowhead(painter, g.axisX + d + s - 5, mark.y, head);
    painter.drawLine(g.axisX + d - 10 - 2 * s, mark.y, g.axisX + d - 5 - 2 * s, mark.y);
  }
}

// The zone's bounds as numbers, in the marks' colours, in the top corner away
// from the marks.
void UtilityChart::DrawZoneLegend(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const {
  const Criterion& c = Shown();
  const std::vector<ZoneMark> marks = ZoneMarks(c, g, MaximumUtility(c), session_.MaxZone(chart_), session_.MinZone(chart_));
  if (marks.empty()) return;
  painter.setFont(style.font);
  const QFontMetrics metrics(painter.font());
  int wide = 0;
  // The widest text sets the box's width, so both bounds fit when two are shown.
  for (const ZoneMark& mark : marks) wide = std::max(wide, metrics.horizontalAdvance(ZoneText(mark)));
  const int pad = Scaled(3, g.scale);
  // For a criterion whose marks stand at the left, the box ends at the right end of the span: with
  // a span of 150, a text width of 80 and a pad of 3, it starts at axisX + 64 and is 86 wide.
  const int x = c.direction == 1 ? g.axisX + Scaled(10, g.scale) : g.axisX + g.breakpointSpan - wide - 2 * pad;
  QRect box(x, g.axisY - g.axisHeight, wide + 2 * pad, static_cast<int>(marks.size()) * metrics.height() + 2 * pad);
  painter.setPen(QPen(style.colours.grid, 1));
  painter.setBrush(style.colours.paper);
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  int top = box.top() + pad;
  for (const ZoneMark& mark : marks) {
    painter.setPen(mark.upper ? style.colours.raise : style.colours.lower);
    DrawTextTop(painter, box.left() + pad, top, ZoneText(mark));
    top += metrics.height();
  }
}

QString UtilityChart::TipAt(const QPoint& at) const {
  const ChartGeometry g = Geometry();
  const Criterion& c = Shown();
  // Zone marks are tested before breakpoints, so where the two overlap the tip names the zone's
  // bound. Marks with y -1 are skipped, as they have no place in the window.
  if (session_.ZonesShown()) {
    const int reach = Scaled(5, g.scale);
    for (const ZoneMark& mark : ZoneMarks(c, g, MaximumUtility(c), session_.MaxZone(chart_), session_.MinZone(chart_)))
      if (mark.y >= 0 && std::abs(at.y() - mark.y) < reach && at.x() >= mark.left - reach && at.x() <= mark.right + reach)
        return ZoneText(mark);
  }
  const int B = BreakpointAt(at);
  if (B < 0) return {};
  QString value = QString::asprintf("%.*f", c.decimals, c.breakpoints[B]);
  if (!c.unit.empty()) value += QLatin1Char(' ') + QString::fromStdString(c.unit);
  QString tip = tr("Breakpoint %1: %2, U = %3").arg(B).arg(value).arg(c.utilities[B], 0, 'f', 3);
  // Breakpoint 0 gets its values but no editing hint, in line with the mouse handlers, which do
  // not select it.
  if (B > 0 && session_.Editable())
    tip += QLatin1Char('\n') + (B < c.Breaks - 1
                                    ? tr("Drag to move; arrow keys step, Page Up and Page Down go to the end of the "
                                         "range; double-click or Enter to type")
                                    : tr("The maximum: Up and Down transfer weight to another criterion"));
  return tip;
}

bool UtilityChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TipAt(help->pos());
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    // Returning true ends the handling of the tooltip event here, also when there was nothing to
    // show.
    return true;
  }
  return QWidget::event(event);
}

void UtilityChart::resizeEvent(QResizeEvent* event) {
  // A pixel's worth of a gap is measured in the chart as it is drawn.
  session_.SetChartHeight(chart_, Geometry().axisHeight - 10);
  QWidget::resizeEvent(event);
}

void UtilityChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  const int B = BreakpointAt(at);
  session_.SetActiveChart(chart_);
  // A press on breakpoint 0 neither selects it nor clears the selection, as the branch below asks
  // for B < 0. When Select refuses, no drag begins either.
  if (B > 0 && session_.Select(chart_, B)) {
    setFocus(Qt::MouseFocusReason);
    // The maximum moves only with another criterion's: it is selected, never dragged.
    if (B < Shown().Breaks - 1) {
      drag_ = DragStart{at.y(), Shown().utilities[B]};
      session_.BeginDrag();
    }
  } else if (B < 0 && SelectedHere()) {
    // A press beside every breakpoint lets the selected one go.
    session_.ClearSelection();
  }
  QWidget::mousePressEvent(event);
}

// The breakpoint follows the mouse's way from where it was pressed: a press
// beside the point does not make it jump, and a press that does not move
// leaves it exactly where it was.
void UtilityChart::mouseMoveEvent(QMouseEvent* event) {
  // Only the difference of two heights counts: with 200 pixels per unit of utility, a point
  // pressed at 0.30 and moved 20 pixels up is sent to 0.40. The session is asked too, because
  // drag_ alone does not tell whether its drag is still running.
  if (drag_ && (event->buttons() & Qt::LeftButton) && session_.Dragging())
    session_.DragTo(drag_->utility + (UtilityAtY(event->position().toPoint().y()) - UtilityAtY(drag_->pressY)));
  QWidget::mouseMoveEvent(event);
}

void UtilityChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && drag_) {
    drag_.reset();
    session_.EndDrag();
  }
  QWidget::mouseReleaseEvent(event);
}

void UtilityChart::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int B = BreakpointAt(event->position().toPoint());
  if (B > 0 && session_.Editable()) {
    // A drag still open is closed before typing is requested, so the two ways of editing do not
    // run at once. The release that follows then finds drag_ empty and does nothing.
    if (drag_) {
      drag_.reset();
      session_.EndDrag();
    }
    if (session_.Select(chart_, B)) session_.RequestTyping();
    return;
  }
  // Reached for a double-click beside the breakpoints, on breakpoint 0, or anywhere on the chart
  // while the session is not editable.
  session_.RequestModification(chart_);
}

void UtilityChart::focusInEvent(QFocusEvent* event) {
  session_.SetActiveChart(chart_);
  QWidget::focusInEvent(event);
}

void UtilityChart::keyPressEvent(QKeyEvent* event) {
  if (!session_.Editable()) return QWidget::keyPressEvent(event);
  // Shift multiplies only the Up and Down steps; the other keys ignore it.
  const int times = event->modifiers() & Qt::ShiftModifier ? kLongStep : 1;
  switch (event->key()) {
    case Qt::Key_Left: session_.SelectBeside(chart_, -1); break;
    case Qt::Key_Right: session_.SelectBeside(chart_, 1); break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // Without a selection in this chart the key goes to QWidget, which ignores it and so lets
      // the parent handle it. The same holds for Enter and Escape below, whereas Left and Right
      // work without a selection.
      if (!SelectedHere()) return QWidget::keyPressEvent(event);
      const int dir = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp ? kUp : kDown;
      if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        session_.Step(dir, times);
      else
        session_.JumpToLimit(dir);
      break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!SelectedHere()) return QWidget::keyPressEvent(event);
      session_.RequestTyping();
      break;
    case Qt::Key_Escape:
      if (!SelectedHere()) return QWidget::keyPressEvent(event);
      session_.ClearSelection();
      break;
    default: return QWidget::keyPressEvent(event);
  }
  // Reached only for keys handled above; accepting them stops Qt from passing them on to the
  // parent.
  event->accept();
}
