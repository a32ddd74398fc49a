#include "functions/utility_chart.h"

#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "functions/chart_look.h"
#include "functions/compensation_dialog.h"
#include "functions/control_panel.h"
#include "functions/dialog_place.h"
#include "functions/function_steps.h"
#include "functions/jump_dialog.h"
#include "functions/sub_control_panel.h"
#include "functions/transfer_dialog.h"
#include "functions/edit_session.h"
#include "model/problem.h"
#include "port/messages.h"
#include "port/platform.h"
#include "solver/function_edit.h"

namespace {

constexpr const char* kLoadedNotCalculated = "Function loaded, not calculated. Option is not supported.";

constexpr const char* kUpperZoneText = "U* up to %1";
constexpr const char* kLowerZoneText = "U* down to %1";

// A mark of a sensitivity zone: where it stands and the bound it shows.
struct ZoneMark {
  bool upper;
  float bound;  // the maximum utility it marks
  int y;        // -1: outside the window
  int left;     // the mark's horizontal extent
  int right;
  QColor color;
};

// The zone marks of a chart: at the end of the function that holds its
// maximum (the right end of a gain criterion's), upper one first.
std::vector<ZoneMark> ZoneMarks(const Criterion& c, const ChartGeometry& g, float M, float maxZone, float minZone) {
  const bool atRight = c.CrKind == 1 && (maxZone > 0 || minZone > 0);
  const int d = atRight ? g.XSize + 5 : 0;
  const int s = atRight ? -5 : 0;
  const auto heightOf = [&](float u, bool inside) {
    return inside ? g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10)) : -1;
  };
  const int left = std::min(g.LeftX + d + s - 5, g.LeftX + d - 10 - 2 * s);
  const int right = std::max(g.LeftX + d + s + 5, g.LeftX + d - 5 - 2 * s);
  std::vector<ZoneMark> marks;
  if (maxZone > 0) marks.push_back({true, M + maxZone, heightOf(M + maxZone, M + maxZone <= 1.0f), left, right, Qt::blue});
  if (minZone > 0) marks.push_back({false, M - minZone, heightOf(M - minZone, M - minZone >= 0.0f), left, right, Qt::red});
  return marks;
}

QString ZoneText(const ZoneMark& mark) {
  return QString::fromLatin1(mark.upper ? kUpperZoneText : kLowerZoneText).arg(mark.bound, 0, 'f', 3);
}

template <class Panel>
void ClosePanel(QPointer<Panel>& panel) {
  if (!panel) return;
  panel->hide();
  panel->deleteLater();
  panel = nullptr;
}

}  // namespace

UtilityChart::UtilityChart(QWidget* parent, Criterion* criterion, FunctionEditSession* session, int Nr, int lMouse)
    : QWidget(parent), DataC(criterion), Session(session), Breaks(criterion->Breaks), CritNr(Nr), lDblMouse(lMouse) {
  MemUT.assign(static_cast<size_t>(std::max(Breaks, 0)), 0.0f);
  setObjectName(QStringLiteral("utilityChart%1").arg(Nr));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tab reaches the chart, whose keys select and step its breakpoints.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 100);
  setCursor(ChartCursor());
  resize(200, 200);
  UpdateAccessibleText();
}

UtilityChart::~UtilityChart() = default;

float UtilityChart::MaxUT() const { return ::MaxUT(*DataC); }

int UtilityChart::GetYForUt(float u) const { return ::GetYForUt(u, MaxUT(), Geometry().YSize); }

ChartStyle UtilityChart::Style() const {
  ChartStyle style = ScreenChartStyle(size());
  if (ButDown) style.selected = BreakToMove;
  return style;
}

// What a screen reader says of the chart: the criterion and each breakpoint's
// value and utility.
void UtilityChart::UpdateAccessibleText() {
  setAccessibleName(tr("Marginal utility of %1").arg(QString::fromStdString(DataC->CritName)));
  QStringList points;
  for (int j = 0; j < Breaks; ++j)
    points << tr("%1: %2").arg(QString::asprintf("%.*f", DataC->decimals, DataC->breakpoints[j]))
                  .arg(DataC->utilities[j], 0, 'f', 3);
  QString text = tr("Breakpoints and utilities: %1.").arg(points.join(QStringLiteral("; ")));
  if (ButDown) text += QLatin1Char(' ') + tr("Editing breakpoint %1.").arg(BreakToMove);
  if (accessibleDescription() != text) setAccessibleDescription(text);
}

