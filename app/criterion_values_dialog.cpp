/*
 * Lets the user narrow or widen the part of a criterion's scale in use and set its decimals. Each
 * bound field remembers the text and exact value it was filled with, so that ApplyFields can tell
 * an edit from rounded text left alone. The fields are applied when the dialog closes and when the
 * decimals field loses the focus; both ends of the range are checked before either is stored.
 */
#include "app/criterion_values_dialog.h"

#include <QEvent>
#include <limits>

#include "desktop/editor_fields.h"
#include "desktop/help.h"
#include "desktop/owner.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_criterion_values_dialog.h"

namespace {
constexpr int kHelpContext = 1006;
// The decimals are a 16-bit number.
constexpr int kMaxDigits = std::numeric_limits<short>::max();
}  // namespace

CriterionValuesDialog::CriterionValuesDialog(QWidget* parent, Problem& problem, Criterion& criterion)
    : QDialog(parent), ui_(std::make_unique<Ui::CriterionValuesDialogForm>()), problem_(&problem), criterion_(&criterion) {
  ui_->setupUi(this);
  ui_->decimalsEdit->installEventFilter(this);
  ShowFields();
  connect(ui_->minimumToUseButton, &QPushButton::clicked, this, &CriterionValuesDialog::MinToUse);
  connect(ui_->maximumToUseButton, &QPushButton::clicked, this, &CriterionValuesDialog::MaxToUse);
  connect(ui_->okButton, &QPushButton::clicked, this, &CriterionValuesDialog::accept);
  connect(ui_->helpButton, &QPushButton::clicked, this, &CriterionValuesDialog::Help);
}

CriterionValuesDialog::~CriterionValuesDialog() { ui_->decimalsEdit->removeEventFilter(this); }

// Text and exact value are kept together: 12.34 shown with one decimal leaves "12.3" in the field
// and 12.34 in shown.value.
void CriterionValuesDialog::Fill(QLineEdit* field, Shown& shown, float value, bool copied) {
  shown.text = fixed_text(value, criterion_->decimals);
  shown.value = value;
  shown.copied = copied;
  field->setText(shown.text);
}

void CriterionValuesDialog::ShowFields() {
  ui_->minimumValue->setText(fixed_text(criterion_->MinValue, criterion_->decimals));
  ui_->maximumValue->setText(fixed_text(criterion_->MaxValue, criterion_->decimals));
  // A bound not in use shows the end of the found range instead.
  Fill(ui_->minimumInUseEdit, min_, criterion_->MinInUse ? criterion_->MinUseVal : criterion_->MinValue, false);
  Fill(ui_->maximumInUseEdit, max_, criterion_->MaxInUse ? criterion_->MaxUseVal : criterion_->MaxValue, false);
  if (!criterion_->name.empty()) ui_->criterionName->setText(shown_name(criterion_->name));
  ui_->decimalsEdit->setText(QString::number(criterion_->decimals));
}

void CriterionValuesDialog::MinToUse() {
  Fill(ui_->minimumInUseEdit, min_, criterion_->MinValue, true);
  // ApplyFields skips a bound equal to the stored one; with 0 stored, a copied 12.5 counts as new.
  // The criterion takes it only when the fields are applied.
  criterion_->MinUseVal = 0;
  problem_->modelAccepted = 0;
}

void CriterionValuesDialog::MaxToUse() {
  Fill(ui_->maximumInUseEdit, max_, criterion_->MaxValue, true);
  criterion_->MaxUseVal = 0;
  problem_->modelAccepted = 0;
}

void CriterionValuesDialog::Help() { ShowHelp(this, kHelpContext); }

// With 12.34 shown as "12.3", the untouched field asks for nothing; filled by MinToUse or MaxToUse
// it gives the exact 12.34; edited to "12.4" it gives the number typed. An empty field asks for no
// change.
bool CriterionValuesDialog::Requested(const QLineEdit* field, const Shown& shown, float* value) const {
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

bool CriterionValuesDialog::ApplyFields() {
  float min = 0, max = 0;
  // The value is set only when Requested returns true, so the comparison must come second.
  const bool newMin = Requested(ui_->minimumInUseEdit, min_, &min) && min != criterion_->MinUseVal;
  const bool newMax = Requested(ui_->maximumInUseEdit, max_, &max) && max != criterion_->MaxUseVal;
  // A scale whose two ends meet has no width to place breakpoints on.
  const float bottom = newMin ? min : criterion_->ScaleBottom();
  const float top = newMax ? max : criterion_->ScaleTop();
  // With the top at 10, a typed minimum of 10 is refused before anything is stored. When neither
  // bound is new the test is skipped, so a scale that already has no width does not keep the
  // dialog from closing.
  if ((newMin || newMax) && bottom == top) {
    ShowError(OwnerOf(this), kEmptyRangeMessage);
    return false;
  }
  if (newMin) {
    criterion_->SetMinInUse(min);
    problem_->modelAccepted = 0;
  }
  if (newMax) {
    criterion_->SetMaxInUse(max);
    problem_->modelAccepted = 0;
  }
  int digits = 0;
  // Text that is no whole number or lies out of range keeps the old decimals. New decimals leave
  // modelAccepted as it is.
  if (read_whole_number(ui_->decimalsEdit->text(), &digits) && digits >= 0 && digits <= kMaxDigits &&
      digits != criterion_->decimals)
    criterion_->decimals = digits;
  return true;
}

void CriterionValuesDialog::done(int result) {
  // A refused range keeps the dialog open for the user to mend it.
  if (!ApplyFields()) return;
  QDialog::done(result);
}

// ShowFields runs even after a refusal: the bounds go back to what the criterion holds, and
// accepted ones are written with the new decimals. The event is then passed on, so the field still
// handles its own loss of focus.
bool CriterionValuesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->decimalsEdit && event->type() == QEvent::FocusOut) {
    ApplyFields();
    ShowFields();
  }
  return QDialog::eventFilter(watched, event);
}
