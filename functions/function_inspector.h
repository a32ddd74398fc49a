#pragma once
// The inspector of the function workspace, docked beside the charts: the
// selected breakpoint's criterion, its value on the axis, its utility in a
// field where a value is typed and Enter applies it, the utilities it can
// reach keeping Kendall's coefficient, the step of Up and Down, the range
// search, the transfer of weight to another criterion, and Kendall's
// coefficient live. It shows the edit session and sends it commands.
#include <QWidget>
#include <memory>

namespace Ui {
class FunctionInspectorForm;
}
class FunctionEditSession;

inline constexpr int kInspectorHelp = 1011;

class FunctionInspector : public QWidget {
  Q_OBJECT

 public:
  explicit FunctionInspector(FunctionEditSession& session, QWidget* parent = nullptr);
  ~FunctionInspector() override;

  // The utility typed, applied as Enter applies it.
  void ApplyTyped();
  // The range search of Calc max Ut (dir 1) and Calc min Ut, with its value dialog.
  void SearchRange(int dir);
  // Gives (sign 1) or takes (sign -1) the amount of weight with the criterion chosen.
  void Transfer(int sign);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelection();
  void ShowValues();
  void ShowStep();
  void FillTargets();
  void TakeTyping();

  std::unique_ptr<Ui::FunctionInspectorForm> ui_;
  FunctionEditSession& session_;
};
