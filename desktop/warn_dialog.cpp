/*
 * Fills the form with the text and a warning icon, and closes through MyOk.
 */
#include "desktop/warn_dialog.h"

#include "desktop/message_glyph.h"
#include "ui_warn_dialog.h"

Warn_Dialog::Warn_Dialog(QWidget* parent, const QString& text) : QDialog(parent), cInfo(text), ui_(new Ui::DIALWARN) {
  ui_->setupUi(this);
  ui_->id110->setText(cInfo);
  ShowGlyph(ui_->id903, QStyle::SP_MessageBoxWarning);
  connect(ui_->id102, &QPushButton::clicked, this, &Warn_Dialog::MyOk);
}

Warn_Dialog::~Warn_Dialog() { delete ui_; }

// Ends with the result Rejected, so exec() does not report Accepted here.
void Warn_Dialog::MyOk() { reject(); }
