#pragma once
// The confirmation every printout asks before it prints: the default printer's
// name, driver and port, with the printer's own settings dialog behind Setup.
#include <QDialog>
#include <memory>

#include "files/printer_calibration.h"

namespace Ui {
class PrinterDialogForm;
}

inline constexpr const char* kNoDefaultPrinter = "Default printer not found!";
inline constexpr const char* kSetupMessageText = "Error!";
inline constexpr const char* kSetupNotSupported = "Setup not supported by your driver!";

class PrinterDialog : public QDialog {
  Q_OBJECT
 public:
  // status receives 1 for Print and 0 for Cancel; closing the dialog in any
  // other way leaves it as it was.
  PrinterDialog(QWidget* parent, int* status);
  ~PrinterDialog() override;

  void Cancel();
  void Print();
  void Setup();

 private:
  std::unique_ptr<Ui::PrinterDialogForm> ui_;
  PrinterEntry entry_;
  bool found_ = false;
  int* pStatus;
};

// 1 when the user chose Print in the printer dialog, 0 otherwise.
int TestChoosePrinter(QWidget* parent);
