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

CriterionDialog::CriterionDialog(QWidget* parent, Problem& problem, Criterion& criterion, int* changed)
    : QDialog(parent),
      ui_(std::make_unique<Ui::CriterionDialogForm>()),
      criterion_(&criterion),
      problem_(&problem),
      changed_(changed),
      ActStatus(criterion.Active ? 1 : 0) {
  ui_->setupUi(this);
  (ActStatus ? ui_->useButton : ui_->dontUseButton)->setChecked(true);
  (criterion_->direction == 0 ? ui_->costButton : ui_->gainButton)->setChecked(true);
  if (!criterion_->name.empty()) ui_->nameEdit->setText(shown_name(criterion_->name));
  if (!criterion_->unit.empty()) ui_->unitEdit->setText(shown_name(criterion_->unit));
  ui_->breaksEdit->setText(QString::number(criterion_->Breaks));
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
  connect(ui_->helpButton, &QPushButton::clicked, this, &CriterionDialog::Help);
  connect(ui_->mainButton, &QPushButton::clicked, this, &CriterionDialog::accept);
}

CriterionDialog::~CriterionDialog() = default;

void CriterionDialog::Use() {
  if (criterion_->Active) return;
  criterion_->Active = 1;
  problem_->modelAccepted = 0;
}

void CriterionDialog::DontUse() {
  if (!criterion_->Active) return;
  criterion_->Active = 0;
  problem_->modelAccepted = 0;
}

void CriterionDialog::Function() {
  // The button stays pressed while the chart opened from here exists.
  ui_->functionButton->setChecked(!chart_.isNull());
  if (!chart_.isNull()) return;
  if (!problem_->modelAccepted || problem_->criteriaInUse < 0) {
    ShowInfo("Function unknown");
    return;
  }
  chart_ = new UtilityShape(this, shown_name(criterion_->name), criterion_);
  PlaceBeside(chart_, this);
  chart_->show();
  ui_->functionButton->setChecked(true);
}

void CriterionDialog::More() {
  if (!problem_->FindValueRanges()) {
    ShowInfo("No alternative!");
    return;
  }
  {
    CriterionValuesDialog values(this, *problem_, *criterion_);
    values.exec();
  }
  ui_->mainButton->setFocus();
}

void CriterionDialog::Help() { ShowHelp(this, kHelpContext); }

void CriterionDialog::done(int result) {
  ApplyFields();
  QDialog::done(result);
}

void CriterionDialog::ApplyFields() {
  if (applied_) return;
  applied_ = true;
  if (ui_->costButton->isChecked() && criterion_->direction != 0) {
    criterion_->SetDirection(0);
    problem_->modelAccepted = 0;
  } else if (ui_->gainButton->isChecked() && criterion_->direction != 1) {
    criterion_->SetDirection(1);
    problem_->modelAccepted = 0;
  }
  const std::string name = stored_name(ui_->nameEdit->text(), kMaxNameLength, problem_->nameEncoding);
  if (!name.empty() && name != criterion_->name) {
    criterion_->Define(name);
    *changed_ = 1;
  }
  const std::string unit = stored_name(ui_->unitEdit->text(), kMaxUnitLength, problem_->nameEncoding);
  if (!unit.empty() && unit != criterion_->unit) criterion_->SetUnit(unit);
  int breaks = 0;
  // A problem file holds at most kMaxBreaks breakpoints per criterion; more
  // could be saved but never read back.
  if (read_whole_number(ui_->breaksEdit->text(), &breaks) && breaks > 1 && breaks <= kMaxBreaks &&
      breaks != criterion_->Breaks) {
    criterion_->SetBreaks(breaks);
    problem_->modelAccepted = 0;
  }
  if (criterion_->Active != ActStatus) *changed_ = 1;
}
