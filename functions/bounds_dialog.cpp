/*
 * Fills two lists with the bounds a user may pick, in hundredths: the upper one rises from the
 * greatest utility to 1.00, the lower one falls from the smallest utility to 0.00. A position in a
 * list is the distance from its first entry, so the constructor and Set both rely on firstMax_ and
 * firstMin_ to turn values into positions and back. The caller's BoundsValues is held by pointer
 * and must outlive the dialog.
 */
#include "functions/bounds_dialog.h"

#include "desktop/help.h"
#include "solver/function_edit.h"
#include "ui_bounds_dialog.h"

namespace {
constexpr int kAllHundredths = 100;

float OfHundredths(int j) { return static_cast<float>(j * 0.01); }
QString Entry(int j) { return QString::asprintf("%.2f", j * 0.01); }
}  // namespace

BoundsDialog::BoundsDialog(QWidget* parent, BoundsValues* data)
    : QDialog(parent),
      ui_(std::make_unique<Ui::D_TRESH>()),
      Ptr(data),
      firstMax_(FloorHundredths(data->Max)),
      firstMin_(FloorHundredths(data->Min)) {
  ui_->setupUi(this);
  MaxCB = ui_->mostCombo;
  MinCB = ui_->leastCombo;
  for (int j = firstMax_; j <= kAllHundredths; ++j) MaxCB->addItem(Entry(j));
  for (int j = firstMin_; j >= 0; --j) MinCB->addItem(Entry(j));
  // A bound the utilities have moved past is not among the entries: no selection.
  const int maxAt = NearestHundredths(data->ActMax) - firstMax_;
  // This list runs downwards, hence the reversed subtraction: with firstMin_ 20, a bound of 15
  // hundredths is at position 5, and Set gets 20 - 5 = 15 back.
  const int minAt = firstMin_ - NearestHundredths(data->ActMin);
  MaxCB->setCurrentIndex(maxAt >= 0 && maxAt < MaxCB->count() ? maxAt : -1);
  MinCB->setCurrentIndex(minAt >= 0 && minAt < MinCB->count() ? minAt : -1);
  connect(ui_->setButton, &QPushButton::clicked, this, &BoundsDialog::Set);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &BoundsDialog::Canc);
  connect(ui_->helpButton, &QPushButton::clicked, this, &BoundsDialog::HLP);
}

BoundsDialog::~BoundsDialog() = default;

void BoundsDialog::Set() {
  const int maxAt = MaxCB->currentIndex();
  const int minAt = MinCB->currentIndex();
  // Without a selection a list answers one hundredth outside its entries, which the frame does not take.
  Ptr->ActMax = OfHundredths(maxAt >= 0 ? firstMax_ + maxAt : firstMax_ - 1);
  Ptr->ActMin = OfHundredths(minAt >= 0 ? firstMin_ - minAt : firstMin_ + 1);
  Ptr->STAT = 1.0f;
  accept();
}

void BoundsDialog::Canc() {
  Ptr->STAT = 0;
  reject();
}

void BoundsDialog::HLP() { ShowHelp(this, kBoundsHelp); }
