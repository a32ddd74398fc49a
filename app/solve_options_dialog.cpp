/*
 * Shows a SolveOptions value and the problem's intensity choice for editing, and writes them back
 * when OK runs Start. For a user threshold Start calls Adv, which opens ThresholdDialog and stores
 * the chosen value; the outcome settles both the mode in the options and the SolveMode handed to
 * the caller. That status begins as NoSolve, so closing the dialog without OK asks for no solve.
 */
#include "app/solve_options_dialog.h"

#include "app/threshold_dialog.h"
#include "desktop/help.h"
#include "model/problem.h"
#include "port/messages.h"
#include "ui_solve_options_dialog.h"

namespace {
constexpr int kHelpContext = 1007;
}

SolveOptionsDialog::SolveOptionsDialog(QWidget* parent, Problem& problem, SolveOptions* options, SolveMode* status)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EXEC>()), Global(&problem), options_(options), Status(status) {
  ui_->setupUi(this);
  *Status = SolveMode::NoSolve;
  ui_->soundBox->setChecked(options_->sound);
  ui_->concaveBox->setChecked(options_->concave);
  ui_->idealBox->setChecked(options_->ideal);
  ui_->antiIdealBox->setChecked(options_->antiIdeal);
  (Global->useIntensities ? ui_->intensitiesButton : ui_->defaultThresholdButton)->setChecked(true);
  // The engine list follows the order of EngineKind.
  ui_->engineBox->setCurrentIndex(static_cast<int>(options_->engine));
  connect(ui_->moreButton, &QPushButton::toggled, this, &SolveOptionsDialog::ShowMore);
  connect(ui_->okButton, &QPushButton::clicked, this, &SolveOptionsDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SolveOptionsDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SolveOptionsDialog::HLP);
}

SolveOptionsDialog::~SolveOptionsDialog() = default;

// A cancelled threshold choice still closes this dialog as accepted, with the other options
// already stored. Only the status, then NoSolve, tells the caller not to solve.
void SolveOptionsDialog::Start() {
  options_->concave = ui_->concaveBox->isChecked();
  options_->compensation = ui_->averageFunctionBox->isChecked();
  options_->ideal = ui_->idealBox->isChecked();
  options_->antiIdeal = ui_->antiIdealBox->isChecked();
  Global->useIntensities = ui_->intensitiesButton->isChecked();
  const bool userThreshold = ui_->userThresholdButton->isChecked();
  int chosen = 0;
  // Adv has to run before the status and mode are set, since both depend on chosen. The status it
  // writes itself is replaced below by the same value.
  if (userThreshold) Adv(chosen);
  options_->sound = ui_->soundBox->isChecked();
  options_->engine = static_cast<EngineKind>(ui_->engineBox->currentIndex());
  *Status = chosen ? SolveMode::UserThreshold : userThreshold ? SolveMode::NoSolve : SolveMode::DefaultThreshold;
  if (chosen)
    options_->mode = ThresholdMode::UserThreshold;
  else
    options_->mode = Global->useIntensities ? ThresholdMode::Intensities : ThresholdMode::Automatic;
  accept();
}

void SolveOptionsDialog::ShowMore(bool shown) {
  ui_->moreBox->setVisible(shown);
  // The button names what a press does next: unfold the extra options or fold them.
  ui_->moreButton->setText(shown ? tr("<< &Less") : tr("&More >>"));
  adjustSize();
}

void SolveOptionsDialog::Canc() {
  *Status = SolveMode::NoSolve;
  reject();
}

void SolveOptionsDialog::Adv(int& ok) {
  ok = 0;
  const int classes = Global->ranking.ClassCount();
  // Without classes there is no bound to divide by; ok stays 0, so Start ends with NoSolve.
  if (classes <= 0) {
    ShowInfo("No preference in ranking.");
    return;
  }
  // The largest threshold offered is one share per class: 4 classes give 0.25.
  const float minTresh = 1.0f / static_cast<float>(classes);
  int accepted = 0;
  float threshold = 0;
  {
    ThresholdDialog advanced(this, minTresh, &accepted, &threshold);
    advanced.exec();
  }
  // On a cancel the threshold already in the options stays as it was.
  if (!accepted) return;
  options_->threshold = threshold;
  *Status = SolveMode::UserThreshold;
  ok = 1;
}

void SolveOptionsDialog::HLP() { ShowHelp(this, kHelpContext); }

// The dialog writes through pointers to options and status, so both must outlive it. The result of
// exec is not needed: the status alone carries the answer.
SolveMode RunSolveOptions(QWidget* parent, Problem& problem, SolveOptions& options) {
  SolveMode status = SolveMode::NoSolve;
  {
    SolveOptionsDialog dialog(parent, problem, &options, &status);
    dialog.exec();
  }
  return status;
}
