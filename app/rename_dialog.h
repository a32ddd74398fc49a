#pragma once
// The rename dialog: a new name for an alternative, refused when the list
// editor already lists it.
#include <QDialog>
#include <memory>

#include "model/name_text.h"

class Alternative;
class QListWidget;
namespace Ui {
class D_CHGCRIT;
}

class RenameDialog : public QDialog {
  Q_OBJECT

 public:
  // list: the list editor's alternatives, where the alternative is entry row.
  // *changed is set to 1 when the name was changed, else to 0. encoding: that
  // of the problem's files, in which the new name must fit.
  RenameDialog(QWidget* parent, Alternative& alternative, QListWidget* list, int row, int* changed,
               NameEncoding encoding = NameEncoding::kUtf8);
  ~RenameDialog() override;

  void Change();
  void Cancel();

 private:
  std::unique_ptr<Ui::D_CHGCRIT> ui_;
  Alternative* Data;
  QListWidget* LB;
  int row_;
  int* Changed;
  NameEncoding encoding_;
};
