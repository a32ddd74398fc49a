/*
 * Shows one breakpoint's edit inside its chart and passes the user's actions on to that chart. The
 * buttons and the step box are connected straight to the chart's methods, so nothing here changes
 * a utility. Values come back the other way: Refresh() reads them from the chart and its session,
 * and the setters display them.
 */
#include "functions/control_panel.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include "desktop/help.h"
#include "functions/utility_chart.h"
#include "functions/edit_session.h"
#include "model/criterion.h"
#include "ui_control_panel.h"

ControlPanel::ControlPanel(UtilityChart* chart, int X, int Y)
    : QDialog(chart), ui_(std::make_unique<Ui::D_UPDOWN>()), ActCrit(chart), X(X), Y(Y) {
  ui_->setupUi(this);
  // A panel inside the chart, not a window of its own.
  setWindowFlags(Qt::Widget);
  // A child widget does not paint its own background by default, and the chart would show through.
  setAutoFillBackground(true);
  adjustSize();
  // As a child widget the panel is placed in the chart's coordinates, not the screen's.
  move(X, Y);
  ui_->upButton->setToolTip(tr("Raise the breakpoint's utility by one pixel's worth (Up key)"));
  ui_->downButton->setToolTip(tr("Lower the breakpoint's utility by one pixel's worth (Down key)"));
  ui_->okButton->setToolTip(tr("Close this breakpoint's edit"));
  ui_->minMaxButton->setToolTip(tr("Search how far the breakpoint can move without changing Kendall's coefficient"));
  ui_->helpButton->setToolTip(tr("Help on the control panel"));
  ui_->stepEdit->setToolTip(tr("The utility one press of Up or Down moves the breakpoint; "
                                "one pixel's worth until you set another"));
  ui_->stepEdit->setAccessibleName(tr("Step"));
  ui_->utilityValue->setAccessibleName(tr("Utility"));
  ui_->kendallValue->setAccessibleName(tr("Kendall"));
  // Only a step the user enters should reach SetStep(); ShowStep() blocks this signal for values
  // set by the program.
  connect(ui_->stepEdit, &QDoubleSpinBox::valueChanged, chart,
          [chart](double step) { chart->SetStep(static_cast<float>(step)); });
  connect(ui_->upButton, &QPushButton::clicked, chart, &UtilityChart::MoveUp);
  connect(ui_->downButton, &QPushButton::clicked, chart, &UtilityChart::MoveDown);
  connect(ui_->okButton, &QPushButton::clicked, chart, &UtilityChart::HideDial);
  connect(ui_->minMaxButton, &QPushButton::clicked, chart, &UtilityChart::More);
  connect(ui_->helpButton, &QPushButton::clicked, this, &ControlPanel::HLP);
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::SetUT(float u) { ui_->utilityValue->setText(QString::asprintf("%.3f", u)); }

void ControlPanel::ShowStep(float step) {
  // Holds back valueChanged until this method returns, otherwise showing a step would set it on
  // the chart as if it had been typed. The box rounds and limits the value to its own settings,
  // and Step() returns that result.
  const QSignalBlocker blocker(ui_->stepEdit);
  ui_->stepEdit->setValue(step);
}

void ControlPanel::SetStepEditable(bool editable) { ui_->stepEdit->setReadOnly(!editable); }

float ControlPanel::Step() const { return static_cast<float>(ui_->stepEdit->value()); }

void ControlPanel::ShowKendall(float k) { ui_->kendallValue->setText(QString::asprintf("%.3f", k)); }

void ControlPanel::Refresh() {
  // BreakToMove must be a valid breakpoint index here. The Kendall value is the stored reference
  // and is not computed again, so a caller that changed the functions resets the reference first.
  SetUT(ActCrit->DataC->utilities[ActCrit->BreakToMove]);
  ShowKendall(ActCrit->Session->Bounds.ActKK);
  ShowStep(ActCrit->StepSize(1));
}

void ControlPanel::HLP() { ShowHelp(this, kControlPanelHelp); }
