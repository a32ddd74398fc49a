#pragma once
// The performance table: one row per alternative, one column per criterion,
// then the alternative's class in the reference ranking and, once a model
// exists, its global utility and its rank in the final ranking. Edits go
// through ProblemEdits, so that each is checked as the values editor checks it
// and can be undone.
#include <QAbstractTableModel>
#include <vector>

class Problem;
class ProblemEdits;

class PerformanceTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // What sorting compares: the number behind a cell, not its text.
  static constexpr int SortRole = Qt::UserRole + 1;

  explicit PerformanceTableModel(ProblemEdits& edits, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Columns after the criteria; utility and rank only while a model exists.
  int ClassColumn() const;
  int UtilityColumn() const;  // -1 without a model
  int RankColumn() const;     // -1 without a model
  bool IsCriterionColumn(int column) const;
  // The row of an alternative whose final rank breaks the reference ranking.
  bool BreaksReference(int row) const;
  // The utility and rank shown are those of a model an edit made stale.
  bool ResultsOutOfDate() const { return stale_; }

  // Reads the problem afresh (after any change of it).
  void Refresh();

 private:
  QVariant CriterionCell(int row, int column, int role) const;
  QVariant ResultCell(int row, int column, int role) const;
  QVariant CriterionHeader(int column, int role) const;
  // The problem still has the size the table last read.
  bool InStep() const;

  ProblemEdits& edits_;
  Problem& problem_;
  int rows_ = 0;
  int criteria_ = 0;
  bool hasModel_ = false;
  bool stale_ = false;
  std::vector<int> classes_;
  std::vector<float> utilities_;
  std::vector<int> ranks_;  // 0 for an alternative not in the final ranking
  std::vector<bool> breaks_;
};
