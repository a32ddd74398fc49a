/*
 * Lets the user choose which criterion compensates a transfer, with a preview on that criterion's
 * own chart. Show() has the session bring up the candidate's chart and starts the preview there;
 * Finish() ends it and hides the charts again. Both ways out pass through Finish(), and the choice
 * goes back to the caller through *St.
 */
#include "functions/compensation_dialog.h"

#include <QListWidget>

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/dialog_place.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "solver/function_edit.h"
#include "ui_compensation_dialog.h"

CompensationDialog::CompensationDialog(QWidget* parent, UtilityChart* chart, Criterion* criteria, const std::vector<int>& candidates, int dir,
                 int* answer)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_COMPENSATE>()),
      MyP(chart),
      DataC(criteria),
      Tab(candidates),
      DIR(dir),
      St(answer) {
  ui_->setupUi(this);
  LB = ui_->candidateList;
  // Rows follow the order of Tab, so row r stands for criterion Tab[r]; Show() and Change() rely
  // on this.
  for (int a : Tab) {
    const std::string& name = DataC[a].CritName;
    LB->addItem(name.empty() ? QString::asprintf("Crit %d", a) : QString::fromStdString(name));
  }
  if (LB->count() > 0) LB->setCurrentRow(0);
  PlaceNearPoint(this, MyP, MyP->EditedPoint());
  connect(ui_->showButton, &QPushButton::clicked, this, &CompensationDialog::Show);
  connect(ui_->changeButton, &QPushButton::clicked, this, &CompensationDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CompensationDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &CompensationDialog::HLP);
}

CompensationDialog::~CompensationDialog() = default;

void CompensationDialog::Show() {
  const int row = LB->currentRow();
  if (row < 0) return;
  FunctionEditSession* frame = MyP->Session;
  frame->HideBesideActive();
  // Ends the previous candidate's preview before shown_ is replaced, as afterwards nothing here
  // would point to that chart. PlaceBeside() may return nullptr, and then there is no preview.
  if (shown_) shown_->StopPreview();
  shown_ = frame->PlaceBeside(Tab[static_cast<size_t>(row)], this);
  // The candidate's maximum moves the other way.
  if (shown_) shown_->ShowModyfied(DIR == kUp ? -kFixedTransfer : kFixedTransfer);
}

void CompensationDialog::Finish() {
  if (shown_) shown_->StopPreview();
  MyP->Session->HideBesideActive();
}

void CompensationDialog::Change() {
  const int row = LB->currentRow();
  if (row >= 0) *St = Tab[static_cast<size_t>(row)];
  // accept() does not pass through reject(), so the preview is ended here.
  Finish();
  accept();
}

void CompensationDialog::Canc() {
  *St = -1;
  reject();
}

// Escape and closing the window also arrive here, and they leave *St as it was; Canc() sets it to
// -1 first.
void CompensationDialog::reject() {
  Finish();
  QDialog::reject();
}

void CompensationDialog::HLP() { ShowHelp(this, kCompensationHelp); }
