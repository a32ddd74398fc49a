#pragma once
// The printer calibration: the font sizes, line widths and distances of the
// printouts, in printer pixels, changed step by step within their ranges, tried
// on a test page and saved for the default printer's driver.
#include <QDialog>
#include <array>
#include <memory>

#include "files/printer_calibration.h"

namespace Ui {
class PrinterCalibrationDialog;
}
class QLineEdit;
class QRadioButton;

inline constexpr int kCalibrationHelp = 1020;
inline constexpr const char* kCalibrationTestDocument = "KOR+ printer test ";

class PrinterCalibrationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PrinterCalibrationDialog(QWidget* parent);
  ~PrinterCalibrationDialog() override;

  void Increase();
  void Decrease();
  void LoadDef();
  void SaveSett();
  void PrintDiffSt();
  void OK();
  void Help();

  // The values as the edits show them, in file order.
  PrinterCalibration Values() const;

 private:
  void IniDial();
  void Show(const PrinterCalibration& values);
  // The edit the +/- buttons act on, and the range of its category.
  QLineEdit* GetBase() const;
  void Step(int delta);
  // A click checks the button and clears the others of its group; the
  // category handlers then check their category button alone.
  void ConnectGroup(std::initializer_list<QRadioButton*> group);
  void CheckCategory(QRadioButton* category);
  // The eleven edits in file order.
  std::array<QLineEdit*, kCalibrationValues> Edits() const;

  std::unique_ptr<Ui::PrinterCalibrationDialog> ui_;
};
