#pragma once
// The rename dialog: a new name for an alternative, refused when the list
// editor already lists it.
#include <QDialog>
#include <memory>

class Alternative;
class QListWidget;
namespace Ui {
class RenameDialogForm;
}

class RenameDialog : public QDialog {
  Q_OBJECT

 public:
  // list: the list editor's alternatives, where the alternative is entry row.
  // *changed is set to 1 when the name was changed, else to 0.
  RenameDialog(QWidget* parent, Alternative& alternative, QListWidget* list, int row, int* changed);
  ~RenameDialog() override;

  void Change();
  void Cancel();

 private:
  std::unique_ptr<Ui::RenameDialogForm> ui_;
  Alternative* Data;
  QListWidget* LB;
  int row_;
  int* Changed;
};
