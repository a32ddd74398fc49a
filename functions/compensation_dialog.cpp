/*
 * Lets the user pick the criterion that compensates a fixed transfer and preview the effect on its
 * chart. Rows of the list match candidates_ index for index, which is how ShowCandidate and Change
 * find the criterion. The dialog makes no transfer itself: it shows previews through the session,
 * Finish removes them on either way out, and the caller reads Chosen.
 */
#include "functions/compensation_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "desktop/help.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "solver/function_edit.h"
#include "ui_compensation_dialog.h"

CompensationDialog::CompensationDialog(QWidget* parent, FunctionEditSession& session,
                                       const std::vector<int>& candidates, int direction)
    : QDialog(parent),
      ui_(std::make_unique<Ui::CompensationDialogForm>()),
      session_(session),
      candidates_(candidates),
      direction_(direction) {
  setObjectName(QStringLiteral("compensationDialog"));
  ui_->setupUi(this);
  for (int a : candidates_) {
    const std::string& name = session_.CriterionOf(a).name;
    ui_->candidateList->addItem(name.empty() ? QString::asprintf("Crit %d", a) : QString::fromStdString(name));
  }
  if (ui_->candidateList->count() > 0) ui_->candidateList->setCurrentRow(0);
  connect(ui_->showButton, &QPushButton::clicked, this, &CompensationDialog::ShowCandidate);
  connect(ui_->changeButton, &QPushButton::clicked, this, &CompensationDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CompensationDialog::reject);
  connect(ui_->helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, kCompensationHelp); });
}

CompensationDialog::~CompensationDialog() = default;

void CompensationDialog::ShowCandidate() {
  const int row = ui_->candidateList->currentRow();
  if (row < 0) return;
  // The candidate shown before is cleared away first. On the first call shown_ is -1, which
  // StopPreview ignores.
  session_.RestoreLayout();
  session_.StopPreview(shown_);
  shown_ = candidates_[static_cast<size_t>(row)];
  session_.ShowBeside(shown_, this);
  // The candidate's maximum moves the other way.
  session_.PreviewChangedMaximum(shown_, direction_ == kUp ? -kFixedTransfer : kFixedTransfer);
}

void CompensationDialog::Finish() {
  session_.StopPreview(shown_);
  session_.RestoreLayout();
}

// With no row selected the dialog still closes as accepted, and Chosen stays -1.
void CompensationDialog::Change() {
  const int row = ui_->candidateList->currentRow();
  if (row >= 0) chosen_ = candidates_[static_cast<size_t>(row)];
  Finish();
  accept();
}

// Escape and the window's close button arrive here too, so they also clear the preview.
void CompensationDialog::reject() {
  chosen_ = -1;
  Finish();
  QDialog::reject();
}
