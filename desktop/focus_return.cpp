#include "desktop/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The nearest window under the dialog that is still on the screen.
QWidget* WindowBeneath(QWidget* dialog) {
  for (QWidget* w = dialog->parentWidget(); w; w = w->parentWidget()) {
    QWidget* window = w->window();
    if (window->isVisible() && !window->isMinimized()) return window;
    w = window;
  }
  return nullptr;
}

class FocusReturner : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow()) {
        QPointer<QWidget> beneath = WindowBeneath(dialog);
        // Once the dialog and whatever closed with it are gone.
        if (beneath) QTimer::singleShot(0, this, [beneath] { GiveBack(beneath); });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void GiveBack(QWidget* beneath) {
    if (!beneath || !beneath->isVisible()) return;
    // Another dialog still up keeps the focus; the window under it gets it when it closes.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    // Asked even when the window seems active already: the window manager may
    // still be about to give the focus elsewhere.
    QWidget* window = beneath->window();
    window->raise();
    window->activateWindow();
  }
};

}  // namespace

void ReturnFocusAfterDialogs(QObject* owner) { qApp->installEventFilter(new FocusReturner(owner)); }
