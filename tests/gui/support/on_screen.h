#pragma once
// Waiting for a window to be on the screen as it will stay, instead of
// sleeping for a while and hoping it got there.
#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

// Gives a top-level window the size asked for (when one is) and shows it,
// waits until the screen has exposed it at that size, then delivers what
// showing and resizing it posted (a workspace tiles its charts again from the
// event loop). False when the window never got there.
[[nodiscard]] inline bool ShowOnScreen(QWidget* window, QSize size = QSize()) {
  if (size.isValid()) window->resize(size);
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  if (size.isValid() && !QTest::qWaitFor([&] { return window->size() == size; })) return false;
  QCoreApplication::sendPostedEvents();
  return true;
}

// Deletes what a closed window left for deletion (deleteLater), so that a
// test sees at once whether it went.
inline void DeliverDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
