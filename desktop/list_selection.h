#pragma once
// A list box of the editor dialogs shows at most one selected line; -1 stands
// for none, as the lists of the system's dialogs report it.
#include <QListWidget>

inline int selected_row(const QListWidget* list) {
  const auto items = list->selectedItems();
  return items.isEmpty() ? -1 : list->row(items.first());
}

inline void select_row(QListWidget* list, int row) {
  if (row < 0 || row >= list->count()) {
    list->clearSelection();
    return;
  }
  list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}
