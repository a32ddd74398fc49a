#pragma once
// The criterion dialog: name, unit, direction, number of breakpoints and use of
// one criterion. The fields are applied when the dialog closes, however it closes.
#include <QDialog>
#include <QPointer>
#include <memory>

class Criterion;
class Problem;
namespace Ui {
class CriterionDialogForm;
}

class CriterionDialog : public QDialog {
  Q_OBJECT

 public:
  // *changed is set to 1 when the criterion's entry in the list must be redrawn.
  CriterionDialog(QWidget* parent, Problem& problem, Criterion& criterion, int* changed);
  ~CriterionDialog() override;

  void Use();
  void DontUse();
  void Function();
  void More();
  void Help();
  void done(int result) override;

  // The chart window opened by "&Function", null until then.
  QWidget* Chart() const { return chart_; }

 private:
  void ApplyFields();

  std::unique_ptr<Ui::CriterionDialogForm> ui_;
  Criterion* criterion_;
  Problem* problem_;
  int* changed_;
  QPointer<QWidget> chart_;
  int ActStatus;
  bool applied_ = false;
};
