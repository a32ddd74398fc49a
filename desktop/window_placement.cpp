#include "desktop/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void PlaceBeside(QWidget* window, const QWidget* owner) {
  const QRect ownerFrame = owner->frameGeometry();
  const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The frame adds to the client size; before the window is shown it is not known yet.
  const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
  const QSize outer = window->size() + frameExtra;
  const int top = std::clamp(ownerFrame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
  const int left = std::clamp(ownerFrame.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
  // Right of the owner, else left of it, else below it, else above it: the
  // first place that lies wholly on the screen.
  const QPoint places[] = {{ownerFrame.right() + 1, top},
                           {ownerFrame.left() - outer.width(), top},
                           {left, ownerFrame.bottom() + 1},
                           {left, ownerFrame.top() - outer.height()}};
  for (const QPoint& place : places) {
    if (area.contains(QRect(place, outer))) {
      window->move(place);
      return;
    }
  }
  // No side has room: on the screen, as far right as it goes.
  window->move(std::max(area.left(), area.right() + 1 - outer.width()), top);
}
