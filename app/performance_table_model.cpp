/*
 * Serves the problem to a table view as texts, numbers and colours, from two sources: criterion
 * cells are read live from the problem, while classes, utilities, ranks and the marks of a broken
 * reference come from vectors that Refresh fills. Refresh runs once in the constructor and then
 * from the event loop after problemChanged, so for a moment the problem may have another size than
 * the table; InStep guards reads during that gap. An edit goes the other way: setData hands the
 * text to ProblemEdits, and the new value comes back with the next Refresh.
 */
#include "app/performance_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <climits>

#include "desktop/editor_fields.h"
#include "app/problem_edits.h"
#include "desktop/problem_document.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "model/reference_fit.h"

namespace {

constexpr int kResultColumns = 3;  // class, utility, rank
const QColor kBreaksReference(255, 214, 214);

QColor GreyedText() { return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text); }

}  // namespace

PerformanceTableModel::PerformanceTableModel(ProblemEdits& edits, QObject* parent)
    : QAbstractTableModel(parent), edits_(edits), problem_(edits.problem()) {
  Refresh();
  // Queued: an edit made from a cell must not reset the model under the
  // closing cell editor.
  connect(&edits_, &ProblemEdits::problemChanged, this, &PerformanceTableModel::Refresh, Qt::QueuedConnection);
}

void PerformanceTableModel::Refresh() {
  // Comes before the first field changes: a view reacting to the start of the reset still has to
  // find its current cell among the old rows and columns.
  beginResetModel();
  const int n = problem_.alternativeCount;
  // An edit that made the model stale keeps its results in sight, marked as
  // out of date, as long as the rows are still the ones they were computed for.
  const bool keepStale = problem_.modelAccepted == 0 && edits_.Document().ModelStale() && hasModel_ && n == rows_ &&
                         problem_.criterionCount == criteria_;
  // Overwritten only now, since keepStale compares the new counts with those of the last read.
  // Adding an alternative to a table of 5 gives n = 6 against rows_ = 5, so the old results are
  // dropped.
  rows_ = n;
  criteria_ = problem_.criterionCount;
  stale_ = keepStale;
  if (keepStale) {
    // The classes come from the ranking and not from the model, so they are read again even while
    // utilities_, ranks_ and breaks_ stay as they were.
    classes_ = ReferenceClasses(problem_.ranking, n);
    endResetModel();
    return;
  }
  hasModel_ = problem_.modelAccepted != 0 && problem_.criterionCount > 0;
  classes_ = ReferenceClasses(problem_.ranking, n);
  // Sized to n even without a model, so that ResultCell can index them by row without a check of
  // its own; a rank left at 0 blanks the row's results.
  utilities_.assign(static_cast<size_t>(n), 0.0f);
  ranks_.assign(static_cast<size_t>(n), 0);
  breaks_.assign(static_cast<size_t>(n), false);
  if (hasModel_) {
    for (const FinalRankingLine& line : ComputeFinalRanking(problem_)) {
      // A line naming no row of the table would write outside the vectors.
      if (line.alternative < 0 || line.alternative >= n) continue;
      utilities_[static_cast<size_t>(line.alternative)] = line.utility;
      ranks_[static_cast<size_t>(line.alternative)] = line.rank;
    }
    breaks_ = FitToReference(problem_).breaksReference;
  }
  endResetModel();
}

int PerformanceTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int PerformanceTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // With 4 criteria and a model there are 7 columns: 0 to 3 the criteria, 4 the class, 5 the
  // utility, 6 the rank. Without a model there are 5, and the class is still column 4.
  return criteria_ + (hasModel_ ? kResultColumns : 1);
}

int PerformanceTableModel::ClassColumn() const { return criteria_; }
int PerformanceTableModel::UtilityColumn() const { return hasModel_ ? criteria_ + 1 : -1; }
int PerformanceTableModel::RankColumn() const { return hasModel_ ? criteria_ + 2 : -1; }
bool PerformanceTableModel::IsCriterionColumn(int column) const { return column >= 0 && column < criteria_; }

// Criterion cells index the problem directly, so after a deletion the old last row or column would
// point past its end until Refresh has run.
bool PerformanceTableModel::InStep() const { return rows_ == problem_.alternativeCount && criteria_ == problem_.criterionCount; }

bool PerformanceTableModel::BreaksReference(int row) const {
  return row >= 0 && row < static_cast<int>(breaks_.size()) && breaks_[static_cast<size_t>(row)];
}

