#include "desktop/text_fit.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <algorithm>

namespace {

// Lines longer than this many average characters wrap.
constexpr int kWrapColumns = 60;
// Room the title bar takes beside the caption: its icon and its buttons.
constexpr int kTitleBarExtra = 110;

}  // namespace

void SizeToText(QDialog* dialog, QLabel* text) {
  const QFontMetrics metrics(text->font());
  int longest = 0;
  for (const QString& line : text->text().split(u'\n')) longest = std::max(longest, metrics.horizontalAdvance(line));
  const int width = std::clamp(longest + 2 * metrics.averageCharWidth(), text->minimumWidth(),
                               kWrapColumns * metrics.averageCharWidth());
  text->setMinimumWidth(width);
  text->setMinimumHeight(std::max(text->minimumHeight(), text->heightForWidth(width)));
  if (dialog->layout()) dialog->layout()->activate();
  const QFontMetrics titleMetrics(dialog->font());
  const int captionWidth = titleMetrics.horizontalAdvance(dialog->windowTitle()) + kTitleBarExtra;
  dialog->resize(std::max(dialog->minimumSizeHint().width(), captionWidth), dialog->minimumSizeHint().height());
}
