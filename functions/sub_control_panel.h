#pragma once
// The sub-control panel of a breakpoint edit: searches the range in which the
// breakpoint can move and lets the user jump within it. It takes the control
// panel's place in the chart.
#include <QDialog>
#include <memory>

namespace Ui {
class D_SUBCONTROL;
}
class UtilityChart;

inline constexpr int kSubControlHelp = 1009;

class SubControlPanel : public QDialog {
  Q_OBJECT

 public:
  SubControlPanel(UtilityChart* chart, int X, int Y);
  ~SubControlPanel() override;

  void CalcMax();
  void CalcMin();
  void HLP();

 private:
  void Jump(int lDir);

  std::unique_ptr<Ui::D_SUBCONTROL> ui_;
  UtilityChart* MyP;
  int X;
  int Y;
  float MINMAXUT = 0;
};
