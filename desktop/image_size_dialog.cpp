/*
 * Lets the user size one picture and shows what the whole image will measure. The size edits hold
 * pixels or millimetres, and shownUnit_ records which, so Options can turn their values into
 * pixels at 96 dpi whatever is on display. A change of unit goes through ShowUnit, which converts
 * the edits; a change of size or resolution goes straight to ShowOutcome, which rewrites the
 * summary line. AskImageOptions runs the dialog and returns the choice.
 */
#include "desktop/image_size_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "ui_image_size_dialog.h"

namespace {
constexpr double kMillimetresPerInch = 25.4;
// The limits of one picture's side, in pixels at 96 dpi; in millimetres they are converted.
constexpr int kSmallestPixels = 100;
constexpr int kLargestPixels = 4000;
}  // namespace

// Rounds to the nearest pixel: 100 mm is 377.95, so 378 pixels.
int PixelsOfMillimetres(double millimetres) {
  return static_cast<int>(std::lround(millimetres * kScreenDpi / kMillimetresPerInch));
}

double MillimetresOfPixels(int pixels) { return pixels * kMillimetresPerInch / kScreenDpi; }

ImageSizeDialog::ImageSizeDialog(QWidget* parent, const ImageOptions& start, bool vector, QSize grid,
                                 const QString& what, int band)
    : QDialog(parent), ui_(std::make_unique<Ui::ImageSizeDialogForm>()), vector_(vector), grid_(grid), band_(band) {
  setObjectName(QStringLiteral("imageSizeDialog"));
  ui_->setupUi(this);
  ui_->buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  ui_->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  ui_->widthLabel->setText(tr("&Width of %1:").arg(what));
  ui_->heightLabel->setText(tr("&Height of %1:").arg(what));
  ui_->resolutionEdit->setValue(start.dpi);
  // An SVG scales to any resolution.
  ui_->resolutionEdit->setEnabled(!vector_);
  ui_->resolutionLabel->setEnabled(!vector_);
  // Set before the signal is connected, so ShowUnit does not run while the edits are still
  // unfilled.
  ui_->unitCombo->setCurrentIndex(start.unit == ImageUnit::kMillimetres ? 1 : 0);
  // The edits are filled in pixels first, even when the combo box already says millimetres;
  // ShowUnit then converts them from this unit to the chosen one.
  shownUnit_ = ImageUnit::kPixels;
  // The range precedes the value, because a spin box clamps a value to its current range. A
  // starting size outside these limits is clamped as well.
  ui_->widthEdit->setRange(kSmallestPixels, kLargestPixels);
  ui_->heightEdit->setRange(kSmallestPixels, kLargestPixels);
  ui_->widthEdit->setValue(start.size.width());
  ui_->heightEdit->setValue(start.size.height());
  ShowUnit();
  connect(ui_->unitCombo, &QComboBox::currentIndexChanged, this, &ImageSizeDialog::ShowUnit);
  for (QDoubleSpinBox* box : {ui_->widthEdit, ui_->heightEdit})
    connect(box, &QDoubleSpinBox::valueChanged, this, &ImageSizeDialog::ShowOutcome);
  connect(ui_->resolutionEdit, &QSpinBox::valueChanged, this, &ImageSizeDialog::ShowOutcome);
  connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowOutcome();
}

// Defined here, where the form class is complete, as the unique_ptr needs to delete it.
ImageSizeDialog::~ImageSizeDialog() = default;

// The size edits in the unit chosen, holding the same size.
void ImageSizeDialog::ShowUnit() {
  const ImageUnit unit = ui_->unitCombo->currentIndex() == 1 ? ImageUnit::kMillimetres : ImageUnit::kPixels;
  // Read before shownUnit_ changes, while the edits' values still match their old unit.
  const QSize pixels = Options().size;
  // The edits change one after the other; with their signals blocked, the summary is not computed
  // from a half-converted size but once at the end.
  const QSignalBlocker blockWidth(ui_->widthEdit);
  const QSignalBlocker blockHeight(ui_->heightEdit);
  shownUnit_ = unit;
  for (QDoubleSpinBox* box : {ui_->widthEdit, ui_->heightEdit}) {
    if (unit == ImageUnit::kMillimetres) {
      // Decimals come before range and value, since the spin box rounds both to them.
      box->setDecimals(1);
      box->setSuffix(tr(" mm"));
      box->setRange(MillimetresOfPixels(kSmallestPixels), MillimetresOfPixels(kLargestPixels));
      box->setSingleStep(1.0);
    } else {
      box->setDecimals(0);
      box->setSuffix(tr(" px"));
      box->setRange(kSmallestPixels, kLargestPixels);
      box->setSingleStep(10.0);
    }
  }
  // One decimal is enough to keep the pixel count: the rounding is at most 0.05 mm, about 0.2
  // pixel, and converting back rounds to the same pixel.
  ui_->widthEdit->setValue(unit == ImageUnit::kMillimetres ? MillimetresOfPixels(pixels.width()) : pixels.width());
  ui_->heightEdit->setValue(unit == ImageUnit::kMillimetres ? MillimetresOfPixels(pixels.height()) : pixels.height());
  ShowOutcome();
}

ImageOptions ImageSizeDialog::Options() const {
  ImageOptions options;
  const auto pixels = [this](double value) {
    return shownUnit_ == ImageUnit::kMillimetres ? PixelsOfMillimetres(value) : static_cast<int>(std::lround(value));
  };
  options.size = QSize(pixels(ui_->widthEdit->value()), pixels(ui_->heightEdit->value()));
  options.dpi = vector_ ? kScreenDpi : ui_->resolutionEdit->value();
  options.unit = shownUnit_;
  return options;
}

void ImageSizeDialog::ShowOutcome() {
  const ImageOptions options = Options();
  // The band is added once, not per row: a grid of 2 by 2 with pictures of 360 by 280 and a band
  // of 30 gives 720 by 590, which at 192 dpi is 1440 by 1180 pixels.
  const QSize whole(options.size.width() * grid_.width(), options.size.height() * grid_.height() + band_);
  const QSize pixels = options.PixelsOf(whole);
  const QString millimetres = tr("%1 × %2 mm")
                                  .arg(MillimetresOfPixels(whole.width()), 0, 'f', 0)
                                  .arg(MillimetresOfPixels(whole.height()), 0, 'f', 0);
  ui_->outcomeLabel->setText(vector_ ? tr("The image: %1 × %2 pixels (%3), drawn as lines and text.")
                                           .arg(whole.width())
                                           .arg(whole.height())
                                           .arg(millimetres)
                                     : tr("The image: %1 × %2 pixels at %3 dpi (%4).")
                                           .arg(pixels.width())
                                           .arg(pixels.height())
                                           .arg(options.dpi)
                                           .arg(millimetres));
}

std::optional<ImageOptions> AskImageOptions(QWidget* parent, const ImageOptions& start, bool vector, QSize grid,
                                            const QString& what, int band) {
  ImageSizeDialog dialog(parent, start, vector, grid, what, band);
  // Cancelling discards the edits, and the caller gets no options.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ImageOptions chosen = dialog.Options();
  if (vector) chosen.dpi = start.dpi;  // an SVG leaves the PNG's resolution as it was
  return chosen;
}
