#pragma once
// The compensation dialog of a fixed transfer of 0.01 between maxima: the user
// picks the criterion whose maximum moves the other way, and may preview it.
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

namespace Ui {
class D_COMPENSATE;
}
class Criterion;
class QListWidget;
class UtilityChart;

inline constexpr int kCompensationHelp = 1008;

class CompensationDialog : public QDialog {
  Q_OBJECT

 public:
  // dir: direction of the chart's own maximum (1 up, 0 down). *answer: the
  // chosen criterion's index, untouched unless a button closes the dialog.
  CompensationDialog(QWidget* parent, UtilityChart* chart, Criterion* criteria, const std::vector<int>& candidates, int dir, int* answer);
  ~CompensationDialog() override;

  void Show();
  void Change();
  void Canc();
  void HLP();
  void reject() override;

 private:
  void Finish();

  std::unique_ptr<Ui::D_COMPENSATE> ui_;
  QListWidget* LB;
  UtilityChart* MyP;
  Criterion* DataC;
  std::vector<int> Tab;
  int DIR;
  int* St;
  QPointer<UtilityChart> shown_;
};
