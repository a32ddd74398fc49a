#include "desktop/screen_fit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Room the window frame takes around the dialog: a title bar and borders.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

QSize FreeArea(const QDialog* dialog) {
  const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  const QScreen* screen = owner && owner->screen() ? owner->screen() : dialog->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  return {area.width() - kFrameWidth, area.height() - kFrameHeight};
}

// Moves the dialog's layout onto a page inside a scroll area that fills the dialog.
void ScrollContents(QDialog* dialog) {
  QLayout* contents = dialog->layout();
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("scrolledPage"));
  // The page takes the layout over from the dialog, and with it the widgets it arranges.
  page->setLayout(contents);
  auto* scroll = new QScrollArea(dialog);
  scroll->setObjectName(QStringLiteral("scrollArea"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);
  auto* outer = new QVBoxLayout(dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

void Fit(QDialog* dialog) {
  // The sizes the style and the fonts give, not those of an unpolished form.
  dialog->ensurePolished();
  dialog->layout()->activate();
  const QSize free = FreeArea(dialog);
  const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
  // What the dialog would take, measured before its contents move into a scroll
  // area: its size hint, or the size its owner gave it when that is larger.
  QSize wanted = dialog->sizeHint().expandedTo(least);
  if (dialog->testAttribute(Qt::WA_Resized)) wanted = wanted.expandedTo(dialog->size());
  const bool scrolls = dialog->findChild<QScrollArea*>(QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly);
  if (!scrolls && (least.width() > free.width() || least.height() > free.height())) {
    ScrollContents(dialog);
    dialog->setMinimumSize(0, 0);
  }
  dialog->resize(wanted.boundedTo(free));
}

// Fits the dialog once more when it is first shown: what its owner filled in
// after setting the form up (texts, tables, charts) can make it larger.
class FitWhenShown final : public QObject {
 public:
  explicit FitWhenShown(QDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = static_cast<QDialog*>(watched);
      dialog->removeEventFilter(this);
      Fit(dialog);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void FitToScreen(QDialog* dialog) {
  if (!dialog->layout()) return;
  Fit(dialog);
  new FitWhenShown(dialog);
}
