#include "functions/control_panel.h"

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/criterion.h"
#include "ui_control_panel.h"

UpDownD::UpDownD(UTM* chart, int X, int Y)
    : QDialog(chart), ui_(std::make_unique<Ui::D_UPDOWN>()), ActCrit(chart), X(X), Y(Y) {
  ui_->setupUi(this);
  // A panel inside the chart, not a window of its own.
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  adjustSize();
  move(X, Y);
  connect(ui_->id101, &QPushButton::clicked, chart, &UTM::MoveUp);
  connect(ui_->id102, &QPushButton::clicked, chart, &UTM::MoveDown);
  connect(ui_->id103, &QPushButton::clicked, chart, &UTM::HideDial);
  connect(ui_->id107, &QPushButton::clicked, chart, &UTM::More);
  connect(ui_->id108, &QPushButton::clicked, this, &UpDownD::HLP);
}

UpDownD::~UpDownD() = default;

void UpDownD::SetUT(float u) { ui_->id105->setText(QString::asprintf("%.3f", u)); }

void UpDownD::ShowKendall(float k) { ui_->id106->setText(QString::asprintf("%.3f", k)); }

void UpDownD::Refresh() {
  SetUT(ActCrit->DataC->UTValue[ActCrit->BreakToMove]);
  ShowKendall(ActCrit->MyPar->Bounds.ActKK);
}

void UpDownD::HLP() { ShowHelp(this, kControlPanelHelp); }
