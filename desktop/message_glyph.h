#pragma once
// The pictures of the message dialogs' glyphs, from the style's standard message icons.
#include <QLabel>
#include <QStyle>

inline void ShowGlyph(QLabel* glyph, QStyle::StandardPixmap picture) {
  const int size = glyph->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, glyph);
  glyph->setPixmap(glyph->style()->standardIcon(picture, nullptr, glyph).pixmap(size, size));
}
