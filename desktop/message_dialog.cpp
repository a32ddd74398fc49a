#include "desktop/message_dialog.h"

#include "desktop/message_glyph.h"
#include "desktop/text_fit.h"
#include "ui_message_dialog.h"

namespace {

// What tells the three kinds apart: the template's name, the numbers of the
// glyph and of the text, and the style's picture.
struct MessageLook {
  const char* templateName;
  const char* glyphId;
  const char* textId;
  QStyle::StandardPixmap picture;
};

MessageLook LookOf(kor::MessageKind kind) {
  switch (kind) {
    case kor::MessageKind::Error:
      return {"DIALERR", "id901", "id104", QStyle::SP_MessageBoxCritical};
    case kor::MessageKind::Warning:
      return {"DIALWARN", "id903", "id110", QStyle::SP_MessageBoxWarning};
    default:
      return {"MDIALOK", "id903", "id110", QStyle::SP_MessageBoxInformation};
  }
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent, kor::MessageKind kind, const QString& text)
    : QDialog(parent), ui_(std::make_unique<Ui::MessageDialog>()) {
  ui_->setupUi(this);
  const MessageLook look = LookOf(kind);
  setObjectName(QString::fromLatin1(look.templateName));
  setWindowTitle(QString::fromUtf8(kor::CaptionOf(kind)));
  ui_->glyph->setObjectName(QString::fromLatin1(look.glyphId));
  ui_->text->setObjectName(QString::fromLatin1(look.textId));
  ui_->text->setText(text);
  ShowGlyph(ui_->glyph, look.picture);
  SizeToText(this, ui_->text);
  connect(ui_->id102, &QPushButton::clicked, this, &MessageDialog::MyOk);
}

MessageDialog::~MessageDialog() = default;

void MessageDialog::MyOk() { reject(); }
