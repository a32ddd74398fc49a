/*
 * Asks the user to confirm the default printer, which is looked up once while the dialog is built,
 * and hands the answer back through an int the caller owns. That int must outlive the dialog, as
 * the Cancel and Print slots write to it before they close it.
 */
#include "desktop/printer_dialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "desktop/printer_port.h"
#include "ui_printer_dialog.h"

PrinterDialog::PrinterDialog(QWidget* parent, int* status)
    : QDialog(parent), ui_(std::make_unique<Ui::PrinterDialogForm>()), pStatus(status) {
  ui_->setupUi(this);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &PrinterDialog::Cancel);
  connect(ui_->printButton, &QPushButton::clicked, this, &PrinterDialog::Print);
  connect(ui_->setupButton, &QPushButton::clicked, this, &PrinterDialog::Setup);
  found_ = ChoosePrinter(entry_) != 0;
  if (found_) {
    ui_->printerName->setText(QString::fromStdString(entry_.name));
    ui_->driverName->setText(QString::fromStdString(entry_.driver));
    ui_->portName->setText(QString::fromStdString(entry_.port));
  } else {
    ui_->printerName->setText(QString::fromLatin1(kNoDefaultPrinter));
  }
}

PrinterDialog::~PrinterDialog() = default;

void PrinterDialog::Cancel() {
  *pStatus = 0;
  reject();
}

void PrinterDialog::Print() {
  *pStatus = 1;
  accept();
}

void PrinterDialog::Setup() {
  // The port is asked only when a printer was found; without one, or when it returns false, the
  // message box follows.
  if (found_ && CurrentPrinterPort().Setup(entry_, this)) return;
  // The box of the system: the caption and the text as the drivers had them.
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kSetupNotSupported), QString::fromLatin1(kSetupMessageText),
                  QMessageBox::Ok);
  box.exec();
}

int TestChoosePrinter(QWidget* parent) {
  // Starts at 0 because closing the window writes nothing, so that counts as Cancel.
  int status = 0;
  PrinterDialog dialog(parent, &status);
  dialog.exec();
  return status == 1 ? 1 : 0;
}
