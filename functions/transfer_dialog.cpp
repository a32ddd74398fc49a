/*
 * Offers the candidates of a transfer table and lets the user scale the chosen amount down while
 * the edit session previews that criterion's chart. Picking a row stops the old preview, shows the
 * new candidate at its full amount and resets the bar; each bar movement then shifts the preview
 * by the difference from the last position. Change writes the amount into the caller's table,
 * Cancel leaves the table alone, and both end the preview and restore the session's layout.
 */
#include "functions/transfer_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "desktop/help.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "ui_transfer_dialog.h"

namespace {
constexpr const char* kNoAmount = "----";
}

TransferDialog::TransferDialog(QWidget* parent, FunctionEditSession& session, MaximumTransfer& table, int direction)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TransferDialogForm>()),
      session_(session),
      table_(table),
      direction_(direction) {
  setObjectName(QStringLiteral("transferDialog"));
  ui_->setupUi(this);
  ui_->amountScroll->setPageStep(1);
  for (int i = 0; i < table_.Count(); ++i) {
    const int r = CriterionAt(i);
    const std::string& name = session_.CriterionOf(r).name;
    const QString amount = Amount(table_.amount[static_cast<size_t>(i)]);
    // The two-argument arg fills both places in one pass, so a percent sign and digit inside a
    // criterion's name are not taken for a placeholder.
    ui_->candidateList->addItem(name.empty() ? QStringLiteral("%1 for Crit%2").arg(amount).arg(r)
                                             : QStringLiteral("%1 for %2").arg(amount, QString::fromStdString(name)));
  }
  {
    const QSignalBlocker blocker(ui_->candidateList);
    ui_->candidateList->setCurrentRow(0);
  }
  row_ = 0;
  ResetScroll();
  if (table_.Count() > 0) ShowCandidate(0);
  connect(ui_->candidateList, &QListWidget::currentRowChanged, this, &TransferDialog::SelectionChanged);
  connect(ui_->amountScroll, &QScrollBar::valueChanged, this, &TransferDialog::Scrolled);
  connect(ui_->changeButton, &QPushButton::clicked, this, &TransferDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &TransferDialog::reject);
  connect(ui_->helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, kTransferHelp); });
}

TransferDialog::~TransferDialog() = default;

int TransferDialog::CriterionAt(int k) const { return table_.criterion[static_cast<size_t>(k)]; }

QString TransferDialog::Amount(float d) const {
  return QString::asprintf("%c%.2f", direction_ == 1 ? '+' : '-', FloorHundredths(d) * 0.01);
}

// The bar counts hundredths and starts where the full amount stands: with a top of 12, a raise
// starts at 0 and a lowering at 12. Signals are blocked because ShowCandidate previews that amount
// itself and Scrolled would shift it again.
void TransferDialog::ResetScroll() {
  if (table_.Count() == 0) return;
  const int top = FloorHundredths(table_.amount[static_cast<size_t>(row_)]);
  const QSignalBlocker blocker(ui_->amountScroll);
  ui_->amountScroll->setRange(0, top);
  ui_->amountScroll->setValue(direction_ == 1 ? 0 : top);
  lastPosition_ = ui_->amountScroll->value();
}

void TransferDialog::ShowCandidate(int k) {
  session_.RestoreLayout();
  shown_ = CriterionAt(k);
  session_.ShowBeside(shown_, this);
  session_.PreviewMaximum(shown_, direction_, table_.amount[static_cast<size_t>(k)]);
  const QString amount = Amount(table_.amount[static_cast<size_t>(k)]);
  ui_->increaseAmount->setText(direction_ == 1 ? amount : QString(kNoAmount));
  ui_->decreaseAmount->setText(direction_ == 1 ? QString(kNoAmount) : amount);
}

void TransferDialog::SelectionChanged(int row) {
  if (row < 0 || row >= table_.Count()) return;
  // Must come before ShowCandidate, which overwrites shown_ with the new criterion.
  session_.StopPreview(shown_);
  row_ = row;
  ShowCandidate(row_);
  ResetScroll();
}

void TransferDialog::Scrolled(int position) {
  // Going from position 12 to 9 gives -0.03, which becomes a move up by 0.03.
  const float delta = static_cast<float>((position - lastPosition_) * 0.01);
  // Up the bar always raises the previewed maximum.
  if (delta < 0)
    session_.MovePreview(shown_, kUp, -delta);
  else if (delta > 0)
    session_.MovePreview(shown_, kDown, delta);
  lastPosition_ = position;
}

void TransferDialog::Finish() {
  session_.StopPreview(shown_);
  session_.RestoreLayout();
}

void TransferDialog::Change() {
  if (table_.Count() > 0) {
    const size_t k = static_cast<size_t>(row_);
    const float amount = ChosenTransferAmount(direction_, ui_->amountScroll->value(), table_.amount[k]);
    // For an amount of zero chosen_ stays -1 although the dialog is still accepted, so the caller
    // has to ask Chosen() and not just the result of exec.
    if (amount > 0) {
      chosen_ = row_;
      table_.amount[k] = amount;
    }
  }
  Finish();
  accept();
}

// Escape and the window's close button also arrive here through QDialog, so they end the preview
// just as Cancel does.
void TransferDialog::reject() {
  chosen_ = -1;
  Finish();
  QDialog::reject();
}
