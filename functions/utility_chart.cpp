#include "functions/utility_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "functions/chart_look.h"
#include "functions/compensation_dialog.h"
#include "functions/control_panel.h"
#include "functions/jump_dialog.h"
#include "functions/sub_control_panel.h"
#include "functions/transfer_dialog.h"
#include "functions/workspace.h"
#include "model/problem.h"
#include "port/messages.h"
#include "port/platform.h"
#include "solver/function_edit.h"

namespace {

constexpr const char* kLoadedNotCalculated = "Function loaded, not calculated. Option is not supported.";

template <class Panel>
void ClosePanel(QPointer<Panel>& panel) {
  if (!panel) return;
  panel->hide();
  panel->deleteLater();
  panel = nullptr;
}

}  // namespace

UTM::UTM(QWidget* parent, CRIT* criterion, MDIF* frame, int Nr, int lMouse)
    : QWidget(parent), DataC(criterion), MyPar(frame), Breaks(criterion->Breaks), CritNr(Nr), lDblMouse(lMouse) {
  MemUT.assign(static_cast<size_t>(std::max(Breaks, 0)), 0.0f);
  setObjectName(QStringLiteral("UTM%1").arg(Nr));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(120, 100);
  setCursor(ChartCursor());
  resize(200, 200);
}

UTM::~UTM() = default;

float UTM::MaxUT() const { return ::MaxUT(*DataC); }

int UTM::GetYForUt(float u) const { return ::GetYForUt(u, MaxUT(), Geometry().YSize); }

void UTM::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawUtilityChart(painter, rect(), *DataC, ScreenChartStyle());
  if (MyPar->ZoneON) ShowZONES(painter);
  if (CompMaxON) DrawFUN(painter);
  if (static_cast<int>(Modified.size()) == Breaks) {
    painter.setPen(QPen(Qt::blue, 2, Qt::DotLine));
    const auto points = PolylineOf(*DataC, Geometry(), Modified.data(), 1.0f);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
}

void UTM::ShowZONES(QPainter& painter) {
  const ChartGeometry g = Geometry();
  const float M = MaxUT();
  const bool atRight = DataC->CrKind == 1 && (MaxZONE > 0 || MinZONE > 0);
  const int d = atRight ? g.XSize + 5 : 0;
  const int s = atRight ? -5 : 0;
  const int head = atRight ? 0 : 1;
  auto heightOf = [&](float u, bool inside) {
    return inside ? g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10)) : -1;
  };
  auto mark = [&](int y, const QColor& color) {
    painter.setPen(QPen(color, 1));
    DrawHorArrow(painter, g.LeftX + d + s - 5, y, head);
    painter.drawLine(g.LeftX + d - 10 - 2 * s, y, g.LeftX + d - 5 - 2 * s, y);
  };
  if (MaxZONE > 0) {
    const float u = M + MaxZONE;
    mark(heightOf(u, u <= 1.0f), Qt::blue);
  }
  if (MinZONE > 0) {
    const float u = M - MinZONE;
    mark(heightOf(u, u >= 0.0f), Qt::red);
  }
}

void UTM::DrawFUN(QPainter& painter) {
  const ChartGeometry g = Geometry();
  painter.setPen(QPen(Qt::blue, 2));
  const auto points = PolylineOf(*DataC, g, MemUT.data(), 1.0f);
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  painter.setFont(ChartFont());
  const QString text = QString::asprintf("U*=%.3f", MemUT.empty() ? 0.0 : MemUT.back());
  const QFontMetrics metrics(painter.font());
  painter.fillRect(QRect(5, g.BottomY + 17, metrics.horizontalAdvance(text) + 2, metrics.height()), Qt::white);
  painter.setPen(Qt::blue);
  DrawTextTop(painter, 5, g.BottomY + 17, text);
}

void UTM::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) WMLButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
  QWidget::mousePressEvent(event);
}

void UTM::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DblClk();
}

void UTM::focusInEvent(QFocusEvent* event) {
  MyPar->ActChild = CritNr;
  QWidget::focusInEvent(event);
}

void UTM::WMLButtonDown(int x, int y) {
  if (ButDown) {
    if (MoreOn) HideControl();
    ButDown = 0;
    ClosePanel(Button);
    return;
  }
  int B = 0;
  if (MyPar->CritToChange != CritNr || MyPar->ChangeOn != 1) return;
  if (!CalcBreak(*DataC, Geometry(), x, y, B) || B == 0) return;
  ButDown = 1;
  BreakToMove = B;
  Button = new UpDownD(this, PanelXForClick(x, width()), 0);
  Button->show();
  setFocus();
  Button->SetUT(DataC->UTValue[B]);
  MyPar->Bounds.ActKK = CurrentKendall(*MyPar->DataM);
  Button->ShowKendall(MyPar->Bounds.ActKK);
}

void UTM::DblClk() {
  if (lDblMouse)
    MyPar->Change();
  else
    Info(kLoadedNotCalculated);
}

int UTM::CanMove(int dir, int B) const { return ::CanMove(*DataC, dir, B); }

void UTM::MaxDelta(int dir, int B, int& pix, float& ut) const {
  const float* u = DataC->UTValue.Row;
  const int other = dir == kUp ? B + 1 : B - 1;
  ut = NeighbourGap(*DataC, dir, B);
  pix = std::abs(GetYForUt(u[other]) - GetYForUt(u[B]));
}

