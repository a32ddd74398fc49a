/*
 * Lets the user edit one alternative's name and writes the result into both the alternative and
 * its row in the caller's list. The constructor fills the field and clears the caller's flag; the
 * buttons lead to Change or Cancel, and the flag they set is what the caller reads afterwards.
 */
#include "app/rename_dialog.h"

#include "desktop/editor_fields.h"
#include "desktop/list_selection.h"
#include "model/criterion.h"
#include "port/messages.h"
#include "ui_rename_dialog.h"

RenameDialog::RenameDialog(QWidget* parent, Alternative& alternative, QListWidget* list, int row, int* changed,
                           NameEncoding encoding)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_CHGCRIT>()),
      Data(&alternative),
      LB(list),
      row_(row),
      Changed(changed),
      encoding_(encoding) {
  ui_->setupUi(this);
  *Changed = 0;
  if (!Data->Name.empty()) {
    ui_->nameEdit->setText(shown_name(Data->Name));
    setWindowTitle(shown_name(Data->Name));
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
  // The alternative's own row is compared too, so "Loft" retyped as "loft" counts as listed.
  // Without a list nothing is compared and the name is stored.
  for (int i = 0; LB && i < LB->count(); ++i)
    if (LB->item(i)->text().compare(shown, Qt::CaseInsensitive) == 0) listed = true;
  if (listed) {
    *Changed = 0;
    ShowInfo("Such alternative already exists!");
  } else {
    Data->SetName(name);
    if (LB && row_ >= 0 && row_ < LB->count()) {
      LB->item(row_)->setText(shown);
      select_row(LB, row_);
    }
    *Changed = 1;
  }
  // Reached after a refusal as well, so only *Changed tells the caller whether the name was
  // stored.
  accept();
}

void RenameDialog::Cancel() {
  *Changed = 0;
  reject();
}
