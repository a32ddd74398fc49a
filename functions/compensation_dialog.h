#pragma once
// The compensation dialog of a fixed transfer of 0.01 between maxima: the user
// picks the criterion whose maximum moves the other way, and may preview it.
#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class CompensationDialogForm;
}
class FunctionEditSession;
class QListWidget;

inline constexpr int kCompensationHelp = 1008;

class CompensationDialog : public QDialog {
  Q_OBJECT

 public:
  // direction: of the selected criterion's own maximum (1 up, 0 down).
  CompensationDialog(QWidget* parent, FunctionEditSession& session, const std::vector<int>& candidates,
                     int direction);
  ~CompensationDialog() override;

  // The criterion chosen by Change, or -1.
  int Chosen() const { return chosen_; }

  void ShowCandidate();
  void Change();
  void reject() override;

 private:
  void Finish();

  std::unique_ptr<Ui::CompensationDialogForm> ui_;
  FunctionEditSession& session_;
  std::vector<int> candidates_;
  int direction_;
  int shown_ = -1;
  int chosen_ = -1;
};
