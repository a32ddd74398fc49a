#include "app/solve_options_dialog.h"

#include "app/threshold_dialog.h"
#include "desktop/help.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_solve_options_dialog.h"

namespace {
constexpr int kHelpContext = 1007;
}

SolveOptionsDialog::SolveOptionsDialog(QWidget* parent, Problem& problem, SolveMode* status, float* threshold)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EXEC>()), Global(&problem), Status(status), NewTresh(threshold) {
  ui_->setupUi(this);
  *Status = SolveMode::NoSolve;
  ui_->soundBox->setChecked(Global->beepAtEnd != 0);
  ui_->concaveBox->setChecked(Global->concaveFunctions != 0);
  ui_->idealBox->setChecked(Global->useIdeal != 0);
  ui_->antiIdealBox->setChecked(Global->useAntiIdeal != 0);
  (Global->useIntensities ? ui_->intensitiesButton : ui_->defaultThresholdButton)->setChecked(true);
  // The engine list follows the order of EngineKind.
  ui_->engineBox->setCurrentIndex(static_cast<int>(Global->engineKind));
  connect(ui_->moreButton, &QPushButton::toggled, this, &SolveOptionsDialog::ShowMore);
  connect(ui_->okButton, &QPushButton::clicked, this, &SolveOptionsDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SolveOptionsDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SolveOptionsDialog::HLP);
}

SolveOptionsDialog::~SolveOptionsDialog() = default;

void SolveOptionsDialog::Start() {
  Global->concaveFunctions = ui_->concaveBox->isChecked();
  Global->compensation = ui_->averageFunctionBox->isChecked();
  Global->useIdeal = ui_->idealBox->isChecked();
  Global->useAntiIdeal = ui_->antiIdealBox->isChecked();
  Global->useIntensities = ui_->intensitiesButton->isChecked();
  const bool userThreshold = ui_->userThresholdButton->isChecked();
  int chosen = 0;
  if (userThreshold) Adv(chosen);
  Global->beepAtEnd = ui_->soundBox->isChecked();
  Global->engineKind = static_cast<EngineKind>(ui_->engineBox->currentIndex());
  *Status = chosen ? SolveMode::UserThreshold : userThreshold ? SolveMode::NoSolve : SolveMode::DefaultThreshold;
  accept();
}

void SolveOptionsDialog::ShowMore(bool shown) {
  ui_->moreBox->setVisible(shown);
  adjustSize();
}

void SolveOptionsDialog::Canc() {
  *Status = SolveMode::NoSolve;
  reject();
}

void SolveOptionsDialog::Adv(int& ok) {
  ok = 0;
  const int classes = Global->ranking.ClassCount();
  if (classes <= 0) {
    ShowInfo("No preference in ranking.");
    return;
  }
  const float minTresh = 1.0f / static_cast<float>(classes);
  int accepted = 0;
  float threshold = 0;
  {
    ThresholdDialog advanced(this, minTresh, &accepted, &threshold);
    advanced.exec();
  }
  if (!accepted) return;
  *NewTresh = threshold;
  *Status = SolveMode::UserThreshold;
  ok = 1;
}

void SolveOptionsDialog::HLP() { ShowHelp(this, kHelpContext); }

SolveMode RunSolveOptions(QWidget* parent, Problem& problem, SolveRunOptions& options) {
  SolveMode status = SolveMode::NoSolve;
  float threshold = 0;
  {
    SolveOptionsDialog dialog(parent, problem, &status, &threshold);
    dialog.exec();
  }
  options.userThreshold = status == SolveMode::UserThreshold;
  if (options.userThreshold) options.threshold = threshold;
  return status;
}