void UTM::Step(int dir) {
  if (!ButDown || MyPar->CritToChange != CritNr) return;
  const int B = BreakToMove;
  if (B == Breaks - 1) {
    TryToChangeUT(dir);
    return;
  }
  if (!CanMove(dir, B)) return;
  int pix = 0;
  float ut = 0;
  MaxDelta(dir, B, pix, ut);
  const StepResult step = StepBreakpoint(*MyPar->DataM, MyPar->Bounds, CritNr, B, dir, pix);
  if (!step.moved) return;
  update();
  if (Button) {
    Button->SetUT(DataC->UTValue[B]);
    Button->ShowKendall(step.kendall);
  }
}

void UTM::MoveUp() {
  MyPar->RecordFunctions(tr("Step up"), [this] { Step(kUp); });
}

void UTM::MoveDown() {
  MyPar->RecordFunctions(tr("Step down"), [this] { Step(kDown); });
}

float UTM::CalcKendall() { return MyPar->DataM->KOROrd.GiveKendall(); }

int UTM::FindRange(int dir, float& value, int& pix) {
  pix = 0;
  const int B = BreakToMove;
  if (B == Breaks - 1) {
    int moved = 0;
    MyPar->RecordFunctions(tr("Transfer"), [&] { moved = MoveMAX(dir); });
    if (moved && MyPar->ZoneON) {
      MyPar->update();
      MyPar->CalcZONES();
    }
    return 0;
  }
  if (!CanMove(dir, B)) return 0;
  float ut = 0;
  MaxDelta(dir, B, pix, ut);
  return ::FindRange(*MyPar->DataM, MyPar->Bounds, CritNr, B, dir, pix, value);
}

int UTM::FindMAXUt(float& value, int& pix) { return FindRange(kUp, value, pix); }

int UTM::FindMINUt(float& value, int& pix) { return FindRange(kDown, value, pix); }

void UTM::ChangeFunction(float value) {
  MyPar->RecordFunctions(tr("Set utility"), [&] { DataC->UTValue[BreakToMove] = value; });
  update();
  if (SC) SC->show();
}

void UTM::HideDial() {
  ButDown = 0;
  ClosePanel(Button);
}

void UTM::HideControl() {
  MoreOn = 0;
  ClosePanel(SC);
  if (ButDown && Button) {
    Button->show();
    RefreshPanel();
  }
}

void UTM::More() {
  if (!Button) return;
  SC = new SubControl(this, Button->x(), Button->y());
  Button->hide();
  SC->show();
  MoreOn = 1;
}

void UTM::EndSession() {
  if (ButDown && !MoreOn) ClosePanel(Button);
  ButDown = 0;
  if (MoreOn) {
    ClosePanel(SC);
    ClosePanel(Button);
  }
  MoreOn = 0;
}

void UTM::RefreshPanel() {
  if (Button) Button->Refresh();
}

void UTM::AfterTransfer(bool madeOne) {
  if (!madeOne) return;
  // The other criterion's chart changed as well.
  MyPar->GlobalUpdate();
  if (ButDown && Button) Button->SetUT(DataC->UTValue[BreakToMove]);
}

int UTM::TryToChangeUT(int dir) {
  MAIN& problem = *MyPar->DataM;
  const std::vector<int> candidates = FixedTransferCandidates(problem, MyPar->Bounds, CritNr, dir);
  if (candidates.empty()) return 1;
  int chosen = -1;
  Compens dialog(MyPar, this, problem.Crit.data(), candidates, dir, &chosen);
  dialog.exec();
  if (chosen >= 0) {
    TransferMax(problem, CritNr, chosen, dir, kFixedTransfer);
    MyPar->GlobalUpdate();
  }
  return 1;
}

int UTM::MoveMAX(int dir) {
  MAIN& problem = *MyPar->DataM;
  CompMAX table = SearchTransfers(problem, MyPar->Bounds, CritNr, dir, MyPar->CritNumber);
  if (table.Count() == 0) return 0;
  int chosen = -1;
  DCompMAX dialog(MyPar, this, problem.Crit.data(), &table, &chosen, 1 - dir);
  dialog.exec();
  if (chosen < 0) return 0;
  const int made = TransferMax(problem, CritNr, table.RealIndex[chosen], dir, table.DeltaUT[chosen]);
  AfterTransfer(made == 1);
  return made;
}

int UTM::MoveAVE() {
  const int made = AverageCriterion(*MyPar->DataM, MyPar->Bounds, CritNr, MyPar->CritNumber);
  AfterTransfer(made == 1);
  return made;
}

int UTM::ShowMODYFMAX(int dir, float d) {
  const float M = MaxUT();
  const float N = dir == kUp ? M + d : M - d;
  if (dir == kUp ? !(N <= 1.0f) : !(N >= 0.0f)) {
    kor::CurrentPlatform().Beep(0);
    return 0;
  }
  for (int i = 0; i < Breaks - 1; ++i) MemUT[static_cast<size_t>(i)] = std::min(DataC->UTValue[i], N);
  MemUT.back() = N;
  CompMaxON = 1;
  update();
  return 1;
}

void UTM::MoveMemUT(int dir, float d) {
  if (MemUT.empty()) return;
  const float M = MemUT.back();
  const float N = dir == kUp ? M + d : M - d;
  if (dir == kUp ? !(N <= 1.0f) : !(N >= 0.0f)) {
    kor::CurrentPlatform().Beep(0);
    return;
  }
  for (int i = 0; i < Breaks - 1; ++i) MemUT[static_cast<size_t>(i)] = std::min(DataC->UTValue[i], N);
  MemUT.back() = N;
  update();
}

void UTM::ShowModyfied(float delta) {
  std::vector<float> values(DataC->UTValue.Row, DataC->UTValue.Row + Breaks);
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

void UTM::StopPreview() {
  CompMaxON = 0;
  Modified.clear();
  update();
}
