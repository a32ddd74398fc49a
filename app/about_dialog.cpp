/*
 * Fills the form with the program's name and version, in title and label alike, and closes on OK.
 */
#include "app/about_dialog.h"

#include <QIcon>

#include "ui_about_dialog.h"
#include "version.h"

QString ProgramNameAndVersion() { return QStringLiteral("KOR+ method ") + QString::fromLatin1(kor::kVersion); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::AboutDialogForm>()) {
  ui_->setupUi(this);
  setWindowTitle(QStringLiteral("About ") + ProgramNameAndVersion());
  ui_->programName->setText(ProgramNameAndVersion());
  ui_->icon->setPixmap(QIcon(QStringLiteral(":/icons/korplus.png")).pixmap(64, 64));
  connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where the form's type is complete; the header only declares it.
AboutDialog::~AboutDialog() = default;