void UtilityChart::paintEvent(QPaintEvent*) {
  UpdateAccessibleText();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawUtilityChart(painter, rect(), *DataC, Style());
  if (Session->ZoneON) {
    ShowZONES(painter);
    ShowZoneLegend(painter);
  }
  if (CompMaxON) DrawFUN(painter);
  if (static_cast<int>(Modified.size()) == Breaks) {
    painter.setPen(QPen(Qt::blue, 2, Qt::DotLine));
    const auto points = PolylineOf(*DataC, Geometry(), Modified.data(), 1.0f);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
}

void UtilityChart::ShowZONES(QPainter& painter) {
  const ChartGeometry g = Geometry();
  const bool atRight = DataC->CrKind == 1 && (MaxZONE > 0 || MinZONE > 0);
  const int d = atRight ? g.XSize + 5 : 0;
  const int s = atRight ? -5 : 0;
  const int head = atRight ? 0 : 1;
  for (const ZoneMark& mark : ZoneMarks(*DataC, g, MaxUT(), MaxZONE, MinZONE)) {
    painter.setPen(QPen(mark.color, 1));
    DrawHorArrow(painter, g.LeftX + d + s - 5, mark.y, head);
    painter.drawLine(g.LeftX + d - 10 - 2 * s, mark.y, g.LeftX + d - 5 - 2 * s, mark.y);
  }
}

// The zone's bounds as numbers, in the marks' colours, in the top corner away
// from the marks.
void UtilityChart::ShowZoneLegend(QPainter& painter) {
  const std::vector<ZoneMark> marks = ZoneMarks(*DataC, Geometry(), MaxUT(), MaxZONE, MinZONE);
  if (marks.empty()) return;
  const ChartGeometry g = Geometry();
  painter.setFont(Style().font);
  const QFontMetrics metrics(painter.font());
  int width = 0;
  for (const ZoneMark& mark : marks) width = std::max(width, metrics.horizontalAdvance(ZoneText(mark)));
  const int pad = Scaled(3, g.scale);
  const bool marksAtRight = DataC->CrKind == 1;
  const int x = marksAtRight ? g.LeftX + Scaled(10, g.scale) : g.LeftX + g.XSize - width - 2 * pad;
  QRect box(x, g.BottomY - g.YSize, width + 2 * pad, static_cast<int>(marks.size()) * metrics.height() + 2 * pad);
  painter.setPen(QPen(Qt::gray, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  int top = box.top() + pad;
  for (const ZoneMark& mark : marks) {
    painter.setPen(mark.color);
    DrawTextTop(painter, box.left() + pad, top, ZoneText(mark));
    top += metrics.height();
  }
}

QString UtilityChart::TipAt(const QPoint& at) const {
  const ChartGeometry g = Geometry();
  if (Session->ZoneON) {
    const int reach = Scaled(5, g.scale);
    for (const ZoneMark& mark : ZoneMarks(*DataC, g, MaxUT(), MaxZONE, MinZONE))
      if (mark.y >= 0 && std::abs(at.y() - mark.y) < reach && at.x() >= mark.left - reach && at.x() <= mark.right + reach)
        return ZoneText(mark);
  }
  int B = 0;
  if (!CalcBreak(*DataC, g, at.x(), at.y(), B)) return {};
  QString value = QString::asprintf("%.*f", DataC->decimals, DataC->breakpoints[B]);
  if (!DataC->CritUnit.empty()) value += QLatin1Char(' ') + QString::fromStdString(DataC->CritUnit);
  QString tip = tr("Breakpoint %1: %2, U = %3").arg(B).arg(value).arg(DataC->utilities[B], 0, 'f', 3);
  if (B != 0 && InModification())
    tip += QLatin1Char('\n') + tr("Click to edit, drag to move, double-click to type; Left/Right select, Up/Down step");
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
    return true;
  }
  return QWidget::event(event);
}

void UtilityChart::DrawFUN(QPainter& painter) {
  const ChartGeometry g = Geometry();
  painter.setPen(QPen(Qt::blue, 2));
  const auto points = PolylineOf(*DataC, g, MemUT.data(), 1.0f);
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  painter.setFont(Style().font);
  const QString text = QString::asprintf("U*=%.3f", MemUT.empty() ? 0.0 : MemUT.back());
  const QFontMetrics metrics(painter.font());
  const QPoint place(Scaled(5, g.scale), g.BottomY + Scaled(17, g.scale));
  painter.fillRect(QRect(place, QSize(metrics.horizontalAdvance(text) + 2, metrics.height())), Qt::white);
  painter.setPen(Qt::blue);
  DrawTextTop(painter, place.x(), place.y(), text);
}

void UtilityChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    int B = 0;
    const bool onInner = InModification() && CalcBreak(*DataC, Geometry(), at.x(), at.y(), B) && B > 0 && B < Breaks - 1;
    if (onInner && (!ButDown || B == BreakToMove)) {
      // A press on a breakpoint that can move may start a drag; a press on the
      // edited breakpoint that does not move still closes the edit when it is released.
      closeOnRelease_ = ButDown == 1;
      if (!ButDown) WMLButtonDown(at.x(), at.y());
      BeginDrag(B, at.y());
    } else {
      WMLButtonDown(at.x(), at.y());
    }
  }
  QWidget::mousePressEvent(event);
}

