#pragma once
// A chart of the function workspace: one criterion's marginal utility as the
// edit session has it. It shows the session's state (the selected breakpoint,
// the band a drag can reach, a typed value, the sensitivity zones, a
// transfer's preview) and turns the mouse and the keys into the session's
// commands: a press selects a breakpoint and a drag moves it, the arrow keys
// step it, Page Up and Page Down take it to the end of its range.
#include <QWidget>
#include <optional>

#include "functions/utility_chart_painter.h"

class Criterion;
class FunctionEditSession;

class UtilityChart : public QWidget {
  Q_OBJECT

 public:
  UtilityChart(FunctionEditSession& session, int chart, QWidget* parent = nullptr);
  ~UtilityChart() override;

  // The chart's number: its criterion's index.
  int Number() const { return chart_; }
  const Criterion& Shown() const;
  ChartGeometry Geometry() const;
  // How the chart is drawn at its size, with the selected breakpoint highlighted.
  ChartStyle Style() const;
  // Where breakpoint j is drawn, and the utility at height y.
  QPoint PointOf(int j) const;
  float UtilityAtY(int y) const;
  // What the tooltip says at a point: the breakpoint whose handle is there, or
  // the sensitivity zone's bound marked there; empty when none.
  QString TipAt(const QPoint& at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The breakpoint under a point, or -1.
  int BreakpointAt(const QPoint& at) const;
  bool SelectedHere() const;
  void DrawBand(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const;
  void DrawPending(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const;
  void DrawPreview(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const;
  void DrawZones(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const;
  void DrawZoneLegend(QPainter& painter, const ChartGeometry& g, const ChartStyle& style) const;
  void UpdateAccessibleText();

  struct DragStart {
    int pressY;          // where the mouse took the breakpoint
    float utility;       // its utility then
  };

  FunctionEditSession& session_;
  int chart_;
  std::optional<DragStart> drag_;
};
