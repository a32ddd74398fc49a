/*
 * Shows the performance table through a sorting proxy and turns keys, the clipboard and the
 * context menu into calls on ProblemEdits. View rows follow the current sort, so an index is
 * mapped back by AlternativeAt or CriterionAt before it reaches an edit, and -1 stands for no
 * target. An edit comes back as a reset of the model, which costs the view its current cell:
 * RememberCurrent saves it as the reset starts, PlaceResultColumns then orders the new columns and
 * RestoreCurrent puts it back. Column numbers are mostly logical ones; the places on screen
 * differ, because the results are moved to the front.
 */
#include "app/performance_table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <map>

#include "desktop/editor_fields.h"
#include "desktop/owner.h"
#include "port/messages.h"
#include "app/performance_table_model.h"
#include "app/problem_edits.h"
#include "model/problem.h"

namespace {

// Column headers wide enough for their text and the sort indicator beside it,
// whichever column is sorted (so that columns keep their widths when it moves).
class FittingHeader final : public QHeaderView {
 public:
  explicit FittingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (isSortIndicatorShown()) {
      // The style keeps half the header's height beside the label for the
      // indicator: with the criteria's four-line headers that is more than the
      // plain size allows for.
      const int mark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
      const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
      // Half the taller of this section and the header as it stands is reserved, or the style's
      // mark if that is larger. With a header 80 high, a mark of 16 and a margin of 4, the width
      // grows by max(16, 40) + 2 * 4 = 48.
      size.rwidth() += std::max(mark, std::max(size.height(), height()) / 2) + 2 * margin;
    }
    return size;
  }
};

QString Counted(int count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

}  // namespace

PerformanceTableView::PerformanceTableView(ProblemEdits& edits, QWidget* parent)
    : QTableView(parent),
      edits_(edits),
      model_(new PerformanceTableModel(edits, this)),
      proxy_(new QSortFilterProxyModel(this)) {
  setObjectName(QStringLiteral("performanceTable"));
  // Installed before the settings below, which go to the header in place at the time and would be
  // lost with it.
  setHorizontalHeader(new FittingHeader(this));
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(true);
  setTabKeyNavigation(true);
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(PerformanceTableModel::SortRole);
  setModel(proxy_);
  // Until the user picks a column the rows stand in the problem's order.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Sorts at once by the indicator's section, which is why the indicator is cleared to -1 first.
  setSortingEnabled(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  // The results stand first, beside the names, where a wide table keeps them in sight.
  connect(proxy_, &QAbstractItemModel::modelReset, this, &PerformanceTableView::PlaceResultColumns);
  // Slots run in the order they were connected: the view's own reset from setModel comes first,
  // then the columns are placed, then the current cell is restored. Restoring before the view's
  // reset would be undone by it.
  connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, &PerformanceTableView::RememberCurrent);
  connect(proxy_, &QAbstractItemModel::modelReset, this, &PerformanceTableView::RestoreCurrent);
  // The model was filled before these connections existed, so the first placement is made by hand.
  PlaceResultColumns();

  // UpdateActions addresses these lists by position: 0 adds, 1 renames, 2 deletes.
  alternativeActions_ = {
      AddAction(QStringLiteral("addAlternative"), tr("&Add alternative..."), &PerformanceTableView::AddAlternative),
      AddAction(QStringLiteral("renameAlternative"), tr("&Rename alternative..."),
                &PerformanceTableView::RenameAlternative),
      AddAction(QStringLiteral("deleteAlternative"), tr("&Delete alternative"),
                &PerformanceTableView::DeleteAlternative)};
  criterionActions_ = {
      AddAction(QStringLiteral("addCriterion"), tr("Add &criterion..."), &PerformanceTableView::AddCriterion),
      AddAction(QStringLiteral("renameCriterion"), tr("Re&name criterion..."), &PerformanceTableView::RenameCriterion),
      AddAction(QStringLiteral("deleteCriterion"), tr("Dele&te criterion"), &PerformanceTableView::DeleteCriterion)};
}

QAction* PerformanceTableView::AddAction(const QString& name, const QString& text,
                                         void (PerformanceTableView::*handler)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, handler);
  return action;
}

int PerformanceTableView::AlternativeAt(const QModelIndex& viewIndex) const {
  if (!viewIndex.isValid()) return -1;
  return proxy_->mapToSource(viewIndex).row();
}

