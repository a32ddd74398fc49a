/*
 * Collects the options for one solve and hands them back as an optional choice. RunSolveOptions
 * opens the dialog on the given options; Start reads the controls into a new choice, asking for a
 * threshold through Adv when the user wants to set one, while Canc leaves no choice behind.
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

SolveOptionsDialog::SolveOptionsDialog(QWidget* parent, const Problem& problem, const SolveOptions& options)
    : QDialog(parent), ui_(std::make_unique<Ui::D_EXEC>()), Global(problem), shown_(options) {
  ui_->setupUi(this);
  ui_->soundBox->setChecked(options.sound);
  ui_->concaveBox->setChecked(options.concave);
  ui_->idealBox->setChecked(options.ideal);
  ui_->antiIdealBox->setChecked(options.antiIdeal);
  // The user-defined threshold is chosen anew every time.
  (options.mode == ThresholdMode::Intensities ? ui_->intensitiesButton : ui_->defaultThresholdButton)->setChecked(true);
  // The engine list follows the order of EngineKind.
  ui_->engineBox->setCurrentIndex(static_cast<int>(options.engine));
  connect(ui_->moreButton, &QPushButton::toggled, this, &SolveOptionsDialog::ShowMore);
  connect(ui_->okButton, &QPushButton::clicked, this, &SolveOptionsDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SolveOptionsDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &SolveOptionsDialog::HLP);
}

SolveOptionsDialog::~SolveOptionsDialog() = default;

void SolveOptionsDialog::Start() {
  SolveChoice choice;
  SolveOptions& options = choice.options;
  // Starting from the options the dialog opened with keeps what no control overwrites, such as the
  // threshold when the user sets none.
  options = shown_;
  options.concave = ui_->concaveBox->isChecked();
  options.compensation = ui_->averageFunctionBox->isChecked();
  options.ideal = ui_->idealBox->isChecked();
  options.antiIdeal = ui_->antiIdealBox->isChecked();
  const bool intensities = ui_->intensitiesButton->isChecked();
  const bool userThreshold = ui_->userThresholdButton->isChecked();
  const std::optional<float> threshold = userThreshold ? Adv() : std::nullopt;
  options.sound = ui_->soundBox->isChecked();
  options.engine = static_cast<EngineKind>(ui_->engineBox->currentIndex());
  if (threshold) {
    options.mode = ThresholdMode::UserThreshold;
    options.threshold = *threshold;
    choice.mode = SolveMode::UserThreshold;
  } else {
    // A user who asked for a threshold but got none ends with NoSolve, although the dialog still
    // closes as accepted. The other two buttons both give DefaultThreshold, and only options.mode
    // tells them apart.
    options.mode = intensities ? ThresholdMode::Intensities : ThresholdMode::Automatic;
    choice.mode = userThreshold ? SolveMode::NoSolve : SolveMode::DefaultThreshold;
  }
  choice_ = choice;
  accept();
}

void SolveOptionsDialog::ShowMore(bool shown) {
  ui_->moreBox->setVisible(shown);
  // The button names what a press does next: unfold the extra options or fold them.
  ui_->moreButton->setText(shown ? tr("<< &Less") : tr("&More >>"));
  adjustSize();
}

void SolveOptionsDialog::Canc() {
  choice_.reset();
  reject();
}

std::optional<float> SolveOptionsDialog::Adv() {
  // The count is the divisor below, so a ranking without classes must end here; Start turns the
  // missing threshold into NoSolve.
  const int classes = const_cast<Problem&>(Global).ranking.ClassCount();
  if (classes <= 0) {
    ShowInfo("No preference in ranking.");
    return std::nullopt;
  }
  // With four classes, for example, the threshold dialog is given 0.25.
  return ChooseThreshold(this, 1.0f / static_cast<float>(classes));
}

void SolveOptionsDialog::HLP() { ShowHelp(this, kHelpContext); }

std::optional<SolveChoice> RunSolveOptions(QWidget* parent, const Problem& problem, const SolveOptions& options) {
  SolveOptionsDialog dialog(parent, problem, options);
  dialog.exec();
  // The value of exec is not needed, since an empty choice already stands for a cancel.
  return dialog.Choice();
}
