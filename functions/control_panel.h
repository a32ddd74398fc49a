#pragma once
// The control panel of a breakpoint edit: steps the breakpoint up or down and
// shows its utility and Kendall's coefficient. A child window of its chart.
#include <QDialog>
#include <memory>

namespace Ui {
class D_UPDOWN;
}
class UTM;

inline constexpr int kControlPanelHelp = 1011;

class UpDownD : public QDialog {
  Q_OBJECT

 public:
  UpDownD(UTM* chart, int X, int Y);
  ~UpDownD() override;

  void SetUT(float u);
  void ShowKendall(float k);
  // The edited breakpoint's current utility and the workspace's Kendall reference.
  void Refresh();
  void HLP();

 private:
  std::unique_ptr<Ui::D_UPDOWN> ui_;
  UTM* ActCrit;
  int X;
  int Y;
};
