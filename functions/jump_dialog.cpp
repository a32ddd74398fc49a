#include "functions/jump_dialog.h"

#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "functions/dialog_place.h"
#include "solver/function_edit.h"
#include "ui_jump_dialog.h"

namespace {
// The title bar's buttons and frame beside its caption, which the dialog leaves room for.
constexpr int kTitleBarRoom = 120;
}  // namespace

JumpDialog::JumpDialog(QWidget* parent, float current, float end, int pixels, int direction)
    : QDialog(parent),
      ui_(std::make_unique<Ui::JumpDialogForm>()),
      values_(JumpValues(current, end, pixels, direction)),
      last_(static_cast<int>(values_.size()) - 1) {
  setObjectName(QStringLiteral("jumpDialog"));
  ui_->setupUi(this);
  setWindowTitle(direction == 1 ? QStringLiteral("Increase ") : QStringLiteral("Decrease "));
  slider_ = ui_->valueSlider;
  // Position 0 at the top, as on a scroll bar: the top is the larger value.
  slider_->setInvertedAppearance(true);
  slider_->setInvertedControls(true);
  slider_->setRange(0, std::max(last_, 0));
  slider_->setPageStep(std::max(1, last_ / 10));
  slider_->setValue(direction == 1 ? 0 : std::max(last_, 0));
  if (!values_.empty()) {
    ui_->topValue->setText(QString::asprintf("%.3f", values_.back()));
    ui_->bottomValue->setText(QString::asprintf("%.3f", values_.front()));
  }
  ShowValue(slider_->value());
  connect(slider_, &QSlider::valueChanged, this, &JumpDialog::ShowValue);
  connect(ui_->changeButton, &QPushButton::clicked, this, &JumpDialog::Change);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Wide enough for the whole caption in the title bar.
  setMinimumWidth(std::max(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarRoom));
  adjustSize();
}

JumpDialog::~JumpDialog() = default;

int JumpDialog::exec() {
  // Without values to offer the dialog closes at once.
  if (values_.empty()) return QDialog::Rejected;
  return QDialog::exec();
}

float JumpDialog::ValueAt(int p) const {
  const int k = last_ - p;
  return k >= 0 && k <= last_ ? values_[static_cast<size_t>(k)] : 0.0f;
}

void JumpDialog::ShowValue(int p) {
  if (!values_.empty()) ui_->valueShown->setText(QString::asprintf("%.3f", ValueAt(p)));
}

void JumpDialog::Change() {
  chosen_ = ValueAt(slider_->value());
  accept();
}

std::optional<float> AskJumpValue(QWidget* parent, float current, float end, int pixels, int direction) {
  JumpDialog dialog(parent, current, end, pixels, direction);
  if (parent) PlaceBesideWidget(&dialog, parent);
  dialog.exec();
  return dialog.Chosen();
}
