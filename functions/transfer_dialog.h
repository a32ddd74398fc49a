#pragma once
// The transfer dialog of a range search on a criterion's maximum: the user
// picks the other criterion and the amount, with a preview of that criterion's
// changed function beside the dialog.
#include <QDialog>
#include <memory>

#include "solver/function_edit.h"

namespace Ui {
class TransferDialogForm;
}
class FunctionEditSession;

inline constexpr int kTransferHelp = 1005;

class TransferDialog : public QDialog {
  Q_OBJECT

 public:
  // direction: of the other criterion's maximum (1 up, 0 down). The amount of
  // the entry chosen may be lowered in table.
  TransferDialog(QWidget* parent, FunctionEditSession& session, MaximumTransfer& table, int direction);
  ~TransferDialog() override;

  // The table's entry chosen by Change, or -1.
  int Chosen() const { return chosen_; }

  void SelectionChanged(int row);
  void Scrolled(int position);
  void Change();
  void reject() override;

 private:
  void ShowCandidate(int k);
  void ResetScroll();
  void Finish();
  QString Amount(float d) const;
  int CriterionAt(int k) const;

  std::unique_ptr<Ui::TransferDialogForm> ui_;
  FunctionEditSession& session_;
  MaximumTransfer& table_;
  int direction_;
  int shown_ = -1;
  int lastPosition_ = 0;
  int row_ = 0;
  int chosen_ = -1;
};
