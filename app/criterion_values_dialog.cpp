#include "app/criterion_values_dialog.h"

#include <QEvent>
#include <limits>

#include "desktop/editor_fields.h"
#include "desktop/help.h"
#include "model/problem.h"
#include "ui_criterion_values_dialog.h"

namespace {
constexpr int kHelpContext = 1006;
// The decimals are a 16-bit number.
constexpr int kMaxDigits = std::numeric_limits<short>::max();
}  // namespace

XMoreInfo::XMoreInfo(QWidget* parent, MAIN& problem, CRIT& criterion)
    : QDialog(parent), ui_(std::make_unique<Ui::D_CRITVALUES>()), Global(&problem), Data(&criterion) {
  ui_->setupUi(this);
  ui_->id119->installEventFilter(this);
  ShowFields();
  connect(ui_->id115, &QPushButton::clicked, this, &XMoreInfo::MinToUse);
  connect(ui_->id116, &QPushButton::clicked, this, &XMoreInfo::MaxToUse);
  connect(ui_->id107, &QPushButton::clicked, this, &XMoreInfo::accept);
  connect(ui_->id126, &QPushButton::clicked, this, &XMoreInfo::HLP);
}

XMoreInfo::~XMoreInfo() { ui_->id119->removeEventFilter(this); }

void XMoreInfo::Fill(QLineEdit* field, Shown& shown, float value, bool copied) {
  shown.text = fixed_text(value, Data->DigNumber);
  shown.value = value;
  shown.copied = copied;
  field->setText(shown.text);
}

void XMoreInfo::ShowFields() {
  ui_->id109->setText(fixed_text(Data->MinValue, Data->DigNumber));
  ui_->id110->setText(fixed_text(Data->MaxValue, Data->DigNumber));
  Fill(ui_->id111, min_, Data->MinInUse ? Data->MinUseVal : Data->MinValue, false);
  Fill(ui_->id112, max_, Data->MaxInUse ? Data->MaxUseVal : Data->MaxValue, false);
  if (!Data->CritName.empty()) ui_->id122->setText(shown_name(Data->CritName));
  ui_->id119->setText(QString::number(Data->DigNumber));
}

void XMoreInfo::MinToUse() {
  Fill(ui_->id111, min_, Data->MinValue, true);
  Data->MinUseVal = 0;
  Global->FuncOK = 0;
}

void XMoreInfo::MaxToUse() {
  Fill(ui_->id112, max_, Data->MaxValue, true);
  Data->MaxUseVal = 0;
  Global->FuncOK = 0;
}

void XMoreInfo::HLP() { ShowHelp(this, kHelpContext); }

bool XMoreInfo::Requested(const QLineEdit* field, const Shown& shown, float* value) const {
  const QString text = field->text();
  if (text.isEmpty()) return false;
  if (text == shown.text) {
    // Leaving a field untouched must not turn its rounded text into a bound,
    // which could shut out the very alternative that set the found range.
    if (!shown.copied) return false;
    *value = shown.value;
    return true;
  }
  *value = decimal_prefix_value(text);
  return true;
}

void XMoreInfo::ApplyFields() {
  float value = 0;
  if (Requested(ui_->id111, min_, &value) && value != Data->MinUseVal) {
    Data->SetMinInUse(value);
    Global->FuncOK = 0;
  }
  if (Requested(ui_->id112, max_, &value) && value != Data->MaxUseVal) {
    Data->SetMaxInUse(value);
    Global->FuncOK = 0;
  }
  int digits = 0;
  if (read_whole_number(ui_->id119->text(), &digits) && digits >= 0 && digits <= kMaxDigits &&
      digits != Data->DigNumber)
    Data->DigNumber = digits;
}

void XMoreInfo::done(int result) {
  ApplyFields();
  QDialog::done(result);
}

bool XMoreInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->id119 && event->type() == QEvent::FocusOut) {
    ApplyFields();
    ShowFields();
  }
  return QDialog::eventFilter(watched, event);
}
