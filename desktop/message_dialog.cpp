/*
 * Builds one form in three looks: the message kind selects the object name, caption and picture,
 * and the text is then fitted. The button closes through reject, so the result of exec carries no
 * answer.
 */
#include "desktop/message_dialog.h"

#include "desktop/message_glyph.h"
#include "desktop/text_fit.h"
#include "ui_message_dialog.h"

namespace {

// What tells the three kinds apart: the template's name and the style's picture.
struct MessageLook {
  const char* templateName;
  QStyle::StandardPixmap picture;
};

MessageLook LookOf(kor::MessageKind kind) {
  switch (kind) {
    case kor::MessageKind::Error:
      return {"DIALERR", QStyle::SP_MessageBoxCritical};
    case kor::MessageKind::Warning:
      return {"DIALWARN", QStyle::SP_MessageBoxWarning};
    // Information lands here, as would any kind without a look of its own.
    default:
      return {"MDIALOK", QStyle::SP_MessageBoxInformation};
  }
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent, kor::MessageKind kind, const QString& text)
    : QDialog(parent), ui_(std::make_unique<Ui::MessageDialog>()) {
  ui_->setupUi(this);
  const MessageLook look = LookOf(kind);
  setObjectName(QString::fromLatin1(look.templateName));
  setWindowTitle(QString::fromUtf8(kor::CaptionOf(kind)));
  ui_->messageText->setText(text);
  ShowGlyph(ui_->messageGlyph, look.picture);
  // Comes after setText, since the size depends on the text.
  SizeToText(this, ui_->messageText);
  connect(ui_->okButton, &QPushButton::clicked, this, &MessageDialog::MyOk);
}

// Defined here because unique_ptr needs the complete form type to delete it.
MessageDialog::~MessageDialog() = default;

void MessageDialog::MyOk() { reject(); }
