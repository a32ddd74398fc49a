#include "functions/sub_control_panel.h"

#include "desktop/help.h"
#include "functions/jump_dialog.h"
#include "functions/utility_chart.h"
#include "model/criterion.h"
#include "ui_sub_control_panel.h"

SubControl::SubControl(UTM* chart, int X, int Y)
    : QDialog(chart), ui_(std::make_unique<Ui::D_SUBCONTROL>()), MyP(chart), X(X), Y(Y) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  adjustSize();
  move(X, Y);
  connect(ui_->id101, &QPushButton::clicked, this, &SubControl::CalcMax);
  connect(ui_->id102, &QPushButton::clicked, this, &SubControl::CalcMin);
  connect(ui_->id105, &QPushButton::clicked, chart, &UTM::HideControl);
  connect(ui_->id106, &QPushButton::clicked, this, &SubControl::HLP);
}

SubControl::~SubControl() = default;

void SubControl::Jump(int lDir) {
  int nPix = 0;
  const int found = lDir == 1 ? MyP->FindMAXUt(MINMAXUT, nPix) : MyP->FindMINUt(MINMAXUT, nPix);
  if (found != 1 || nPix == 0) return;
  int status = 0;
  float value = 0;
  SetJump dialog(MyP, MyP->DataC->UTValue[MyP->BreakToMove], MINMAXUT, nPix, lDir, &status, &value, X, Y);
  dialog.exec();
  if (status == 1) MyP->ChangeFunction(value);
}

void SubControl::CalcMax() { Jump(1); }

void SubControl::CalcMin() { Jump(2); }

void SubControl::HLP() { ShowHelp(this, kSubControlHelp); }
