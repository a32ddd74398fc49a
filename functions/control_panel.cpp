#include "functions/control_panel.h"

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "model/criterion.h"
#include "ui_control_panel.h"

ControlPanel::ControlPanel(UtilityChart* chart, int X, int Y)
    : QDialog(chart), ui_(std::make_unique<Ui::D_UPDOWN>()), ActCrit(chart), X(X), Y(Y) {
  ui_->setupUi(this);
  // A panel inside the chart, not a window of its own.
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  adjustSize();
  move(X, Y);
  ui_->id101->setToolTip(tr("Raise the breakpoint's utility by one pixel's worth (Up key)"));
  ui_->id102->setToolTip(tr("Lower the breakpoint's utility by one pixel's worth (Down key)"));
  ui_->id103->setToolTip(tr("Close this breakpoint's edit"));
  ui_->id107->setToolTip(tr("Search how far the breakpoint can move without changing Kendall's coefficient"));
  ui_->id108->setToolTip(tr("Help on the control panel"));
  connect(ui_->id101, &QPushButton::clicked, chart, &UtilityChart::MoveUp);
  connect(ui_->id102, &QPushButton::clicked, chart, &UtilityChart::MoveDown);
  connect(ui_->id103, &QPushButton::clicked, chart, &UtilityChart::HideDial);
  connect(ui_->id107, &QPushButton::clicked, chart, &UtilityChart::More);
  connect(ui_->id108, &QPushButton::clicked, this, &ControlPanel::HLP);
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::SetUT(float u) { ui_->id105->setText(QString::asprintf("%.3f", u)); }

void ControlPanel::ShowKendall(float k) { ui_->id106->setText(QString::asprintf("%.3f", k)); }

void ControlPanel::Refresh() {
  SetUT(ActCrit->DataC->utilities[ActCrit->BreakToMove]);
  ShowKendall(ActCrit->MyPar->Bounds.ActKK);
}

void ControlPanel::HLP() { ShowHelp(this, kControlPanelHelp); }