void PerformanceTableView::SelectAlternatives(const QList<int>& alternatives) {
  clearSelection();
  bool first = true;
  for (int alt : alternatives) {
    if (alt < 0 || alt >= model_->rowCount()) continue;
    const QModelIndex row = proxy_->mapFromSource(model_->index(alt, 0));
    selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (first) scrollTo(row);
    first = false;
  }
}

int PerformanceTableView::CriterionAt(const QModelIndex& viewIndex) const {
  if (!viewIndex.isValid()) return -1;
  const int column = proxy_->mapToSource(viewIndex).column();
  return model_->IsCriterionColumn(column) ? column : -1;
}

// Builds the rectangle between the leftmost and rightmost selected columns, with a blank for each
// unselected cell; a row without a selected cell is left out. Cells at (2, 1) and (4, 3) give two
// lines of three: the first value then two blanks, and two blanks then the second value. Rows come
// in the order shown, columns in logical order, so criteria precede results.
QString PerformanceTableView::SelectedBlock() const {
  QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
  if (cells.isEmpty() && currentIndex().isValid()) cells << currentIndex();
  if (cells.isEmpty()) return {};
  std::map<int, std::map<int, QString>> byRow;
  int left = INT_MAX, right = -1;
  for (const QModelIndex& cell : cells) {
    byRow[cell.row()][cell.column()] = cell.data(Qt::DisplayRole).toString();
    left = std::min(left, cell.column());
    right = std::max(right, cell.column());
  }
  QList<QStringList> rows;
  for (const auto& [row, columns] : byRow) {
    QStringList line;
    for (int c = left; c <= right; ++c) {
      const auto found = columns.find(c);
      line << (found == columns.end() ? QString() : found->second);
    }
    rows << line;
  }
  return JoinBlock(rows);
}

// Lays the block out from the current cell, down the rows as sorted and across the criteria. Take
// 5 rows, 3 criteria, and a block of 2 rows by 3 cells pasted at view row 4, criterion 2:
// addAlternatives is 4 + 2 - 5 = 1, addCriteria is 2 + 3 - 3 = 2, and outside counts 2 cells of
// the first line and 3 of the second, 5 of 6.
void PerformanceTableView::PasteBlock(const QString& block) {
  const QModelIndex start = currentIndex();
  const int firstCriterion = CriterionAt(start);
  const QList<QStringList> rows = SplitBlock(block);
  // On a result column there is no criterion to start from, and nothing is pasted.
  if (firstCriterion < 0 || rows.isEmpty()) return;
  const Problem& problem = edits_.problem();
  const int shownRows = proxy_->rowCount();
  int width = 0;
  for (const QStringList& row : rows) width = std::max(width, static_cast<int>(row.size()));
  const int addAlternatives = std::max(0, start.row() + static_cast<int>(rows.size()) - shownRows);
  const int addCriteria = std::max(0, firstCriterion + width - problem.criterionCount);

  // Rows below the table are the alternatives a Yes adds, in the block's order.
  std::vector<ProblemEdits::CellText> cells;
  int outside = 0;
  for (int r = 0; r < rows.size(); ++r) {
    const int viewRow = start.row() + r;
    const int alternative = viewRow < shownRows ? AlternativeAt(proxy_->index(viewRow, start.column()))
                                                : problem.alternativeCount + (viewRow - shownRows);
    for (int c = 0; c < rows[r].size(); ++c) {
      const int criterion = firstCriterion + c;
      if (alternative >= problem.alternativeCount || criterion >= problem.criterionCount) ++outside;
      cells.push_back({alternative, criterion, rows[r][c]});
    }
  }
  // Checks the full block, with the additions it might need, before the question is put and before
  // anything changes; a refusal ends the paste here.
  if (!edits_.CheckPasted(cells, addAlternatives, addCriteria)) return;
  if (outside == 0) {
    edits_.Paste(cells);
    return;
  }
  QStringList needed;
  if (addAlternatives > 0) needed << Counted(addAlternatives, "alternative", "alternatives");
  if (addCriteria > 0) needed << Counted(addCriteria, "criterion", "criteria");
  const QString question =
      tr("The pasted cells reach beyond the table.\nAdd %1 for them?").arg(needed.join(tr(" and ")));
  if (AskYesNo(OwnerOf(this), question.toStdString())) {
    edits_.Paste(cells, addAlternatives, addCriteria);
    return;
  }
  edits_.Paste(cells);
  emit notice(tr("%1 of %2 pasted cells left out: they fall outside the table")
                  .arg(outside)
                  .arg(static_cast<int>(cells.size())));
}

