#pragma once
// The control panel of a breakpoint edit: steps the breakpoint up or down and
// shows its utility and Kendall's coefficient. A child window of its chart.
#include <QDialog>
#include <memory>

namespace Ui {
class D_UPDOWN;
}
class UtilityChart;

inline constexpr int kControlPanelHelp = 1011;

class ControlPanel : public QDialog {
  Q_OBJECT

 public:
  ControlPanel(UtilityChart* chart, int X, int Y);
  ~ControlPanel() override;

  void SetUT(float u);
  void ShowKendall(float k);
  // The step the next press of Up or Down makes; the user may type another.
  void ShowStep(float step);
  float Step() const;
  // The maximum's steps are transfers of a fixed amount.
  void SetStepEditable(bool editable);
  // The edited breakpoint's current utility and the workspace's Kendall reference.
  void Refresh();
  void HLP();

 private:
  std::unique_ptr<Ui::D_UPDOWN> ui_;
  UtilityChart* ActCrit;
  int X;
  int Y;
};
