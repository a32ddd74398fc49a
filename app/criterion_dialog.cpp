/*
 * Edits one criterion in place. Switching its use takes effect at once, while the name, unit,
 * direction and breakpoints are read from the fields when done() runs. A change of use, direction
 * or breakpoints clears the problem's modelAccepted, after which Function refuses to open a chart.
 * The caller learns through *Changed whether the name or the use differs from before.
 */
#include "app/criterion_dialog.h"

#include "app/criterion_values_dialog.h"
#include "desktop/editor_fields.h"
#include "desktop/help.h"
#include "desktop/window_placement.h"
#include "functions/utility_shape.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_criterion_dialog.h"

namespace {
constexpr int kHelpContext = 1002;
}

// ActStatus keeps the use found on opening, for ApplyFields to compare with at the end.
CriterionDialog::CriterionDialog(QWidget* parent, Problem& problem, Criterion& criterion, int* changed)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_CRITINFO>()),
      Data(&criterion),
      Global(&problem),
      Changed(changed),
      ActStatus(criterion.Active ? 1 : 0) {
  // The buttons are set before their signals are connected, so showing the current use calls
  // neither Use nor DontUse.
  ui_->setupUi(this);
  (ActStatus ? ui_->useButton : ui_->dontUseButton)->setChecked(true);
  (Data->CrKind == 0 ? ui_->costButton : ui_->gainButton)->setChecked(true);
  if (!Data->CritName.empty()) ui_->nameEdit->setText(shown_name(Data->CritName));
  if (!Data->CritUnit.empty()) ui_->unitEdit->setText(shown_name(Data->CritUnit));
  ui_->breaksEdit->setText(QString::number(Data->Breaks));
  ui_->functionButton->setCheckable(true);

  // Arrow keys move the check inside a group without a click, so the use follows the check.
  connect(ui_->useButton, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Use();
  });
  connect(ui_->dontUseButton, &QRadioButton::toggled, this, [this](bool on) {
    if (on) DontUse();
  });
  connect(ui_->functionButton, &QPushButton::clicked, this, &CriterionDialog::Function);
  connect(ui_->moreButton, &QPushButton::clicked, this, &CriterionDialog::More);
  connect(ui_->helpButton, &QPushButton::clicked, this, &CriterionDialog::HLP);
  connect(ui_->mainButton, &QPushButton::clicked, this, &CriterionDialog::accept);
}

CriterionDialog::~CriterionDialog() = default;

void CriterionDialog::Use() {
  // Without this return, choosing the state already held would drop an accepted model for nothing.
  if (Data->Active) return;
  Data->Active = 1;
  Global->modelAccepted = 0;
}

void CriterionDialog::DontUse() {
  if (!Data->Active) return;
  Data->Active = 0;
  Global->modelAccepted = 0;
}

// A click flips a checkable button by itself, so the check is set again from whether the chart
// exists, on the refusal path too. A click while the chart is open changes nothing else.
void CriterionDialog::Function() {
  // The button stays pressed while the chart opened from here exists.
  ui_->functionButton->setChecked(!UTS.isNull());
  if (!UTS.isNull()) return;
  if (!Global->modelAccepted || Global->criteriaInUse < 0) {
    ShowInfo("Function unknown");
    return;
  }
  UTS = new UtilityShape(this, shown_name(Data->CritName), Data);
  PlaceBeside(UTS, this);
  UTS->show();
  ui_->functionButton->setChecked(true);
}

void CriterionDialog::More() {
  if (!Global->FindValueRanges()) {
    ShowInfo("No alternative!");
    return;
  }
  {
    // The inner scope destroys the values dialog before the focus moves to the main button.
    CriterionValuesDialog values(this, *Global, *Data);
    values.exec();
  }
  ui_->mainButton->setFocus();
}

void CriterionDialog::HLP() { ShowHelp(this, kHelpContext); }

// Accepting and rejecting a QDialog both end here, so Escape applies the fields just as the main
// button does.
void CriterionDialog::done(int result) {
  ApplyFields();
  QDialog::done(result);
}

void CriterionDialog::ApplyFields() {
  // A second call to done() must not apply the fields again.
  if (applied_) return;
  applied_ = true;
  if (ui_->costButton->isChecked() && Data->CrKind != 0) {
    Data->SetDirection(0);
    Global->modelAccepted = 0;
  } else if (ui_->gainButton->isChecked() && Data->CrKind != 1) {
    Data->SetDirection(1);
    Global->modelAccepted = 0;
  }
  // An empty name keeps the old one, and so does an empty unit below. Only a new name marks the
  // list entry for redrawing.
  const std::string name = stored_name(ui_->nameEdit->text(), kMaxNameLength, Global->nameEncoding);
  if (!name.empty() && name != Data->CritName) {
    Data->Define(name);
    *Changed = 1;
  }
  const std::string unit = stored_name(ui_->unitEdit->text(), kMaxUnitLength, Global->nameEncoding);
  if (!unit.empty() && unit != Data->CritUnit) Data->SetUnit(unit);
  int breaks = 0;
  // A problem file holds at most kMaxBreaks breakpoints per criterion; more
  // could be saved but never read back.
  if (read_whole_number(ui_->breaksEdit->text(), &breaks) && breaks > 1 && breaks <= kMaxBreaks &&
      breaks != Data->Breaks) {
    Data->SetBreaks(breaks);
    Global->modelAccepted = 0;
  }
  // Compared with the state on opening: a use switched off and on again (1, 0, 1) leaves *Changed
  // alone, though modelAccepted stays cleared.
  if (Data->Active != ActStatus) *Changed = 1;
}
