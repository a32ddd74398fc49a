/*
 * Lets two sibling lists exchange lines by drag and drop without changing either one: the drop is
 * turned into a signal with a row and a side, and the receiver does the moving.
 */
#include "ranking/ranking_list_widget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

RankingListWidget::RankingListWidget(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // The editor rebuilds both lists itself; a move would let the view delete the dragged line.
  setDefaultDropAction(Qt::CopyAction);
}

QListWidget* RankingListWidget::PartnerSource(const QDropEvent* event) const {
  auto* source = qobject_cast<QListWidget*>(event->source());
  // Takes drags only from another list under the same parent widget, so a drop within one list is
  // refused.
  if (!source || source == this || source->parentWidget() != parentWidget()) return nullptr;
  return source;
}

void RankingListWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!PartnerSource(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void RankingListWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!PartnerSource(event)) {
    event->ignore();
    return;
  }
  // The base class draws the drop indicator but may refuse the drag by its own rules, so the event
  // is accepted after it.
  QListWidget::dragMoveEvent(event);
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void RankingListWidget::DropPlace(const QPoint& at, int& target, bool& after) const {
  target = indexAt(at).row();
  if (target < 0) {
    target = count() - 1;
    after = true;
    return;
  }
  // For a line from y = 20 to 39 the centre is 29: a drop at 29 goes before it, one at 30 after
  // it.
  after = at.y() > visualItemRect(item(target)).center().y();
}

void RankingListWidget::dropEvent(QDropEvent* event) {
  QListWidget* source = PartnerSource(event);
  if (!source || source->currentRow() < 0) {
    event->ignore();
    return;
  }
  int target = -1;
  bool after = true;
  DropPlace(event->position().toPoint(), target, after);
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The base dropEvent is not called, as it would insert a copy of the line itself.
  emit dropRequested(source, source->currentRow(), target, after);
}