void UtilityChart::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ && (event->buttons() & Qt::LeftButton)) DragTo(event->position().toPoint().y());
  QWidget::mouseMoveEvent(event);
}

void UtilityChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && drag_) {
    const bool moved = EndDrag();
    if (!moved && closeOnRelease_) WMLButtonDown(0, 0);  // a click: the open edit closes
    closeOnRelease_ = false;
  }
  QWidget::mouseReleaseEvent(event);
}

void UtilityChart::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  closeOnRelease_ = false;
  const QPoint at = event->position().toPoint();
  int B = 0;
  if (InModification() && CalcBreak(*DataC, Geometry(), at.x(), at.y(), B) && B > 0 && B < Breaks - 1) {
    if (drag_) EndDrag();
    if (!ButDown || BreakToMove != B) OpenEdit(B, at.x());
    TypeUtility();
    return;
  }
  DblClk();
}

float UtilityChart::UtilityAtY(int y) const {
  const ChartGeometry g = Geometry();
  const int height = g.YSize - 10;
  return height > 0 ? static_cast<float>(g.BottomY - y) / static_cast<float>(height) : 0.0f;
}

void UtilityChart::BeginDrag(int B, int pressY) {
  drag_ = DragState{B, FunctionSnapshot::Of(*Session->DataM), pressY, DataC->utilities[B]};
}

// The breakpoint follows the mouse's way from where it was pressed: a press
// beside the point does not make it jump, and a press that does not move
// leaves it exactly where it was.
void UtilityChart::DragTo(int y) {
  if (!drag_ || !ButDown || BreakToMove != drag_->breakpoint) return;
  Place(drag_->startUtility + (UtilityAtY(y) - UtilityAtY(drag_->pressY)), !drag_->warned);
  drag_->moved = true;
}

bool UtilityChart::EndDrag() {
  if (!drag_) return false;
  DragState drag = std::move(*drag_);
  drag_.reset();
  return drag.moved && Session->RecordMade(tr("Drag breakpoint"), std::move(drag.before));
}

void UtilityChart::Place(float value, bool mayBeep) {
  const StepResult result = PlaceBreakpoint(*Session->DataM, Session->Bounds, CritNr, BreakToMove, value);
  if (!result.moved) return;
  if (result.warned && mayBeep) kor::CurrentPlatform().Beep(0);
  if (result.warned && drag_) drag_->warned = true;
  update();
  if (Button) {
    Button->SetUT(DataC->utilities[BreakToMove]);
    Button->ShowKendall(result.kendall);
    Button->ShowStep(StepSize(kUp));
  }
}