void PerformanceTableView::RememberCurrent() {
  // Kept as alternative and source column, not as a place on screen: the reset may sort the row
  // elsewhere.
  const QModelIndex current = currentIndex();
  currentAlternative_ = AlternativeAt(current);
  currentColumn_ = current.isValid() ? proxy_->mapToSource(current).column() : -1;
  // An open cell editor is a child of the table, so focus in it counts as the table's.
  hadFocus_ = hasFocus() || isAncestorOf(QApplication::focusWidget());
}

void PerformanceTableView::RestoreCurrent() {
  if (currentAlternative_ < 0 || currentColumn_ < 0 || model_->rowCount() == 0 || model_->columnCount() == 0) return;
  // Clamped for a table that shrank: with the last of 6 alternatives deleted, min(5, 4) moves the
  // current cell to the new last row.
  const int row = std::min(currentAlternative_, model_->rowCount() - 1);
  const int column = std::min(currentColumn_, model_->columnCount() - 1);
  const QModelIndex cell = proxy_->mapFromSource(model_->index(row, column));
  if (cell.isValid()) selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
  if (hadFocus_) setFocus();
}

// Takes over Tab and Shift+Tab; other moves go to Qt. With one result column in front of 3
// criteria, Tab on the last criterion of row 0 steps to visual 4, wraps to visual 0 of row 1,
// finds the class there and goes on to the first criterion. The last row wraps to the first.
QModelIndex PerformanceTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  const int rows = proxy_->rowCount(), columns = proxy_->columnCount();
  if ((action != MoveNext && action != MovePrevious) || !current.isValid() || rows == 0 || columns == 0)
    return QTableView::moveCursor(action, modifiers);
  // Visual order: the result columns stand first and take no typing, so they are stepped over.
  const QHeaderView* header = horizontalHeader();
  const int step = action == MoveNext ? 1 : -1;
  int row = current.row(), visual = header->visualIndex(current.column());
  // The bound ends the search in a table without an editable cell, as one without criteria; the
  // current cell is then kept.
  for (int tried = 0; tried < rows * columns; ++tried) {
    visual += step;
    if (visual >= columns) {
      visual = 0;
      row = (row + 1) % rows;
    } else if (visual < 0) {
      visual = columns - 1;
      row = (row + rows - 1) % rows;
    }
    const QModelIndex candidate = proxy_->index(row, header->logicalIndex(visual));
    if (candidate.flags() & Qt::ItemIsEditable) return candidate;
  }
  return current;
}

QModelIndex PerformanceTableView::Below(const QModelIndex& index) const {
  const QModelIndex below = index.sibling(index.row() + 1, index.column());
  return below.isValid() ? below : index;
}

// The next cell becomes current without an editor of its own: the edit just
// committed reads the table afresh, which would close it. Typing there opens one.
void PerformanceTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Chosen before the base class closes the editor. The refresh after a commit is queued, so the
  // index still holds below, and RememberCurrent later saves this next cell, not the one just
  // edited.
  QModelIndex next;
  switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
      next = moveCursor(MoveNext, Qt::NoModifier);
      break;
    case QAbstractItemDelegate::EditPreviousItem:
      next = moveCursor(MovePrevious, Qt::NoModifier);
      break;
    case QAbstractItemDelegate::SubmitModelCache:
      next = Below(currentIndex());
      break;
    default:
      break;
  }
  // Next and previous hints would make Qt open an editor in the following cell, so they become
  // NoHint; only the cancelling hint goes through as it is.
  QTableView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
  if (!next.isValid()) return;
  selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
  setFocus();
}

void PerformanceTableView::PlaceResultColumns() {
  QHeaderView* header = horizontalHeader();
  // A reset that keeps the number of columns keeps their places too, though
  // the columns are others now (a paste that added criteria turned the old
  // result columns into criteria): every column goes back to its own place first.
  for (int logical = 0; logical < header->count(); ++logical)
    if (header->visualIndex(logical) != logical) header->moveSection(header->visualIndex(logical), logical);
  // With 3 criteria and a model, logical columns 3, 4 and 5 go to places 0, 1 and 2, and the
  // criteria follow. Without a model two of the numbers are -1 and are skipped.
  int visual = 0;
  for (int column : {model_->ClassColumn(), model_->UtilityColumn(), model_->RankColumn()}) {
    if (column < 0 || column >= header->count()) continue;
    header->moveSection(header->visualIndex(column), visual++);
  }
}

