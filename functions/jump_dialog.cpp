/*
 * Lets the user pick one utility from a list computed in advance and hands it back through the
 * caller's pointers. The bar's position is an index into that list, counted from its end, and both
 * the number on display and the result go through the same lookup. The caller runs exec and then
 * reads the status.
 */
#include "functions/jump_dialog.h"

#include <QScrollBar>
#include <algorithm>

#include "solver/function_edit.h"
#include "ui_jump_dialog.h"

JumpDialog::JumpDialog(QWidget* parent, float fOld, float fNew, int nPix, int lDir, int* nStatus, float* fOut, int X,
                 int Y)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_SETJUMP>()),
      afTab(JumpValues(fOld, fNew, nPix, lDir)),
      nStatus(nStatus),
      fOut(fOut),
      lDir(lDir),
      nComplete(static_cast<int>(afTab.size()) - 1) {
  ui_->setupUi(this);
  setWindowTitle(lDir == 1 ? QStringLiteral("Increase ") : QStringLiteral("Decrease "));
  SB = ui_->valueScroll;
  SB->setRange(0, std::max(nComplete, 0));
  SB->setPageStep(1);
  // An increase opens at the top of the bar, on the last value of afTab, a decrease at the bottom,
  // on the first.
  SB->setValue(lDir == 1 ? 0 : std::max(nComplete, 0));
  if (parent) move(parent->mapToGlobal(QPoint(X, Y)));
  ShowValue(SB->value());
  connect(SB, &QScrollBar::valueChanged, this, &JumpDialog::ShowValue);
  connect(ui_->changeButton, &QPushButton::clicked, this, &JumpDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &JumpDialog::Canc);
}

JumpDialog::~JumpDialog() = default;

int JumpDialog::exec() {
  // Without values to offer the dialog closes at once, the status as the caller set it.
  if (afTab.empty()) return QDialog::Rejected;
  return QDialog::exec();
}

float JumpDialog::ValueAt(int p) const {
  // With five values nComplete is 4: position 0 gives afTab[4] and position 4 gives afTab[0].
  const int k = nComplete - p;
  return k >= 0 && k <= nComplete ? afTab[static_cast<size_t>(k)] : 0.0f;
}

void JumpDialog::ShowValue(int p) {
  if (!afTab.empty()) ui_->valueShown->setText(QString::asprintf("%.3f", ValueAt(p)));
}

void JumpDialog::Change() {
  *nStatus = 1;
  *fOut = ValueAt(SB->value());
  accept();
}

void JumpDialog::Canc() {
  *nStatus = 0;
  reject();
}
