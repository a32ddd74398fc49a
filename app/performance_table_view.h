#pragma once
// The performance table as the main window shows it: cells edited in place,
// the alternatives and criteria added, renamed and deleted from its context
// menu, blocks copied and pasted as spreadsheet text, and sorting by a column
// as a view only (the problem keeps its order).
#include <QTableView>

class PerformanceTableModel;
class ProblemEdits;
class QAction;
class QSortFilterProxyModel;

class PerformanceTableView : public QTableView {
  Q_OBJECT
 public:
  explicit PerformanceTableView(ProblemEdits& edits, QWidget* parent = nullptr);

  PerformanceTableModel* TableModel() const { return model_; }
  // The alternative and the criterion behind a cell of the view (-1 outside them).
  int AlternativeAt(const QModelIndex& viewIndex) const;
  int CriterionAt(const QModelIndex& viewIndex) const;
  // The selected cells as tab-separated lines, in the order the view shows them.
  QString SelectedBlock() const;
  // Selects the rows of these alternatives (the problem's numbers), the first made current.
  void SelectAlternatives(const QList<int>& alternatives);
  // Pastes a block with its top left cell at the current cell. A block that
  // reaches beyond the table asks whether to add the alternatives and criteria
  // it needs; without them the cells outside are left out, and said so.
  void PasteBlock(const QString& block);

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void AddAlternative();
  void AddCriterion();
  void RenameAlternative();
  void RenameCriterion();
  void DeleteAlternative();
  void DeleteCriterion();

 signals:
  // A passing word for the status line.
  void notice(const QString& text);

 protected:
  // Tab and Shift+Tab go from one value cell to the next, row after row, and
  // never out of the table; Enter commits a cell and goes down.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QAction* AddAction(const QString& name, const QString& text, void (PerformanceTableView::*handler)());
  void UpdateActions();
  void PlaceResultColumns();
  // Asks for a name in a small dialog; false when cancelled.
  bool AskName(const QString& caption, const QString& label, QString* name);
  // An edit reads the problem afresh: the current cell stays where it was.
  void RememberCurrent();
  void RestoreCurrent();
  QModelIndex Below(const QModelIndex& index) const;

  ProblemEdits& edits_;
  PerformanceTableModel* model_;
  QSortFilterProxyModel* proxy_;
  QList<QAction*> alternativeActions_;
  QList<QAction*> criterionActions_;
  int currentAlternative_ = -1;
  int currentColumn_ = -1;
  bool hadFocus_ = false;
};