void UtilityChart::TypeUtility() {
  if (!ButDown || BreakToMove <= 0 || BreakToMove >= Breaks - 1) return;
  const int B = BreakToMove;
  const float* u = DataC->utilities.Row;
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("utilityInput"));
  dialog.setWindowTitle(tr("Utility of breakpoint %1").arg(B));
  dialog.setLabelText(tr("&Utility between %1 and %2:").arg(u[B - 1], 0, 'f', 3).arg(u[B + 1], 0, 'f', 3));
  dialog.setInputMode(QInputDialog::DoubleInput);
  dialog.setDoubleDecimals(4);
  dialog.setDoubleRange(std::max(0.0f, u[B - 1]), std::min(1.0f, u[B + 1]));
  dialog.setDoubleValue(u[B]);
  PlaceNearPoint(&dialog, this, EditedPoint());
  if (dialog.exec() != QDialog::Accepted) return;
  const float value = static_cast<float>(dialog.doubleValue());
  Session->RecordFunctions(tr("Set utility"), [&] { Place(value, true); });
}

QPoint UtilityChart::EditedPoint() const {
  return PointOfBreak(*DataC, Geometry(), BreakToMove, DataC->utilities[BreakToMove], MaxUT());
}

float UtilityChart::StepSize(int dir) const {
  const int B = BreakToMove;
  // A step of the maximum is a transfer of a fixed amount.
  if (B == Breaks - 1) return kFixedTransfer;
  if (customStep_ > 0) return customStep_;
  if (B <= 0 || B >= Breaks - 1) return 0;
  int pix = 0;
  float ut = 0;
  MaxDelta(dir, B, pix, ut);
  if (pix == 0) MaxDelta(1 - dir, B, pix, ut);
  return pix > 0 ? ut / static_cast<float>(pix) : 0.0f;
}

void UtilityChart::SetStep(float step) { customStep_ = step > 0 ? step : 0; }

void UtilityChart::focusInEvent(QFocusEvent* event) {
  Session->ActChild = CritNr;
  QWidget::focusInEvent(event);
}

bool UtilityChart::InModification() const { return Session->CritToChange == CritNr && Session->ChangeOn == 1; }

void UtilityChart::WMLButtonDown(int x, int y) {
  if (ButDown) {
    if (MoreOn) HideControl();
    ButDown = 0;
    ClosePanel(Button);
    update();
    return;
  }
  int B = 0;
  if (!InModification()) return;
  if (!CalcBreak(*DataC, Geometry(), x, y, B) || B == 0) return;
  OpenEdit(B, x);
}

// An edit of breakpoint B, its control panel beside x; the Kendall reference
// is the coefficient of the functions as they are now.
void UtilityChart::OpenEdit(int B, int clickX) {
  ButDown = 1;
  BreakToMove = B;
  if (!Button) {
    Button = new ControlPanel(this, PanelXForClick(clickX, width()), 0);
    Button->show();
  } else {
    Button->move(PanelXForClick(clickX, width()), 0);
  }
  setFocus();
  Button->SetUT(DataC->utilities[B]);
  Button->ShowKendall(Session->ResetKendallReference());
  customStep_ = 0;
  Button->ShowStep(StepSize(kUp));
  Button->SetStepEditable(B < Breaks - 1);
  update();
}

void UtilityChart::SelectBeside(int side) {
  if (!InModification() || Breaks < 2) return;
  // Positions run left to right; breakpoint 0's position cannot be selected.
  const int zeroAt = PositionOfBreak(*DataC, 0);
  int position = ButDown ? PositionOfBreak(*DataC, BreakToMove) : (side > 0 ? -1 : Breaks);
  do position += side;
  while (position == zeroAt);
  if (position < 0 || position >= Breaks) return;
  const int B = PositionOfBreak(*DataC, position);  // the mapping is its own inverse
  if (MoreOn) HideControl();
  OpenEdit(B, GetXForBreak(Breaks, position, Geometry().XSize) + Geometry().LeftX);
}

