/*
 * Edits a printer calibration held as whole numbers in line edits, the dialog's working copy of
 * the values. Radio buttons choose a category and a value within it; GetBase turns that choice
 * into the edit that Step raises or lowers by one. Loading and saving go by the driver name of the
 * printer ChoosePrinter yields, while the test page draws from the edits as they stand, saved or
 * not. Show and Values rely on Edits listing the edits in the index order of
 * PrinterCalibration::At.
 */
#include "results/printer_calibration_dialog.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "desktop/help.h"
#include "desktop/screen_fit.h"
#include "desktop/owner.h"
#include "desktop/print_errors.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "port/messages.h"
#include "results/final_ranking_print.h"
#include "ui_printer_calibration_dialog.h"

namespace {
const char* const kSetDefaultsQuestion = "Set default values?";
const char* const kSaveQuestion = "Save settings?";
constexpr int kThin = 300;
constexpr int kBold = 800;

// The ranges of the three categories, as the file's values 1, 7 and 9 have them.
constexpr int kFontValue = 0;
constexpr int kLineValue = 6;
constexpr int kDistanceValue = 8;
}  // namespace

PrinterCalibrationDialog::PrinterCalibrationDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PrinterCalibrationDialog>()) {
  ui_->setupUi(this);
  FitToScreen(this);
  ConnectGroup({ui_->horizontalButton, ui_->verticalButton});
  ConnectGroup({ui_->rankingTextButton, ui_->functionDigitsButton, ui_->functionTextButton});
  // The line buttons share the categories' group, so a click on one clears the category buttons
  // too. Qt runs handlers in the order they were connected, so the CheckCategory handlers must be
  // connected after the groups to set the line category again.
  ConnectGroup({ui_->fontSizeCategory, ui_->lineSizeCategory, ui_->distanceCategory, ui_->axisLineButton, ui_->curveLineButton});
  ConnectGroup({ui_->scaleDistanceButton, ui_->nameDistanceButton, ui_->rankingDistanceButton});
  for (QRadioButton* font : {ui_->rankingTextButton, ui_->functionDigitsButton, ui_->functionTextButton})
    connect(font, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->fontSizeCategory); });
  for (QRadioButton* line : {ui_->axisLineButton, ui_->curveLineButton})
    connect(line, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->lineSizeCategory); });
  for (QRadioButton* distance : {ui_->scaleDistanceButton, ui_->nameDistanceButton, ui_->rankingDistanceButton})
    connect(distance, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->distanceCategory); });
  connect(ui_->increaseButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::Increase);
  connect(ui_->decreaseButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::Decrease);
  connect(ui_->defaultsButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::LoadDef);
  connect(ui_->saveButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::SaveSett);
  connect(ui_->printTestButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::PrintDiffSt);
  connect(ui_->closeButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::OK);
  connect(ui_->helpButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::HLP);
  IniDial();
}

// Defaulted here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
PrinterCalibrationDialog::~PrinterCalibrationDialog() = default;

// Each handler keeps its own copy of the group, since the initializer list's array is gone by the
// time of a click. setChecked does not emit clicked, so the handlers do not set each other off.
void PrinterCalibrationDialog::ConnectGroup(std::initializer_list<QRadioButton*> group) {
  const std::vector<QRadioButton*> members(group);
  for (QRadioButton* button : members) {
    connect(button, &QRadioButton::clicked, this, [button, members] {
      for (QRadioButton* other : members) other->setChecked(other == button);
    });
  }
}

void PrinterCalibrationDialog::CheckCategory(QRadioButton* category) {
  for (QRadioButton* button : {ui_->fontSizeCategory, ui_->lineSizeCategory, ui_->distanceCategory}) button->setChecked(button == category);
}

std::array<QLineEdit*, kCalibrationValues> PrinterCalibrationDialog::Edits() const {
  return {ui_->functionDigitsHorizontalEdit, ui_->functionDigitsVerticalEdit, ui_->functionTextHorizontalEdit,
          ui_->functionTextVerticalEdit,     ui_->rankingTextHorizontalEdit,   ui_->rankingTextVerticalEdit,
          ui_->axisLineEdit,                 ui_->curveLineEdit,               ui_->scaleDistanceEdit,
          ui_->nameDistanceEdit,             ui_->rankingDistanceEdit};
}

// setChecked runs none of the clicked handlers, so the checks set here do not pass through the
// groups or CheckCategory. Without a printer the load is still called, with an empty driver name,
// and whatever values then holds is shown.
void PrinterCalibrationDialog::IniDial() {
  for (QRadioButton* button : {ui_->fontSizeCategory, ui_->functionDigitsButton, ui_->horizontalButton, ui_->axisLineButton, ui_->scaleDistanceButton}) button->setChecked(true);
  PrinterEntry entry;
  PrinterCalibration values;
  LoadPrnCalib(ChoosePrinter(entry) ? entry.driver : std::string(), values);
  Show(values);
}

void PrinterCalibrationDialog::Show(const PrinterCalibration& values) {
  const auto edits = Edits();
  for (int i = 0; i < kCalibrationValues; ++i) edits[static_cast<size_t>(i)]->setText(QString::number(values.At(i)));
}

PrinterCalibration PrinterCalibrationDialog::Values() const {
  PrinterCalibration values;
  const auto edits = Edits();
  // toInt yields 0 for text that is empty or not a whole number, so such an edit counts as 0.
  for (int i = 0; i < kCalibrationValues; ++i) values.At(i) = edits[static_cast<size_t>(i)]->text().toInt();
  return values;
}

