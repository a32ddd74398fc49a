#include "functions/compensation_dialog.h"

#include <QListWidget>

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/criterion.h"
#include "solver/function_edit.h"
#include "ui_compensation_dialog.h"

Compens::Compens(QWidget* parent, UTM* chart, CRIT* criteria, const std::vector<int>& candidates, int dir,
                 int* answer)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_COMPENSATE>()),
      MyP(chart),
      DataC(criteria),
      Tab(candidates),
      DIR(dir),
      St(answer) {
  ui_->setupUi(this);
  LB = ui_->id101;
  for (int a : Tab) {
    const std::string& name = DataC[a].CritName;
    LB->addItem(name.empty() ? QString::asprintf("Crit %d", a) : QString::fromStdString(name));
  }
  if (LB->count() > 0) LB->setCurrentRow(0);
  MyP->MyPar->PlaceDialog(this);
  connect(ui_->id104, &QPushButton::clicked, this, &Compens::Show);
  connect(ui_->id105, &QPushButton::clicked, this, &Compens::Change);
  connect(ui_->id106, &QPushButton::clicked, this, &Compens::Canc);
  connect(ui_->id107, &QPushButton::clicked, this, &Compens::HLP);
}

Compens::~Compens() = default;

void Compens::Show() {
  const int row = LB->currentRow();
  if (row < 0) return;
  MDIF* frame = MyP->MyPar;
  frame->HideBesideActive();
  if (shown_) shown_->StopPreview();
  shown_ = frame->PlaceBeside(Tab[static_cast<size_t>(row)], this);
  // The candidate's maximum moves the other way.
  if (shown_) shown_->ShowModyfied(DIR == kUp ? -kFixedTransfer : kFixedTransfer);
}

void Compens::Finish() {
  if (shown_) shown_->StopPreview();
  MyP->MyPar->HideBesideActive();
}

void Compens::Change() {
  const int row = LB->currentRow();
  if (row >= 0) *St = Tab[static_cast<size_t>(row)];
  Finish();
  accept();
}

void Compens::Canc() {
  *St = -1;
  reject();
}

void Compens::reject() {
  Finish();
  QDialog::reject();
}

void Compens::HLP() { ShowHelp(this, kCompensationHelp); }
