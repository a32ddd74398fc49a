#pragma once
// The tables of the Analysis window's tabs, taken from the report of one run:
// the statements to give up, the pairs the model breaks, the weight ranges,
// the necessary and possible preference, the ranks, the pairwise winning and
// the alternatives to rank next. Each is a table model of its own, whose
// cells sort by the numbers they show, and which the window copies and saves
// as CSV.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <vector>

struct AnalysisReport;

struct AnalysisTable {
  struct Row {
    QStringList cells;
    QList<QVariant> keys;  // what each cell sorts by (its text where it holds no number)
    int tag = -1;          // what the row stands for in the report: a set, a pair, a suggestion
  };
  QStringList header;
  std::vector<Row> rows;
  int firstNumberColumn = 1;  // cells from this column on are numbers, aligned right
};

// The sample's shares are tabled, one cell per alternative and rank or pair,
// up to this many alternatives; beyond, the tables would take more memory than
// the report itself, and the pictures and korplus-cli explain --json show them.
inline constexpr int kLargestShareTable = 1000;

// Set, Ranked better, Stated, Ranked worse: one row per statement of each set to give up (tag: the set).
AnalysisTable ResolutionsTable(const AnalysisReport& report);
// One row per pair the model breaks, the largest gap first (tag: the disagreement).
AnalysisTable DisagreementsTable(const AnalysisReport& report);
// Criterion, Least, Greatest, Current, Average, Representative.
AnalysisTable WeightsTable(const AnalysisReport& report);
// Each alternative against each: necessary, possible or never.
AnalysisTable PreferencesTable(const AnalysisReport& report);
// Alternative, Best rank, Worst rank and the share of each rank in the sample.
AnalysisTable RanksTable(const AnalysisReport& report);
// Each alternative against each: the share of the sample that ranks it first.
AnalysisTable WinningTable(const AnalysisReport& report);
// Alternative, Best rank, Worst rank, Entropy (tag: the suggestion).
AnalysisTable RankNextTable(const AnalysisReport& report);

class AnalysisTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kSortRole = Qt::UserRole;

  explicit AnalysisTableModel(QObject* parent = nullptr);

  void SetTable(AnalysisTable table);
  const AnalysisTable& Table() const { return table_; }
  // The tag of a row of this model, or -1.
  int Tag(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  AnalysisTable table_;
};
