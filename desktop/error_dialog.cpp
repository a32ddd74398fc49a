/*
 * Fills the error dialog's form and closes it through reject(), so exec() returns Rejected even
 * after a click on its button.
 */
#include "desktop/error_dialog.h"

#include "desktop/message_glyph.h"
#include "ui_error_dialog.h"

Err_Dialog::Err_Dialog(QWidget* parent, const QString& text) : QDialog(parent), cInfo(text), ui_(new Ui::DIALERR) {
  ui_->setupUi(this);
  ui_->id104->setText(cInfo);
  ShowGlyph(ui_->id901, QStyle::SP_MessageBoxCritical);
  connect(ui_->id102, &QPushButton::clicked, this, &Err_Dialog::MyOk);
}

Err_Dialog::~Err_Dialog() { delete ui_; }

void Err_Dialog::MyOk() { reject(); }
