/*
 * Shows a question with two buttons whose handlers write the caller's int and then close the
 * dialog, so that int must stay alive as long as the dialog can be answered.
 */
#include "desktop/ask_dialog.h"

#include "desktop/message_glyph.h"
#include "desktop/text_fit.h"
#include "ui_ask_dialog.h"

AskDialog::AskDialog(QWidget* parent, const QString& text, int* answer)
    : QDialog(parent), cAsk(text), plYes(answer), ui_(std::make_unique<Ui::AskDialogForm>()) {
  ui_->setupUi(this);
  ui_->questionText->setText(cAsk);
  ShowGlyph(ui_->questionGlyph, QStyle::SP_MessageBoxQuestion);
  SizeToText(this, ui_->questionText);
  connect(ui_->yesButton, &QPushButton::clicked, this, &AskDialog::MyYes);
  connect(ui_->noButton, &QPushButton::clicked, this, &AskDialog::MyNo);
}

// Defined here, where the form's full type is known, because unique_ptr needs it to delete the
// form.
AskDialog::~AskDialog() = default;

// Every button closes the same way; the answer travels only through plYes.
void AskDialog::MyYes() {
  if (plYes) *plYes = 1;
  reject();
}

void AskDialog::MyNo() {
  if (plYes) *plYes = 0;
  reject();
}
