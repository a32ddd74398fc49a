/*
 * Offers preference thresholds as a list of hundredths, largest first, and turns the chosen row
 * back into a number; ChooseThreshold runs the dialog modally.
 */
#include "app/threshold_dialog.h"

#include <algorithm>
#include <cmath>

#include "desktop/help.h"
#include "ui_threshold_dialog.h"

namespace {
constexpr int kHelpContext = 1003;
}

ThresholdDialog::ThresholdDialog(QWidget* parent, float minTresh)
    : QDialog(parent), ui_(std::make_unique<Ui::D_ADVANCED>()), MinTresh(minTresh) {
  ui_->setupUi(this);
  CB = ui_->thresholdBox;
  // With MinTresh 0.25 the list has 25 entries, 0.25 down to 0.01; with 0.005 the floor is 0 and
  // the single entry 0.01 remains.
  const float scaled = MinTresh * 100.0f;
  // More than a hundred classes still leave the smallest threshold to choose:
  // the list is never empty and never offers 0.
  hundredths_ = std::max(1, static_cast<int>(std::floor(scaled)));
  for (int k = hundredths_; k >= 1; --k) CB->addItem(QString::asprintf("%.2f", k * 0.01));
  CB->setCurrentIndex(0);
  connect(ui_->okButton, &QPushButton::clicked, this, &ThresholdDialog::Start);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &ThresholdDialog::Main);
  connect(ui_->helpButton, &QPushButton::clicked, this, &ThresholdDialog::HLP);
}

ThresholdDialog::~ThresholdDialog() = default;

void ThresholdDialog::Start() {
  // Row s stands for hundredths_ - s: with 25 entries, row 2 gives 0.23. An index of -1, no
  // selection, counts as row 0.
  const int s = std::max(0, CB->currentIndex());
  chosen_ = static_cast<float>((hundredths_ - s) * 0.01);
  accept();
}

void ThresholdDialog::Main() {
  chosen_.reset();
  reject();
}

void ThresholdDialog::HLP() { ShowHelp(this, kHelpContext); }

std::optional<float> ChooseThreshold(QWidget* parent, float minTresh) {
  ThresholdDialog dialog(parent, minTresh);
  // The result of exec is not needed: chosen_ is set in Start alone, so it stays empty however
  // else the dialog ends.
  dialog.exec();
  return dialog.Threshold();
}
