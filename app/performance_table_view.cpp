#include "app/performance_table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <climits>
#include <map>

#include "desktop/editor_fields.h"
#include "app/performance_table_model.h"
#include "app/problem_edits.h"
#include "model/problem.h"

PerformanceTableView::PerformanceTableView(ProblemEdits& edits, QWidget* parent)
    : QTableView(parent),
      edits_(edits),
      model_(new PerformanceTableModel(edits, this)),
      proxy_(new QSortFilterProxyModel(this)) {
  setObjectName(QStringLiteral("performanceTable"));
  proxy_->setSourceModel(model_);
  proxy_->setSortRole(PerformanceTableModel::SortRole);
  setModel(proxy_);
  // Until the user picks a column the rows stand in the problem's order.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  // The results stand first, beside the names, where a wide table keeps them in sight.
  connect(proxy_, &QAbstractItemModel::modelReset, this, &PerformanceTableView::PlaceResultColumns);
  PlaceResultColumns();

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

void PerformanceTableView::PasteBlock(const QString& block) {
  const QModelIndex start = currentIndex();
  if (!start.isValid()) return;
  std::vector<ProblemEdits::CellText> cells;
  const QList<QStringList> rows = SplitBlock(block);
  for (int r = 0; r < rows.size(); ++r) {
    const QModelIndex rowStart = proxy_->index(start.row() + r, start.column());
    if (!rowStart.isValid()) break;
    for (int c = 0; c < rows[r].size(); ++c) {
      const QModelIndex cell = proxy_->index(start.row() + r, start.column() + c);
      const int criterion = CriterionAt(cell);
      if (criterion < 0) continue;
      cells.push_back({AlternativeAt(cell), criterion, rows[r][c]});
    }
  }
  edits_.Paste(cells);
}

void PerformanceTableView::PlaceResultColumns() {
  QHeaderView* header = horizontalHeader();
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
  if (!cells.empty()) edits_.Paste(cells);
}

void PerformanceTableView::PasteFromClipboard() { PasteBlock(QApplication::clipboard()->text()); }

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
  QTableView::keyPressEvent(event);
}
