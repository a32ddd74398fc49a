#pragma once
// A list of the ranking editor that takes alternatives dragged from the other
// list. It only reports the drop; the editor decides what the drop means.
#include <QListWidget>

class RankingListWidget : public QListWidget {
  Q_OBJECT

 public:
  explicit RankingListWidget(QWidget* parent = nullptr);

  // Where a drop at `at` (viewport coordinates) goes: before line `target`, or
  // after it when `after` is set; below the last line means after the last.
  void DropPlace(const QPoint& at, int& target, bool& after) const;

 signals:
  // A line of `source` was dropped here: before line `targetRow`, or after it
  // when `after` is set; `targetRow` is -1 for a drop on an empty list.
  void dropRequested(QListWidget* source, int sourceRow, int targetRow, bool after);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QListWidget* PartnerSource(const QDropEvent* event) const;
};