void UtilityChart::keyPressEvent(QKeyEvent* event) {
  if (!InModification()) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left: SelectBeside(-1); break;
    case Qt::Key_Right: SelectBeside(1); break;
    case Qt::Key_Up:
      if (ButDown) MoveUp();
      break;
    case Qt::Key_Down:
      if (ButDown) MoveDown();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The keyboard's double click: type the edited breakpoint's utility.
      if (ButDown) TypeUtility();
      break;
    case Qt::Key_Escape:
      if (!ButDown) return QWidget::keyPressEvent(event);
      if (MoreOn) HideControl();
      HideDial();
      break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void UtilityChart::DblClk() {
  if (lDblMouse)
    Session->Change();
  else
    ShowInfo(kLoadedNotCalculated);
}

int UtilityChart::CanMove(int dir, int B) const { return ::CanMove(*DataC, dir, B); }

void UtilityChart::MaxDelta(int dir, int B, int& pix, float& ut) const {
  const float* u = DataC->utilities.Row;
  const int other = dir == kUp ? B + 1 : B - 1;
  ut = NeighbourGap(*DataC, dir, B);
  pix = std::abs(GetYForUt(u[other]) - GetYForUt(u[B]));
}

void UtilityChart::Step(int dir) {
  if (!ButDown || Session->CritToChange != CritNr) return;
  const int B = BreakToMove;
  if (B == Breaks - 1) {
    TryToChangeUT(dir);
    // The panel shows the transfer's result: the new maximum and its coefficient.
    if (Button) {
      Button->SetUT(DataC->utilities[B]);
      Button->ShowKendall(CurrentKendall(*Session->DataM));
    }
    return;
  }
  if (!CanMove(dir, B)) return;
  if (customStep_ > 0) {
    // The user's step, held between the neighbours as the pixel's step is.
    const float u = DataC->utilities[B];
    Place(dir == kUp ? u + customStep_ : u - customStep_, true);
    return;
  }
  int pix = 0;
  float ut = 0;
  MaxDelta(dir, B, pix, ut);
  const StepResult step = StepBreakpoint(*Session->DataM, Session->Bounds, CritNr, B, dir, pix);
  if (!step.moved) return;
  // A step that lowers the coefficient or leaves the bounds stays, with a beep.
  if (step.warned) kor::CurrentPlatform().Beep(0);
  update();
  if (Button) {
    Button->SetUT(DataC->utilities[B]);
    Button->ShowKendall(step.kendall);
    Button->ShowStep(StepSize(dir));
  }
}

// Steps of an inner breakpoint that follow one another are one undo step; a
// step of the maximum is a transfer of its own.
int UtilityChart::StepKey() const {
  return BreakToMove > 0 && BreakToMove < Breaks - 1 ? FunctionEditSession::StepKey(CritNr, BreakToMove) : kNoMerge;
}

void UtilityChart::MoveUp() {
  Session->RecordFunctions(tr("Step up"), [this] { Step(kUp); }, StepKey());
}

void UtilityChart::MoveDown() {
  Session->RecordFunctions(tr("Step down"), [this] { Step(kDown); }, StepKey());
}

float UtilityChart::CalcKendall() { return Session->DataM->ranking.Kendall(); }

int UtilityChart::FindRange(int dir, float& value, int& pix) {
  pix = 0;
  const int B = BreakToMove;
  if (B == Breaks - 1) {
    int moved = 0;
    Session->RecordFunctions(tr("Transfer"), [&] { moved = MoveMAX(dir); });
    if (moved && Session->ZoneON) Session->CalcZONES();
    return 0;
  }
  if (!CanMove(dir, B)) return 0;
  float ut = 0;
  MaxDelta(dir, B, pix, ut);
  kor::WaitCursor wait;
  return ::FindRange(*Session->DataM, Session->Bounds, CritNr, B, dir, pix, value);
}

int UtilityChart::FindMAXUt(float& value, int& pix) { return FindRange(kUp, value, pix); }

int UtilityChart::FindMINUt(float& value, int& pix) { return FindRange(kDown, value, pix); }

void UtilityChart::ChangeFunction(float value) {
  Session->RecordFunctions(tr("Set utility"), [&] { DataC->utilities[BreakToMove] = value; });
  update();
  if (SC) SC->show();
}

void UtilityChart::HideDial() {
  ButDown = 0;
  ClosePanel(Button);
  update();
}

void UtilityChart::HideControl() {
  MoreOn = 0;
  ClosePanel(SC);
  if (ButDown && Button) {
    Button->show();
    RefreshPanel();
  }
}

void UtilityChart::More() {
  if (!Button) return;
  SC = new SubControlPanel(this, Button->x(), Button->y());
  Button->hide();
  SC->show();
  MoreOn = 1;
}

void UtilityChart::EndSession() {
  if (ButDown && !MoreOn) ClosePanel(Button);
  ButDown = 0;
  if (MoreOn) {
    ClosePanel(SC);
    ClosePanel(Button);
  }
  MoreOn = 0;
  update();
}

void UtilityChart::RefreshPanel() {
  if (Button) Button->Refresh();
}

void UtilityChart::AfterTransfer(bool madeOne) {
  if (!madeOne) return;
  // The other criterion's chart changed as well.
  Session->GlobalUpdate();
  if (ButDown && Button) Button->SetUT(DataC->utilities[BreakToMove]);
}

int UtilityChart::TryToChangeUT(int dir) {
  Problem& problem = *Session->DataM;
  const std::vector<int> candidates = FixedTransferCandidates(problem, Session->Bounds, CritNr, dir);
  if (candidates.empty()) return 1;
  int chosen = -1;
  CompensationDialog dialog(this, this, problem.criteria.data(), candidates, dir, &chosen);
  dialog.exec();
  if (chosen >= 0) {
    TransferMax(problem, CritNr, chosen, dir, kFixedTransfer);
    Session->GlobalUpdate();
  }
  return 1;
}

int UtilityChart::MoveMAX(int dir) {
  Problem& problem = *Session->DataM;
  MaximumTransfer table = SearchTransfers(problem, Session->Bounds, CritNr, dir, Session->CritNumber);
  if (table.Count() == 0) return 0;
  int chosen = -1;
  TransferDialog dialog(this, this, problem.criteria.data(), &table, &chosen, 1 - dir);
  dialog.exec();
  if (chosen < 0) return 0;
  const int made = TransferMax(problem, CritNr, table.alternativeIndex[chosen], dir, table.DeltaUT[chosen]);
  AfterTransfer(made == 1);
  return made;
}

int UtilityChart::MoveAVE() {
  const int made = AverageCriterion(*Session->DataM, Session->Bounds, CritNr, Session->CritNumber);
  AfterTransfer(made == 1);
  return made;
}

int UtilityChart::ShowMODYFMAX(int dir, float d) {
  const float M = MaxUT();
  const float N = dir == kUp ? M + d : M - d;
  if (dir == kUp ? !(N <= 1.0f) : !(N >= 0.0f)) {
    kor::CurrentPlatform().Beep(0);
    return 0;
  }
  for (int i = 0; i < Breaks - 1; ++i) MemUT[static_cast<size_t>(i)] = std::min(DataC->utilities[i], N);
  MemUT.back() = N;
  CompMaxON = 1;
  update();
  return 1;
}

void UtilityChart::MoveMemUT(int dir, float d) {
  if (MemUT.empty()) return;
  const float M = MemUT.back();
  const float N = dir == kUp ? M + d : M - d;
  if (dir == kUp ? !(N <= 1.0f) : !(N >= 0.0f)) {
    kor::CurrentPlatform().Beep(0);
    return;
  }
  for (int i = 0; i < Breaks - 1; ++i) MemUT[static_cast<size_t>(i)] = std::min(DataC->utilities[i], N);
  MemUT.back() = N;
  update();
}

void UtilityChart::ShowModyfied(float delta) {
  std::vector<float> values(DataC->utilities.Row, DataC->utilities.Row + Breaks);
  const float changed = values.back() + delta;
  if (delta > 0) {
    if (changed <= 1.0f) values.back() = changed;
  } else if (delta < 0) {
    values.back() = changed;
    for (int i = Breaks - 2; i >= 1; --i)
      if (values[static_cast<size_t>(i)] > changed) values[static_cast<size_t>(i)] = changed;
  }
  Modified = values;
  update();
}

void UtilityChart::StopPreview() {
  CompMaxON = 0;
  Modified.clear();
  update();
}
