/*
 * Lets the user choose one row of a transfer table and how much of its amount to use, while the
 * chart of the row's criterion previews the result. Choosing a row moves the preview to another
 * chart and resets the bar; moving the bar shifts the preview by the difference from its last
 * position. Change writes the choice into the caller's answer and table, and every way out ends
 * the preview.
 */
#include "functions/transfer_dialog.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/dialog_place.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "ui_transfer_dialog.h"

namespace {
constexpr const char* kNoAmount = "----";
}

TransferDialog::TransferDialog(QWidget* parent, UtilityChart* chart, Criterion* criteria, MaximumTransfer* table, int* answer, int dir)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_COMPMAX>()),
      DataC(criteria),
      Tab(table),
      DIR(dir),
      St(answer),
      MyP(chart) {
  ui_->setupUi(this);
  LB = ui_->candidateList;
  SB = ui_->amountScroll;
  SB->setPageStep(1);
  for (int i = 0; i < Tab->Count(); ++i) {
    const int r = Tab->alternativeIndex[static_cast<size_t>(i)];
    const std::string& name = DataC[r].CritName;
    const QString amount = Amount(Tab->DeltaUT[static_cast<size_t>(i)]);
    LB->addItem(name.empty() ? QStringLiteral("%1 for Crit%2").arg(amount).arg(r)
                             : QStringLiteral("%1 for %2").arg(amount, QString::fromStdString(name)));
  }
  PlaceNearPoint(this, MyP, MyP->EditedPoint());
  {
    const QSignalBlocker blocker(LB);
    LB->setCurrentRow(0);
  }
  // Row 0 is shown at once, so the table must hold at least one row; MoveMAX opens no dialog for
  // an empty one.
  LastLB = 0;
  ResetScroll();
  ShowCandidate(0);
  connect(LB, &QListWidget::currentRowChanged, this, &TransferDialog::SelectionChanged);
  connect(SB, &QScrollBar::valueChanged, this, &TransferDialog::Scrolled);
  connect(ui_->changeButton, &QPushButton::clicked, this, &TransferDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &TransferDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &TransferDialog::HLP);
}

TransferDialog::~TransferDialog() = default;

QString TransferDialog::Amount(float d) const {
  // 23 whole hundredths read "+0.23" when the other maximum goes up and "-0.23" when it goes down.
  return QString::asprintf("%c%.2f", DIR == 1 ? '+' : '-', FloorHundredths(d) * 0.01);
}

void TransferDialog::ResetScroll() {
  const int top = FloorHundredths(Tab->DeltaUT[static_cast<size_t>(LastLB)]);
  // ShowCandidate has already drawn the new preview when a row changes; a signal from here would
  // reach Scrolled and shift it.
  const QSignalBlocker blocker(SB);
  SB->setRange(0, top);
  // The preview starts with the full amount, which is the top of the bar for an increase and the
  // bottom for a decrease.
  SB->setValue(DIR == 1 ? 0 : top);
  LastPos = SB->value();
}

void TransferDialog::ShowCandidate(int k) {
  FunctionEditSession* frame = MyP->Session;
  frame->HideBesideActive();
  ActWindow = frame->PlaceBeside(Tab->alternativeIndex[static_cast<size_t>(k)], this);
  if (ActWindow) ActWindow->ShowMODYFMAX(DIR, Tab->DeltaUT[static_cast<size_t>(k)]);
  const QString amount = Amount(Tab->DeltaUT[static_cast<size_t>(k)]);
  ui_->increaseAmount->setText(DIR == 1 ? amount : QString(kNoAmount));
  ui_->decreaseAmount->setText(DIR == 1 ? QString(kNoAmount) : amount);
}

void TransferDialog::SelectionChanged(int row) {
  if (row < 0 || row >= Tab->Count()) return;
  // This has to come before ShowCandidate, which replaces ActWindow and with it the way to the old
  // chart.
  if (ActWindow) ActWindow->StopPreview();
  LastLB = row;
  ShowCandidate(LastLB);
  ResetScroll();
}

void TransferDialog::Scrolled(int p) {
  // From position 30 to 25 delta is -0.05, and the preview rises by 0.05.
  const float delta = static_cast<float>((p - LastPos) * 0.01);
  // Up the bar always raises the previewed maximum.
  if (ActWindow) {
    if (delta < 0)
      ActWindow->MoveMemUT(1, -delta);
    else if (delta > 0)
      ActWindow->MoveMemUT(0, delta);
  }
  LastPos = p;
}

void TransferDialog::Finish() {
  if (ActWindow) ActWindow->StopPreview();
  MyP->Session->HideBesideActive();
}

void TransferDialog::Change() {
  const float amount = ChosenTransferAmount(DIR, SB->value(), Tab->DeltaUT[static_cast<size_t>(LastLB)]);
  if (amount > 0) {
    *St = LastLB;
    // The caller reads the amount back from the table. When the amount is zero, neither table nor
    // answer is touched, and the caller's initial answer stands.
    Tab->DeltaUT[static_cast<size_t>(LastLB)] = amount;
  }
  Finish();
  accept();
}

void TransferDialog::Canc() {
  *St = -1;
  reject();
}

// Escape and the window's close button also end here without passing Canc, so the preview is
// cleared in this override.
void TransferDialog::reject() {
  Finish();
  QDialog::reject();
}

void TransferDialog::HLP() { ShowHelp(this, kTransferHelp); }
