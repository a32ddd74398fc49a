/*
 * Puts the given text and the information picture into a form; the button ends the dialog through
 * reject, so exec returns Rejected.
 */
#include "desktop/info_dialog.h"

#include "desktop/message_glyph.h"
#include "ui_info_dialog.h"

Info_Dialog::Info_Dialog(QWidget* parent, const QString& text) : QDialog(parent), cInfo(text), ui_(new Ui::MDIALOK) {
  ui_->setupUi(this);
  ui_->id110->setText(cInfo);
  ShowGlyph(ui_->id903, QStyle::SP_MessageBoxInformation);
  connect(ui_->id102, &QPushButton::clicked, this, &Info_Dialog::MyOk);
}

Info_Dialog::~Info_Dialog() { delete ui_; }

void Info_Dialog::MyOk() { reject(); }