void PerformanceTableView::CopyToClipboard() { QApplication::clipboard()->setText(SelectedBlock()); }

// The values cut are set to 0, one undoable step; names and results stay.
void PerformanceTableView::CutToClipboard() {
  CopyToClipboard();
  std::vector<ProblemEdits::CellText> cells;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    const int alternative = AlternativeAt(index);
    const int criterion = CriterionAt(index);
    if (alternative >= 0 && criterion >= 0) cells.push_back({alternative, criterion, QStringLiteral("0")});
  }
  // A cut of results alone has nothing to write and stays a plain copy.
  if (!cells.empty()) edits_.Paste(cells);
}

void PerformanceTableView::PasteFromClipboard() { PasteBlock(QApplication::clipboard()->text()); }

// name goes in as the text to start from and comes out changed only on OK. The rename handlers
// pass the same string as caption and name, so caption must not be read after *name is assigned.
bool PerformanceTableView::AskName(const QString& caption, const QString& label, QString* name) {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("nameDialog"));
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label);
  dialog.setTextValue(*name);
  if (dialog.exec() != QDialog::Accepted) return false;
  *name = dialog.textValue();
  return true;
}

void PerformanceTableView::AddAlternative() {
  QString name;
  if (AskName(tr("Add alternative"), tr("New alternative's name :"), &name)) edits_.AddAlternative(name);
}

void PerformanceTableView::AddCriterion() {
  QString name;
  if (AskName(tr("Add criterion"), tr("New criterion's name :"), &name)) edits_.AddCriterion(name);
}

void PerformanceTableView::RenameAlternative() {
  const int alternative = AlternativeAt(currentIndex());
  if (alternative < 0) return;
  QString name = ListedAlternativeName(edits_.problem(), alternative);
  if (AskName(name, tr("New alternative's name :"), &name)) edits_.RenameAlternative(alternative, name);
}

void PerformanceTableView::RenameCriterion() {
  const int criterion = CriterionAt(currentIndex());
  if (criterion < 0) return;
  QString name = shown_name(edits_.problem().criteria[static_cast<size_t>(criterion)].CritName);
  if (AskName(name, tr("New criterion's name :"), &name)) edits_.RenameCriterion(criterion, name);
}

void PerformanceTableView::DeleteAlternative() {
  const int alternative = AlternativeAt(currentIndex());
  if (alternative >= 0) edits_.DeleteAlternative(alternative);
}

void PerformanceTableView::DeleteCriterion() {
  const int criterion = CriterionAt(currentIndex());
  if (criterion >= 0) edits_.DeleteCriterion(criterion);
}

// Adding stays enabled on any cell or none, since it needs no target; renaming and deleting act on
// the current cell.
void PerformanceTableView::UpdateActions() {
  const bool onAlternative = AlternativeAt(currentIndex()) >= 0;
  const bool onCriterion = CriterionAt(currentIndex()) >= 0;
  alternativeActions_[1]->setEnabled(onAlternative);
  alternativeActions_[2]->setEnabled(onAlternative);
  criterionActions_[1]->setEnabled(onCriterion);
  criterionActions_[2]->setEnabled(onCriterion);
}

void PerformanceTableView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex cell = indexAt(event->pos());
  // The handlers act on the current cell, so the clicked one becomes current before the menu
  // opens. A click beside the cells leaves the former cell as the target.
  if (cell.isValid()) setCurrentIndex(cell);
  UpdateActions();
  QMenu menu(this);
  menu.addActions(alternativeActions_);
  menu.addSeparator();
  menu.addActions(criterionActions_);
  menu.exec(event->globalPos());
}

void PerformanceTableView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteFromClipboard();
    return;
  }
  // Enter outside an editor moves one row down, as it does after a commit, and stays put on the
  // last row; in the editing state the key goes on to the base class.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && state() != EditingState && currentIndex().isValid() && event->modifiers() == Qt::NoModifier) {
    selectionModel()->setCurrentIndex(Below(currentIndex()), QItemSelectionModel::ClearAndSelect);
    return;
  }
  QTableView::keyPressEvent(event);
}
