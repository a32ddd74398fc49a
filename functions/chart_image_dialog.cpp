/*
 * Asks how large exported chart images should be and remembers the last accepted answer for the
 * session. While the dialog is open its spin boxes hold the choice: Options() reads them afresh at
 * each call, both for the outcome text and for the final answer. AskChartImageOptions() fills the
 * boxes from the remembered options and stores the new ones only after OK.
 */
#include "functions/chart_image_dialog.h"

#include <QPushButton>
#include <QSpinBox>

#include "ui_chart_image_dialog.h"

ChartImageDialog::ChartImageDialog(QWidget* parent, const ChartImageOptions& start, bool vector, QSize grid)
    : QDialog(parent), ui_(std::make_unique<Ui::ChartImageDialog>()), vector_(vector), grid_(grid) {
  ui_->setupUi(this);
  ui_->buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
  ui_->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
  ui_->widthEdit->setValue(start.size.width());
  ui_->heightEdit->setValue(start.size.height());
  ui_->resolutionEdit->setValue(start.dpi);
  // An SVG scales to any resolution.
  ui_->resolutionEdit->setEnabled(!vector_);
  ui_->resolutionLabel->setEnabled(!vector_);
  // Connected after the start values are set, so filling the boxes does not run ShowOutcome(); the
  // call at the end writes the first text.
  for (QSpinBox* box : {ui_->widthEdit, ui_->heightEdit, ui_->resolutionEdit})
    connect(box, &QSpinBox::valueChanged, this, &ChartImageDialog::ShowOutcome);
  connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowOutcome();
}

ChartImageDialog::~ChartImageDialog() = default;

ChartImageOptions ChartImageDialog::Options() const {
  ChartImageOptions options;
  options.size = QSize(ui_->widthEdit->value(), ui_->heightEdit->value());
  options.dpi = vector_ ? kScreenDpi : ui_->resolutionEdit->value();
  return options;
}

void ChartImageDialog::ShowOutcome() {
  const ChartImageOptions options = Options();
  // One chart's size times the grid: 360 × 280 in 3 columns and 2 rows is 1080 × 560, which at 192
  // dpi becomes 2160 × 1120 pixels.
  const QSize whole(options.size.width() * grid_.width(), options.size.height() * grid_.height());
  const QSize pixels = options.PixelsOf(whole);
  ui_->outcomeLabel->setText(vector_ ? tr("The image: %1 × %2 pixels, drawn as lines and text.")
                                           .arg(whole.width())
                                           .arg(whole.height())
                                     : tr("The image: %1 × %2 pixels at %3 dpi.")
                                           .arg(pixels.width())
                                           .arg(pixels.height())
                                           .arg(options.dpi));
}

std::optional<ChartImageOptions> AskChartImageOptions(QWidget* parent, bool vector, QSize grid) {
  // The last choice of the session is offered again.
  static ChartImageOptions last;
  ChartImageDialog dialog(parent, last, vector, grid);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ChartImageOptions chosen = dialog.Options();
  // Options() gives kScreenDpi for an SVG; stored as it is, it would turn a PNG choice of 192 back
  // to 96.
  if (vector) chosen.dpi = last.dpi;  // an SVG leaves the PNG's resolution as it was
  last = chosen;
  return chosen;
}
