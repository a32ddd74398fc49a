#pragma once
// A chart of the function workspace: one criterion's marginal utility, with
// the selection of a breakpoint by mouse, its edit through the control
// panels, and the workspace's extra drawings (sensitivity zones, previews).
// The chart works on its criterion's utilities in place.
#include <QPointer>
#include <optional>
#include <QWidget>
#include <vector>

#include "functions/utility_chart_painter.h"
#include "model/problem_snapshot.h"

class Criterion;
class FunctionEditSession;
class ControlPanel;
class SubControlPanel;

class UtilityChart : public QWidget {
  Q_OBJECT

 public:
  UtilityChart(QWidget* parent, Criterion* criterion, FunctionEditSession* session, int Nr, int lMouse);
  ~UtilityChart() override;

  ChartGeometry Geometry() const { return ScreenGeometry(size()); }
  // How the chart is drawn at its size, with the edited breakpoint highlighted.
  ChartStyle Style() const;
  float MaxUT() const;
  int GetYForUt(float u) const;

  // The mouse: a click opens or closes a breakpoint edit, a double click
  // switches modification mode (Modify).
  void WMLButtonDown(int x, int y);
  void DblClk();
  // The keys of a chart in modification mode: left and right select the
  // breakpoint drawn next to the selected one (opening an edit of it), up and
  // down step it as the control panel's Up and Down do.
  void SelectBeside(int side);
  // What the tooltip says at a point: the breakpoint whose handle is there, or
  // the sensitivity zone's bound marked there; empty when none.
  QString TipAt(const QPoint& at) const;

  // The breakpoint edit (Up, Down, Min/Max, OK, Main).
  int CanMove(int dir, int B) const;
  void MaxDelta(int dir, int B, int& pix, float& ut) const;
  void MoveUp();
  void MoveDown();
  float CalcKendall();
  int FindMAXUt(float& value, int& pix);
  int FindMINUt(float& value, int& pix);
  void ChangeFunction(float value);
  // The utility one press of Up (dir 1) or Down moves the edited breakpoint:
  // the user's step when one is set, else one pixel's worth of the gap.
  float StepSize(int dir) const;
  // The step of the presses that follow; 0 goes back to one pixel's worth.
  void SetStep(float step);
  // Asks the edited inner breakpoint's utility and puts it there (one undo step).
  void TypeUtility();
  // Where the edited breakpoint stands in the chart.
  QPoint EditedPoint() const;
  // The utility at height y of the chart.
  float UtilityAtY(int y) const;
  void HideDial();
  void HideControl();
  void More();
  void EndSession();

  // Transfers between maxima and the averaging.
  int TryToChangeUT(int dir);
  int MoveMAX(int dir);
  int MoveAVE();

  // Previews in this chart while a transfer dialog shows it.
  int ShowMODYFMAX(int dir, float d);
  void MoveMemUT(int dir, float d);
  void ShowModyfied(float delta);
  void StopPreview();

  Criterion* DataC;
  FunctionEditSession* Session;
  int Breaks;
  int CritNr;
  int CompMaxON = 0;
  int BreakToMove = 0;
  int ButDown = 0;
  int MoreOn = 0;
  int lDblMouse;
  float MaxZONE = 0;
  float MinZONE = 0;
  QPointer<ControlPanel> Button;
  QPointer<SubControlPanel> SC;
  std::vector<float> MemUT;
  // The dotted preview of a compensation (empty when none is shown).
  std::vector<float> Modified;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Step(int dir);
  int StepKey() const;
  // A drag of the edited breakpoint: the functions before it, one undo step after it.
  void BeginDrag(int B, int pressY);
  void DragTo(int y);
  bool EndDrag();
  // Puts the edited breakpoint at value under the rule of a step.
  void Place(float value, bool mayBeep);
  void UpdateAccessibleText();
  int FindRange(int dir, float& value, int& pix);
  void OpenEdit(int B, int clickX);
  bool InModification() const;
  void ShowZONES(QPainter& painter);
  void ShowZoneLegend(QPainter& painter);

  void DrawFUN(QPainter& painter);
  void RefreshPanel();
  void AfterTransfer(bool madeOne);

  struct DragState {
    int breakpoint;
    FunctionSnapshot before;
    int pressY;          // where the mouse took it
    float startUtility;  // its utility then
    bool moved = false;
    bool warned = false;  // a drag beeps once
  };
  std::optional<DragState> drag_;
  bool closeOnRelease_ = false;
  float customStep_ = 0;
};
