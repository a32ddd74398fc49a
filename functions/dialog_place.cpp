/*
 * Places a dialog by trying the preferred side, then the opposite one, and finally clamping it to
 * the screen's available area. Both functions work in global coordinates and size the dialog
 * first, because the choice of side depends on its width and height.
 */
#include "functions/dialog_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void PlaceBesideWidget(QWidget* dialog, const QWidget* beside) {
  if (!dialog || !beside) return;
  dialog->adjustSize();
  const QRect target(beside->mapToGlobal(QPoint(0, 0)), beside->size());
  const QScreen* screen = beside->screen() ? beside->screen() : QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : target;
  // The dialog's frame is not known before it is shown: allow for a title bar.
  const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size() + QSize(0, 30));
  constexpr int kGap = 4;
  // With a room of 0 to 1919 and a frame 300 wide, a widget spanning 1500 to 1899 has no space on
  // its right (1903 + 300), so x becomes 1196. One spanning 0 to 1919 has none on either side, and
  // x becomes 1615.
  int x = target.right() + kGap;
  if (x + frame.width() > room.right()) x = target.left() - kGap - frame.width();
  if (x < room.left()) x = target.right() - frame.width() - kGap;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires; a dialog larger than the room starts at its left or top edge.
  x = std::clamp(x, room.left(), std::max(room.left(), room.right() - frame.width()));
  const int y = std::clamp(target.top(), room.top(), std::max(room.top(), room.bottom() - frame.height()));
  dialog->move(x, y);
}

void PlaceNearPoint(QWidget* dialog, const QWidget* widget, QPoint at) {
  if (!dialog || !widget) return;
  dialog->adjustSize();
  const QPoint point = widget->mapToGlobal(at);
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  // Without a screen the room is the point itself, and the clamps put the dialog's corner there.
  const QRect room = screen ? screen->availableGeometry() : QRect(point, QSize(1, 1));
  const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size() + QSize(0, 30));
  constexpr int kClear = 24;  // the dialog keeps clear of the point and its handle
  int x = point.x() + kClear;
  if (x + frame.width() > room.right()) x = point.x() - kClear - frame.width();
  int y = point.y() + kClear;
  if (y + frame.height() > room.bottom()) y = point.y() - kClear - frame.height();
  x = std::clamp(x, room.left(), std::max(room.left(), room.right() - frame.width()));
  y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() - frame.height()));
  dialog->move(x, y);
}
