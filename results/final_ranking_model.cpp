/*
 * Turns ranking lines into rows and serves them to Qt views. RowsOfRanking takes computed lines,
 * RowsOfListedLines parses saved text, and both yield the same row type for SetRows to install.
 * From then on data answers from the stored rows: the display text, a separate sort key, the
 * utility for the bar and the alignment. A view or proxy has to sort by kSortRole to get numeric
 * order, since the display role returns strings.
 */
#include "results/final_ranking_model.h"

#include <QRegularExpression>
#include <limits>

#include "model/final_ranking.h"

namespace {

// A saved list marks reference alternatives but does not know their classes.
const QString kReferenceMark = QStringLiteral("R");
// Alternatives outside the reference ranking sort after every class.
constexpr double kNoClass = std::numeric_limits<double>::max();

}  // namespace

// Keeps the order of the lines, which later serves as the sort key of the rank column.
std::vector<FinalRankingRow> RowsOfRanking(const std::vector<FinalRankingLine>& lines, const std::vector<int>& classes) {
  std::vector<FinalRankingRow> rows;
  for (const FinalRankingLine& line : lines) {
    FinalRankingRow row;
    row.rank = line.rank;
    row.name = line.name;
    row.utility = line.utility;
    row.reference = line.reference;
    const auto a = static_cast<size_t>(line.alternative);
    // Classes are indexed by alternative, not by position in the ranking: a reference line for
    // alternative 4 reads classes[4]. An index outside the vector gives 0, and the row then shows
    // the plain mark.
    row.referenceClass = line.reference && a < classes.size() ? classes[a] : 0;
    rows.push_back(row);
  }
  return rows;
}

std::vector<FinalRankingRow> RowsOfListedLines(const std::vector<std::string>& lines) {
  // "r.  1. U=0.800    Car A" splits into "r.", 1, 0.800 and "Car A". Exactly four spaces end the
  // utility, so further ones belong to the name, and a utility without decimals does not match.
  static const QRegularExpression form(QStringLiteral("^(r\\.|  ) *(\\d+)\\. U=(-?\\d+\\.\\d+) {4}(.*)$"));
  std::vector<FinalRankingRow> rows;
  for (const std::string& line : lines) {
    FinalRankingRow row;
    const QRegularExpressionMatch match = form.match(QString::fromStdString(line));
    if (match.hasMatch()) {
      row.reference = match.captured(1) == QStringLiteral("r.");
      row.rank = match.captured(2).toInt();
      row.utility = match.captured(3).toDouble();
      row.name = match.captured(4).toStdString();
    } else {
      // An unmatched line still becomes a row, so rows and lines correspond one to one.
      row.listed = false;
      row.name = line;
    }
    rows.push_back(row);
  }
  return rows;
}

FinalRankingModel::FinalRankingModel(QObject* parent) : QAbstractTableModel(parent) {}

void FinalRankingModel::SetRows(std::vector<FinalRankingRow> rows) {
  // The swap must stay between the two reset calls, which make attached views discard their old
  // indexes and read the table anew.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int FinalRankingModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FinalRankingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant FinalRankingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const FinalRankingRow& row = rows_[static_cast<size_t>(index.row())];
  const auto column = static_cast<FinalRankingColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case FinalRankingColumn::kRank: return row.listed ? QString::number(row.rank) : QString();
        case FinalRankingColumn::kName: return QString::fromStdString(row.name);
        case FinalRankingColumn::kUtility: return row.listed ? QString::asprintf("%.3f", row.utility) : QString();
        case FinalRankingColumn::kReferenceClass:
          return row.referenceClass > 0 ? QString::number(row.referenceClass)
                 : row.reference        ? kReferenceMark
                                        : QString();
      }
      break;
    case kSortRole:
      switch (column) {
        // The listed order: a fresh table shows the ranking itself.
        case FinalRankingColumn::kRank: return index.row();
        case FinalRankingColumn::kName: return QString::fromStdString(row.name);
        // An unparsed line gets -1, which puts it below every utility of zero or more.
        case FinalRankingColumn::kUtility: return row.listed ? QVariant(row.utility) : QVariant(-1.0);
        case FinalRankingColumn::kReferenceClass:
          // Ascending, a bare mark (0.5) comes before class 1, and rows outside the reference
          // ranking come last.
          return row.referenceClass > 0 ? static_cast<double>(row.referenceClass) : row.reference ? 0.5 : kNoClass;
      }
      break;
    case kShareRole:
      // Unparsed lines return no value here, unlike a real utility of 0.
      if (column == FinalRankingColumn::kUtility && row.listed) return row.utility;
      break;
    case Qt::TextAlignmentRole:
      switch (column) {
        case FinalRankingColumn::kRank:
        case FinalRankingColumn::kUtility: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case FinalRankingColumn::kReferenceClass: return QVariant::fromValue(Qt::AlignCenter);
        case FinalRankingColumn::kName: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      }
      break;
    default: break;
  }
  return {};
}

QVariant FinalRankingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const auto column = static_cast<FinalRankingColumn>(section);
  if (role == Qt::DisplayRole) {
    switch (column) {
      case FinalRankingColumn::kRank: return tr("Rank");
      case FinalRankingColumn::kName: return tr("Alternative");
      case FinalRankingColumn::kUtility: return tr("Utility");
      case FinalRankingColumn::kReferenceClass: return tr("Reference class");
    }
  }
  // A first click on a column sorts it the way it is read: the best utility first, the rest ascending.
  if (role == Qt::InitialSortOrderRole)
    return QVariant::fromValue(column == FinalRankingColumn::kUtility ? Qt::DescendingOrder : Qt::AscendingOrder);
  return {};
}
