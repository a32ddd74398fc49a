#include "results/printer_calibration_dialog.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "desktop/help.h"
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

// The edit of every value, in file order.
constexpr std::array<int, kCalibrationValues> kEditOf = {140, 142, 141, 143, 151, 152, 175, 176, 230, 231, 241};
// The ranges of the three categories, as the file's values 1, 7 and 9 have them.
constexpr int kFontValue = 0;
constexpr int kLineValue = 6;
constexpr int kDistanceValue = 8;
}  // namespace

PrinterCalibrationDialog::PrinterCalibrationDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DLGCALIBRATE>()) {
  ui_->setupUi(this);
  ConnectGroup({ui_->id130, ui_->id131});
  ConnectGroup({ui_->id150, ui_->id103, ui_->id104});
  ConnectGroup({ui_->id200, ui_->id201, ui_->id202, ui_->id170, ui_->id171});
  ConnectGroup({ui_->id232, ui_->id233, ui_->id234});
  for (QRadioButton* font : {ui_->id150, ui_->id103, ui_->id104})
    connect(font, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->id200); });
  for (QRadioButton* line : {ui_->id170, ui_->id171})
    connect(line, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->id201); });
  for (QRadioButton* distance : {ui_->id232, ui_->id233, ui_->id234})
    connect(distance, &QRadioButton::clicked, this, [this] { CheckCategory(ui_->id202); });
  connect(ui_->id125, &QPushButton::clicked, this, &PrinterCalibrationDialog::Increase);
  connect(ui_->id126, &QPushButton::clicked, this, &PrinterCalibrationDialog::Decrease);
  connect(ui_->id121, &QPushButton::clicked, this, &PrinterCalibrationDialog::LoadDef);
  connect(ui_->id122, &QPushButton::clicked, this, &PrinterCalibrationDialog::SaveSett);
  connect(ui_->id120, &QPushButton::clicked, this, &PrinterCalibrationDialog::PrintDiffSt);
  connect(ui_->id124, &QPushButton::clicked, this, &PrinterCalibrationDialog::OK);
  connect(ui_->id300, &QPushButton::clicked, this, &PrinterCalibrationDialog::HLP);
  IniDial();
}

PrinterCalibrationDialog::~PrinterCalibrationDialog() = default;

void PrinterCalibrationDialog::ConnectGroup(std::initializer_list<QRadioButton*> group) {
  const std::vector<QRadioButton*> members(group);
  for (QRadioButton* button : members) {
    connect(button, &QRadioButton::clicked, this, [button, members] {
      for (QRadioButton* other : members) other->setChecked(other == button);
    });
  }
}

void PrinterCalibrationDialog::CheckCategory(QRadioButton* category) {
  for (QRadioButton* button : {ui_->id200, ui_->id201, ui_->id202}) button->setChecked(button == category);
}

bool PrinterCalibrationDialog::Checked(int id) const {
  const auto* button = findChild<QRadioButton*>(QStringLiteral("id%1").arg(id));
  return button && button->isChecked();
}

void PrinterCalibrationDialog::IniDial() {
  for (QRadioButton* button : {ui_->id200, ui_->id103, ui_->id130, ui_->id170, ui_->id232}) button->setChecked(true);
  PrinterEntry entry;
  PrinterCalibration values;
  LoadPrnCalib(ChoosePrinter(entry) ? entry.driver : std::string(), values);
  Show(values);
}

void PrinterCalibrationDialog::Show(const PrinterCalibration& values) {
  for (int i = 0; i < kCalibrationValues; ++i)
    findChild<QLineEdit*>(QStringLiteral("id%1").arg(kEditOf[i]))->setText(QString::number(values.At(i)));
}

PrinterCalibration PrinterCalibrationDialog::Values() const {
  PrinterCalibration values;
  for (int i = 0; i < kCalibrationValues; ++i)
    values.At(i) = findChild<QLineEdit*>(QStringLiteral("id%1").arg(kEditOf[i]))->text().toInt();
  return values;
}

QLineEdit* PrinterCalibrationDialog::GetBase() const {
  const bool horizontal = Checked(130);
  if (Checked(200)) {
    if (Checked(150)) return horizontal ? ui_->id151 : ui_->id152;
    if (Checked(103)) return horizontal ? ui_->id140 : ui_->id142;
    return horizontal ? ui_->id141 : ui_->id143;
  }
  if (Checked(201)) return Checked(170) ? ui_->id175 : ui_->id176;
  if (Checked(232)) return ui_->id230;
  if (Checked(233)) return ui_->id231;
  return ui_->id241;
}

void PrinterCalibrationDialog::Step(int delta) {
  const int category = Checked(200) ? kFontValue : Checked(201) ? kLineValue : kDistanceValue;
  QLineEdit* base = GetBase();
  const int value = base->text().toInt() + delta;
  if (value < CalibrationMinimum(category) || value > CalibrationMaximum(category)) return;
  base->setText(QString::number(value));
}

void PrinterCalibrationDialog::Increase() { Step(+1); }
void PrinterCalibrationDialog::Decrease() { Step(-1); }

void PrinterCalibrationDialog::LoadDef() {
  if (AskYesNo(OwnerOf(this), kSetDefaultsQuestion)) Show(PrinterCalibration{});
}

void PrinterCalibrationDialog::SaveSett() {
  if (!AskYesNo(OwnerOf(this), kSaveQuestion)) return;
  PrinterEntry entry;
  // No message either way: a printer without a file keeps printing with the defaults.
  if (ChoosePrinter(entry)) SavePrnCalib(entry.driver, Values());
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
  painter.setPen(QPen(Qt::black, values.npixA, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(20, kAxisY, 320, kAxisY);
  painter.setPen(Qt::black);
  painter.setFont(lines[4].font);
  TextAt(painter, 40, kAxisY + values.ndist1, QStringLiteral("2.00"));
  painter.setFont(lines[5].font);
  TextAt(painter, 40, kAxisY + values.ndist1 + values.nH1 + values.ndist2, QStringLiteral("SPEED  U max=(0.3)"));
  painter.end();
  document->Finish();
}
