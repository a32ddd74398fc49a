#include "ranking/class_lines.h"

#include <QListWidgetItem>

namespace {

// The shade of every second class: the list's base tinted towards the
// selection colour, plain enough to read on, clear enough to see, in light and
// dark palettes alike.
QBrush ClassBand(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  const QColor tint = palette.color(QPalette::Highlight);
  constexpr float kTint = 0.15f;
  return QColor::fromRgbF(base.redF() + (tint.redF() - base.redF()) * kTint,
                          base.greenF() + (tint.greenF() - base.greenF()) * kTint,
                          base.blueF() + (tint.blueF() - base.blueF()) * kTint);
}

}  // namespace

std::vector<int> ClassNumbers(const int* flags, int count) {
  std::vector<int> classes;
  for (int k = 0; k < count; ++k) classes.push_back(k == 0 ? 1 : classes.back() + (flags[k] != flags[k - 1] ? 1 : 0));
  return classes;
}

void ShowClassLine(QListWidgetItem* item, int klass, bool tied, const QString& name, const QPalette& palette) {
  item->setText(QStringLiteral("%1. %2%3").arg(klass).arg(tied ? QStringLiteral("= ") : QString(), name));
  item->setBackground(klass % 2 == 0 ? ClassBand(palette) : palette.base());
  item->setToolTip(tied ? QStringLiteral("Class %1: indifferent to the other alternatives marked %1.").arg(klass)
                        : QStringLiteral("Class %1").arg(klass));
}
