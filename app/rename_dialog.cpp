#include "app/rename_dialog.h"

#include "desktop/editor_fields.h"
#include "desktop/list_selection.h"
#include "model/criterion.h"
#include "port/messages.h"
#include "ui_rename_dialog.h"

RenameDialog::RenameDialog(QWidget* parent, Alternative& alternative, QListWidget* list, int row, int* changed,
                           NameEncoding encoding)
    : QDialog(parent),
      ui_(std::make_unique<Ui::RenameDialogForm>()),
      alternative_(&alternative),
      list_(list),
      row_(row),
      changed_(changed),
      encoding_(encoding) {
  ui_->setupUi(this);
  *changed_ = 0;
  if (!alternative_->Name.empty()) {
    ui_->nameEdit->setText(shown_name(alternative_->Name));
    setWindowTitle(shown_name(alternative_->Name));
  }
  connect(ui_->changeButton, &QPushButton::clicked, this, &RenameDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &RenameDialog::Cancel);
}

RenameDialog::~RenameDialog() = default;

void RenameDialog::Change() {
  // Names are kept to what the problem file holds, so that a saved name reads back.
  const std::string name = stored_name(ui_->nameEdit->text(), kMaxNameLength, encoding_);
  // A name that does not fit was refused with the reason: the dialog stays.
  if (name.empty() && !ui_->nameEdit->text().isEmpty()) return;
  const QString shown = shown_name(name);
  bool listed = false;
  for (int i = 0; list_ && i < list_->count(); ++i)
    if (list_->item(i)->text().compare(shown, Qt::CaseInsensitive) == 0) listed = true;
  if (listed) {
    *changed_ = 0;
    ShowInfo("Such alternative already exists!");
  } else {
    alternative_->SetName(name);
    if (list_ && row_ >= 0 && row_ < list_->count()) {
      list_->item(row_)->setText(shown);
      select_row(list_, row_);
    }
    *changed_ = 1;
  }
  accept();
}

void RenameDialog::Cancel() {
  *changed_ = 0;
  reject();
}