QVariant PerformanceTableModel::data(const QModelIndex& index, int role) const {
  // Until the refresh that follows a change, a table of another size shows nothing.
  if (!index.isValid() || index.row() >= rowCount() || !InStep()) return {};
  const int row = index.row();
  // Tested before the cells are told apart, so the whole row is tinted and this tooltip wins over
  // the out-of-date one of a stale result.
  if (role == Qt::BackgroundRole && BreaksReference(row)) return QBrush(kBreaksReference);
  if (role == Qt::ToolTipRole && BreaksReference(row))
    return tr("The model ranks this alternative against the reference ranking");
  return IsCriterionColumn(index.column()) ? CriterionCell(row, index.column(), role)
                                           : ResultCell(row, index.column(), role);
}

QVariant PerformanceTableModel::CriterionCell(int row, int column, int role) const {
  const Criterion& criterion = problem_.criteria[static_cast<size_t>(column)];
  Alternative& alternative = problem_.alternatives[static_cast<size_t>(row)];
  // An alternative may hold fewer values than there are criteria; the missing ones show as 0.
  const float value = column < alternative.CritNumber ? alternative[column] : 0.0f;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return fixed_text(value, criterion.decimals);
    case SortRole:
      // Unrounded, so 1.231 and 1.234 sort apart though both read 1.23 at two decimals.
      return static_cast<double>(value);
    case Qt::TextAlignmentRole:
      return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (!criterion.Active || !alternative.IsUsed) return GreyedText();
      return {};
    default:
      return {};
  }
}

QVariant PerformanceTableModel::ResultCell(int row, int column, int role) const {
  const size_t r = static_cast<size_t>(row);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  const bool result = column == UtilityColumn() || column == RankColumn();
  if (stale_ && result) {
    if (role == Qt::ForegroundRole) return GreyedText();
    if (role == Qt::ToolTipRole) return tr("Out of date: the data changed since the model was fitted");
    if (role == Qt::FontRole) {
      QFont italic;
      italic.setItalic(true);
      return italic;
    }
  }
  if (role != Qt::DisplayRole && role != SortRole) return {};
  if (column == ClassColumn()) {
    // An alternative with class 0 shows blank and sorts as INT_MAX, after the real classes in
    // ascending order.
    if (classes_[r] == 0) return role == SortRole ? QVariant(INT_MAX) : QVariant(QString());
    return classes_[r];
  }
  if (ranks_[r] == 0) return role == SortRole ? QVariant(INT_MAX) : QVariant(QString());
  if (column == UtilityColumn())
    return role == SortRole ? QVariant(static_cast<double>(utilities_[r]))
                            : QVariant(QString::asprintf("%.3f", static_cast<double>(utilities_[r])));
  if (column == RankColumn()) return ranks_[r];
  return {};
}

QVariant PerformanceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole && InStep() && section >= 0 && section < rows_)
      return ListedAlternativeName(problem_, section);
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (IsCriterionColumn(section)) return InStep() ? CriterionHeader(section, role) : QVariant();
  if (role != Qt::DisplayRole) return {};
  if (section == ClassColumn()) return tr("Class");
  if (section == UtilityColumn()) return stale_ ? tr("Utility (out of date)") : tr("Utility");
  if (section == RankColumn()) return stale_ ? tr("Rank (out of date)") : tr("Rank");
  return {};
}

QVariant PerformanceTableModel::CriterionHeader(int column, int role) const {
  const Criterion& criterion = problem_.criteria[static_cast<size_t>(column)];
  switch (role) {
    case Qt::DisplayRole: {
      QStringList lines{ListedCriterionName(problem_, column)};
      lines << (criterion.unit.empty() ? QStringLiteral("-") : shown_name(criterion.unit));
      // Any direction but 1 reads as cost.
      lines << (criterion.direction == 1 ? tr("gain") : tr("cost"));
      lines << tr("%n breakpoints", nullptr, criterion.Breaks);
      return lines.join(u'\n');
    }
    case Qt::ForegroundRole:
      if (!criterion.Active) return GreyedText();
      return {};
    case Qt::ToolTipRole:
      return criterion.Active ? tr("Criterion in use") : tr("Criterion not in use");
    default:
      return {};
  }
}

Qt::ItemFlags PerformanceTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // The view's Tab movement looks for this flag, which is what makes it pass over class, utility
  // and rank.
  if (index.isValid() && IsCriterionColumn(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

bool PerformanceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !IsCriterionColumn(index.column()) || !InStep()) return false;
  const QString text = value.toString();
  // A cell left as it was shown keeps the exact value behind its rounded text.
  if (text == data(index, Qt::DisplayRole).toString()) return false;
  return edits_.SetValue(index.row(), index.column(), text);
}
