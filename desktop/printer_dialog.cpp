#include "desktop/printer_dialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "desktop/printer_port.h"
#include "ui_printer_dialog.h"

PrinterDialog::PrinterDialog(QWidget* parent, int* status)
    : QDialog(parent), ui_(std::make_unique<Ui::DLGPRINTER>()), pStatus(status) {
  ui_->setupUi(this);
  connect(ui_->id12, &QPushButton::clicked, this, &PrinterDialog::Cancel);
  connect(ui_->id13, &QPushButton::clicked, this, &PrinterDialog::Print);
  connect(ui_->id14, &QPushButton::clicked, this, &PrinterDialog::Setup);
  found_ = ChoosePrinter(entry_) != 0;
  if (found_) {
    ui_->id10->setText(QString::fromStdString(entry_.name));
    ui_->id20->setText(QString::fromStdString(entry_.driver));
    ui_->id21->setText(QString::fromStdString(entry_.port));
  } else {
    ui_->id10->setText(QString::fromLatin1(kNoDefaultPrinter));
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
  if (found_ && CurrentPrinterPort().Setup(entry_, this)) return;
  // The box of the system: the caption and the text as the drivers had them.
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kSetupNotSupported), QString::fromLatin1(kSetupMessageText),
                  QMessageBox::Ok);
  box.exec();
}

int TestChoosePrinter(QWidget* parent) {
  int status = 0;
  PrinterDialog dialog(parent, &status);
  dialog.exec();
  return status == 1 ? 1 : 0;
}
