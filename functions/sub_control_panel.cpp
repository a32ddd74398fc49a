/*
 * Offers two searches for how far the edited breakpoint can go and, when one finds a range, lets
 * the user choose a value in it. The chart does the searching and the changing; the panel carries
 * the range found to the value dialog and the dialog's answer back to the chart.
 */
#include "functions/sub_control_panel.h"

#include "desktop/help.h"
#include "functions/jump_dialog.h"
#include "functions/utility_chart.h"
#include "model/criterion.h"
#include "ui_sub_control_panel.h"

SubControlPanel::SubControlPanel(UtilityChart* chart, int X, int Y)
    : QDialog(chart), ui_(std::make_unique<Ui::D_SUBCONTROL>()), MyP(chart), X(X), Y(Y) {
  ui_->setupUi(this);
  // Without the dialog's window flag the panel is an ordinary child, placed in the chart's own
  // coordinates.
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  adjustSize();
  move(X, Y);
  ui_->calcMaxButton->setToolTip(tr("The highest utility that keeps Kendall's coefficient and the bounds"));
  ui_->calcMinButton->setToolTip(tr("The lowest utility that keeps Kendall's coefficient and the bounds"));
  ui_->mainButton->setToolTip(tr("Back to the control panel"));
  ui_->helpButton->setToolTip(tr("Help on the sub-control panel"));
  connect(ui_->calcMaxButton, &QPushButton::clicked, this, &SubControlPanel::CalcMax);
  connect(ui_->calcMinButton, &QPushButton::clicked, this, &SubControlPanel::CalcMin);
  connect(ui_->mainButton, &QPushButton::clicked, chart, &UtilityChart::HideControl);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SubControlPanel::HLP);
}

SubControlPanel::~SubControlPanel() = default;

void SubControlPanel::Jump(int lDir) {
  int nPix = 0;
  const int found = lDir == 1 ? MyP->FindMAXUt(MINMAXUT, nPix) : MyP->FindMINUt(MINMAXUT, nPix);
  // On the last breakpoint the chart runs a transfer of its own and returns 0, so no value dialog
  // follows.
  if (found != 1 || nPix == 0) return;
  int status = 0;
  float value = 0;
  JumpDialog dialog(MyP, MyP->DataC->utilities[MyP->BreakToMove], MINMAXUT, nPix, lDir, &status, &value, X, Y);
  dialog.exec();
  if (status == 1) MyP->ChangeFunction(value);
}

void SubControlPanel::CalcMax() { Jump(1); }

void SubControlPanel::CalcMin() { Jump(2); }

void SubControlPanel::HLP() { ShowHelp(this, kSubControlHelp); }
