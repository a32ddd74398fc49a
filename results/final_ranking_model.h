#pragma once
// The final ranking as a table model: one row per listed alternative with its
// rank, name, utility and reference class, fed by the lines of the ranking
// computed from the model or read from a saved list. Each cell sorts by the
// value it shows (ranks and utilities as numbers), so that a view sorts the
// table by any column.
#include <QAbstractTableModel>
#include <string>
#include <vector>

struct FinalRankingLine;

// The table's columns, left to right.
enum class FinalRankingColumn { kRank, kName, kUtility, kReferenceClass };

// One row as the table shows it.
struct FinalRankingRow {
  bool listed = true;       // false: a line of a saved list in no known form, its text whole as the name
  int rank = 0;
  std::string name;
  double utility = 0;
  int referenceClass = 0;   // 1 for the most preferred class; 0 when none is known
  bool reference = false;   // a reference alternative (a saved list knows no more)
  bool operator==(const FinalRankingRow&) const = default;
};

// The rows of a computed ranking; classes holds each alternative's reference class (0: none).
std::vector<FinalRankingRow> RowsOfRanking(const std::vector<FinalRankingLine>& lines, const std::vector<int>& classes);
// The rows of saved lines ("r.  1. U=0.800    Car A").
std::vector<FinalRankingRow> RowsOfListedLines(const std::vector<std::string>& lines);

class FinalRankingModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // What a cell sorts by, where its text would sort wrongly ("10" before "9").
  static constexpr int kSortRole = Qt::UserRole;
  // A utility's share of a full bar, for the utility column's picture.
  static constexpr int kShareRole = Qt::UserRole + 1;

  explicit FinalRankingModel(QObject* parent = nullptr);

  void SetRows(std::vector<FinalRankingRow> rows);
  const std::vector<FinalRankingRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<FinalRankingRow> rows_;
};
