#pragma once
// The transfer dialog of a range search on a criterion's maximum: the user
// picks the other criterion and the amount, with a preview of that criterion's
// changed function beside the dialog.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "solver/function_edit.h"

namespace Ui {
class D_COMPMAX;
}
class Criterion;
class QListWidget;
class QScrollBar;
class UtilityChart;

inline constexpr int kTransferHelp = 1005;

class TransferDialog : public QDialog {
  Q_OBJECT

 public:
  // dir: direction of the other criterion's maximum (1 up, 0 down). *answer:
  // the chosen table position (its amount possibly lowered in the table).
  TransferDialog(QWidget* parent, UtilityChart* chart, Criterion* criteria, MaximumTransfer* table, int* answer, int dir);
  ~TransferDialog() override;

  void SelectionChanged(int row);
  void Scrolled(int p);
  void Change();
  void Canc();
  void HLP();
  void reject() override;

 private:
  void ShowCandidate(int k);
  void ResetScroll();
  void Finish();
  QString Amount(float d) const;

  std::unique_ptr<Ui::D_COMPMAX> ui_;
  QListWidget* LB;
  QScrollBar* SB;
  QPointer<UtilityChart> ActWindow;
  Criterion* DataC;
  MaximumTransfer* Tab;
  int DIR;
  int* St;
  UtilityChart* MyP;
  int LastPos = 0;
  int LastLB = 0;
};
