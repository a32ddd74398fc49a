#include "app/solve_options_dialog.h"

#include "app/threshold_dialog.h"
#include "desktop/help.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_solve_options_dialog.h"

namespace {
constexpr int kHelpContext = 1007;
}

ExecD::ExecD(QWidget* parent, MAIN& problem, SolveMode* status, float* threshold)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EXEC>()), Global(&problem), Status(status), NewTresh(threshold) {
  ui_->setupUi(this);
  *Status = SolveMode::NoSolve;
  ui_->id110->setChecked(Global->BeepAfterAll != 0);
  ui_->id108->setChecked(Global->Concave != 0);
  ui_->id101->setChecked(Global->IDE != 0);
  ui_->id102->setChecked(Global->ANTI != 0);
  (Global->USESCALE ? ui_->id117 : ui_->id115)->setChecked(true);
  // The engine list follows the order of EngineKind.
  ui_->engineBox->setCurrentIndex(static_cast<int>(Global->LpEngine));
  connect(ui_->moreButton, &QPushButton::toggled, this, &ExecD::ShowMore);
  connect(ui_->id106, &QPushButton::clicked, this, &ExecD::Start);
  connect(ui_->id107, &QPushButton::clicked, this, &ExecD::Canc);
  connect(ui_->id114, &QPushButton::clicked, this, &ExecD::HLP);
}

ExecD::~ExecD() = default;

void ExecD::Start() {
  Global->Concave = ui_->id108->isChecked();
  Global->lCOMPENS = ui_->id133->isChecked();
  Global->IDE = ui_->id101->isChecked();
  Global->ANTI = ui_->id102->isChecked();
  Global->USESCALE = ui_->id117->isChecked();
  const bool userThreshold = ui_->id116->isChecked();
  int chosen = 0;
  if (userThreshold) Adv(chosen);
  Global->BeepAfterAll = ui_->id110->isChecked();
  Global->LpEngine = static_cast<EngineKind>(ui_->engineBox->currentIndex());
  *Status = chosen ? SolveMode::UserThreshold : userThreshold ? SolveMode::NoSolve : SolveMode::DefaultThreshold;
  accept();
}

void ExecD::ShowMore(bool shown) {
  ui_->moreBox->setVisible(shown);
  adjustSize();
}

void ExecD::Canc() {
  *Status = SolveMode::NoSolve;
  reject();
}

void ExecD::Adv(int& ok) {
  ok = 0;
  const int classes = Global->KOROrd.NumberOfDiffClasses();
  if (classes <= 0) {
    Info("No preference in ranking.");
    return;
  }
  const float minTresh = 1.0f / static_cast<float>(classes);
  int accepted = 0;
  float threshold = 0;
  {
    Advanced advanced(this, minTresh, &accepted, &threshold);
    advanced.exec();
  }
  if (!accepted) return;
  *NewTresh = threshold;
  *Status = SolveMode::UserThreshold;
  ok = 1;
}

void ExecD::HLP() { ShowHelp(this, kHelpContext); }

SolveMode RunSolveOptions(QWidget* parent, MAIN& problem, SolveRunOptions& options) {
  SolveMode status = SolveMode::NoSolve;
  float threshold = 0;
  {
    ExecD dialog(parent, problem, &status, &threshold);
    dialog.exec();
  }
  options.userThreshold = status == SolveMode::UserThreshold;
  if (options.userThreshold) options.threshold = threshold;
  return status;
}
