/*
 * Offers the acceptability bounds as two lists of whole hundredths and turns the rows picked back
 * into utilities. The constructor fills one list from the greatest utility up to 1.00 and the
 * other from the smallest down to 0.00. Set undoes the same arithmetic, so the order of the rows
 * and firstMost_ and firstLeast_ must change together.
 */
#include "functions/bounds_dialog.h"

#include <QComboBox>
#include <QPushButton>

#include "desktop/help.h"
#include "solver/function_edit.h"
#include "ui_bounds_dialog.h"

namespace {
constexpr int kAllHundredths = 100;

float OfHundredths(int j) { return static_cast<float>(j * 0.01); }
QString Entry(int j) { return QString::asprintf("%.2f", j * 0.01); }
}  // namespace

BoundsDialog::BoundsDialog(QWidget* parent, float greatest, float smallest, BoundsChoice current)
    : QDialog(parent),
      ui_(std::make_unique<Ui::BoundsDialogForm>()),
      firstMost_(FloorHundredths(greatest)),
      firstLeast_(FloorHundredths(smallest)) {
  setObjectName(QStringLiteral("boundsDialog"));
  ui_->setupUi(this);
  for (int j = firstMost_; j <= kAllHundredths; ++j) ui_->mostCombo->addItem(Entry(j));
  for (int j = firstLeast_; j >= 0; --j) ui_->leastCombo->addItem(Entry(j));
  // A bound the utilities have moved past is not among the entries: no selection.
  const int mostAt = NearestHundredths(current.most) - firstMost_;
  // This list runs downwards, hence the reversed subtraction: with firstLeast_ at 30, a bound of
  // 25 hundredths stands in row 5.
  const int leastAt = firstLeast_ - NearestHundredths(current.least);
  ui_->mostCombo->setCurrentIndex(mostAt >= 0 && mostAt < ui_->mostCombo->count() ? mostAt : -1);
  ui_->leastCombo->setCurrentIndex(leastAt >= 0 && leastAt < ui_->leastCombo->count() ? leastAt : -1);
  connect(ui_->setButton, &QPushButton::clicked, this, &BoundsDialog::Set);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, kBoundsHelp); });
}

BoundsDialog::~BoundsDialog() = default;

void BoundsDialog::Set() {
  const int mostAt = ui_->mostCombo->currentIndex();
  const int leastAt = ui_->leastCombo->currentIndex();
  BoundsChoice choice;
  // Row 3 of a list that starts at 70 gives 0.73.
  choice.most = OfHundredths(mostAt >= 0 ? firstMost_ + mostAt : firstMost_ - 1);
  choice.least = OfHundredths(leastAt >= 0 ? firstLeast_ - leastAt : firstLeast_ + 1);
  chosen_ = choice;
  accept();
}