// The category is asked first because value buttons of other categories can stay checked: with the
// line category on, a checked function digits button is ignored. The last return of each category
// is its fallback, so the result is never null.
QLineEdit* PrinterCalibrationDialog::GetBase() const {
  const bool horizontal = ui_->horizontalButton->isChecked();
  if (ui_->fontSizeCategory->isChecked()) {
    if (ui_->rankingTextButton->isChecked()) return horizontal ? ui_->rankingTextHorizontalEdit : ui_->rankingTextVerticalEdit;
    if (ui_->functionDigitsButton->isChecked())
      return horizontal ? ui_->functionDigitsHorizontalEdit : ui_->functionDigitsVerticalEdit;
    return horizontal ? ui_->functionTextHorizontalEdit : ui_->functionTextVerticalEdit;
  }
  if (ui_->lineSizeCategory->isChecked()) return ui_->axisLineButton->isChecked() ? ui_->axisLineEdit : ui_->curveLineEdit;
  if (ui_->scaleDistanceButton->isChecked()) return ui_->scaleDistanceEdit;
  if (ui_->nameDistanceButton->isChecked()) return ui_->nameDistanceEdit;
  return ui_->rankingDistanceEdit;
}

void PrinterCalibrationDialog::Step(int delta) {
  const int category = ui_->fontSizeCategory->isChecked()   ? kFontValue
                       : ui_->lineSizeCategory->isChecked() ? kLineValue
                                                            : kDistanceValue;
  QLineEdit* base = GetBase();
  const int value = base->text().toInt() + delta;
  // A step out of the range is dropped, not clamped: at the maximum, +1 gives one too many and the
  // edit keeps its text.
  if (value < CalibrationMinimum(category) || value > CalibrationMaximum(category)) return;
  base->setText(QString::number(value));
}

void PrinterCalibrationDialog::Increase() { Step(+1); }
void PrinterCalibrationDialog::Decrease() { Step(-1); }

void PrinterCalibrationDialog::LoadDef() {
  // Changes the edits alone; the stored calibration stays as it was until SaveSett runs.
  if (AskYesNo(OwnerOf(this), kSetDefaultsQuestion)) Show(PrinterCalibration{});
}

void PrinterCalibrationDialog::SaveSett() {
  if (!AskYesNo(OwnerOf(this), kSaveQuestion)) return;
  PrinterEntry entry;
  // No message either way: a printer without a file keeps printing with the defaults.
  if (ChoosePrinter(entry)) (void)SavePrnCalib(entry.driver, Values());
}

void PrinterCalibrationDialog::OK() { accept(); }

void PrinterCalibrationDialog::HLP() { ShowHelp(this, kCalibrationHelp); }

void PrinterCalibrationDialog::PrintDiffSt() {
  const PrinterCalibration values = Values();
  PrinterEntry entry;
  if (!ChoosePrinter(entry)) {
    ShowInfo(OwnerOf(this), kPrinterDriverNotFound);
    return;
  }
  if (!TestChoosePrinter(this)) return;
  std::unique_ptr<PrintDocument> document;
  if (CurrentPrinterPort().Open(entry, QString::fromLatin1(kCalibrationTestDocument), this, document) !=
      PrinterOpening::Opened)
    return;
  QPaintDevice* device = document->Device();
  QPainter painter;
  if (!painter.begin(device)) return;
  painter.setPen(Qt::black);
  struct Line {
    int y;
    QFont font;
    QString text;
  };
  // The test page takes each user pair's H value as the height and its V value as the width.
  const Line lines[] = {
      {20, PrinterFont(30, 40, kBold, device), QStringLiteral("KOR+ printing test, font: 30x40")},
      {120, PrinterFont(24, 32, kThin, device), QStringLiteral("KOR+ printing test, font: 24x32 (default for text)")},
      {220, PrinterFont(18, 24, kBold, device), QStringLiteral("KOR+ printing test, font: 18x24 (default for digits)")},
      {320, PrinterFont(14, 18, kThin, device), QStringLiteral("KOR+ printing test, font: 14x18")},
      {420, PrinterFont(values.nV1, values.nH1, kBold, device),
       QString::fromStdString(
           FormatMessage("KOR+ printing test, user font: %dx%d (for digits)", values.nV1, values.nH1))},
      {520, PrinterFont(values.nV2, values.nH2, kThin, device),
       QString::fromStdString(
           FormatMessage("KOR+ printing test, user font: %dx%d (for text)", values.nV2, values.nH2))},
  };
  for (const Line& line : lines) {
    painter.setFont(line.font);
    TextAt(painter, 1, line.y, line.text);
  }
  constexpr int kAxisY = 700;
  // The flat cap ends the line exactly at 20 and 320 whatever its width; a square cap would
  // lengthen it by half the width at each end.
  painter.setPen(QPen(Qt::black, values.npixA, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(20, kAxisY, 320, kAxisY);
  painter.setPen(Qt::black);
  // Entries 4 and 5 are the user fonts for digits and text, so a line inserted before them in the
  // array would shift these indices.
  painter.setFont(lines[4].font);
  TextAt(painter, 40, kAxisY + values.ndist1, QStringLiteral("2.00"));
  painter.setFont(lines[5].font);
  // The name goes below the digits by their height plus the second distance: with ndist1 10, nH1
  // 24 and ndist2 12, the digits are placed at 710 and the name at 746.
  TextAt(painter, 40, kAxisY + values.ndist1 + values.nH1 + values.ndist2, QStringLiteral("SPEED  U max=(0.3)"));
  // The painter has to let go of the device before the document is finished.
  painter.end();
  document->Finish();
}
