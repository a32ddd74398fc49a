/*
 * Turns the report of one analysis run into tables of text and serves them to Qt's table views.
 * The builder functions take names from report.snapshot and figures from the other parts of the
 * report, and give each cell a sort key at the same index of row.keys. TextRow makes both lists
 * from the text; SetNumber then puts the number behind a cell in place of its text key.
 * AnalysisTableModel holds one finished table, which SetTable swaps as a whole: a view reads the
 * text through Qt::DisplayRole, and a sorting proxy reads the keys through kSortRole.
 */
#include "results/analysis_tables.h"

#include "analysis/analysis_run.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }
QString Number(double v) { return QString::number(v, 'f', 3); }
QString RelationText(Relation r) { return r == Relation::Preferred ? QStringLiteral(">") : QStringLiteral("="); }

// A row of cells that sort by their text, but for the numbers given.
AnalysisTable::Row TextRow(const QStringList& cells, int tag = -1) {
  // The keys start as copies of the cells, so both lists have the same length and a later
  // SetNumber finds its column in place. Code that appends a cell afterwards must append a key as
  // well.
  AnalysisTable::Row row;
  row.cells = cells;
  for (const QString& cell : cells) row.keys << cell;
  row.tag = tag;
  return row;
}

// The column must already exist in keys. A number as key puts 9 before 10, where the texts "9" and
// "10" would sort the other way round.
void SetNumber(AnalysisTable::Row& row, int column, double value) { row.keys[column] = value; }

// The empty first heading stands over the column of row names, so alternative b has its heading,
// and its cells, in column b + 1.
QStringList NamesRow(const AnalysisReport& report) {
  QStringList header{QString()};
  for (const auto& a : report.snapshot.alternatives) header << Text(a.name);
  return header;
}

}  // namespace

AnalysisTable ResolutionsTable(const AnalysisReport& report) {
  AnalysisTable table;
  table.header = {QStringLiteral("Set"), QStringLiteral("Ranked better"), QStringLiteral("Stated"),
                  QStringLiteral("Ranked worse")};
  const AnalysisProblem& p = report.snapshot;
  const auto& sets = report.resolutions.sets;
  for (size_t k = 0; k < sets.size(); ++k)
    for (int s : sets[k]) {
      // A statement joins two neighbours of the ranking, the entries at upper and upper + 1. A set
      // of three statements gives three rows that share the tag k, so picking one of them picks
      // the whole set; the column shows k + 1 to count from one.
      const AnalysisStatement& st = p.statements[static_cast<size_t>(s)];
      AnalysisTable::Row row = TextRow({QString::number(k + 1), Text(p.entries[st.upper].name),
                                        RelationText(st.relation), Text(p.entries[st.upper + 1].name)},
                                       static_cast<int>(k));
      SetNumber(row, 0, static_cast<double>(k + 1));
      table.rows.push_back(row);
    }
  // With four columns, 4 lies past the last one: no column is aligned right, the set number
  // included.
  table.firstNumberColumn = 4;
  return table;
}

AnalysisTable DisagreementsTable(const AnalysisReport& report) {
  AnalysisTable table;
  table.header = {QStringLiteral("Ranked better"), QStringLiteral("Stated"), QStringLiteral("Ranked worse"),
                  QStringLiteral("Kind"), QStringLiteral("Its utility"), QStringLiteral("Their utility"),
                  QStringLiteral("Gap")};
  const AnalysisProblem& p = report.snapshot;
  // The tag k is the index into report.disagreements. It travels with the row, so a row still
  // leads back to its pair after the view has been sorted by another column.
  for (size_t k = 0; k < report.disagreements.size(); ++k) {
    const Disagreement& d = report.disagreements[k];
    AnalysisTable::Row row =
        TextRow({Text(p.entries[d.first].name), RelationText(d.relation), Text(p.entries[d.second].name),
                 QString::fromLatin1(DisagreementKindText(d.kind)), Number(d.utilityFirst), Number(d.utilitySecond),
                 Number(d.gap)},
                static_cast<int>(k));
    // The keys hold the unrounded values: gaps of 0.1231 and 0.1234 both read 0.123 but still sort
    // apart.
    SetNumber(row, 4, d.utilityFirst);
    SetNumber(row, 5, d.utilitySecond);
    SetNumber(row, 6, d.gap);
    table.rows.push_back(row);
  }
  table.firstNumberColumn = 4;
  return table;
}

AnalysisTable WeightsTable(const AnalysisReport& report) {
  AnalysisTable table;
  table.header = {QStringLiteral("Criterion"), QStringLiteral("Least"),   QStringLiteral("Greatest"),
                  QStringLiteral("Current"),   QStringLiteral("Average"), QStringLiteral("Representative")};
  const WeightReport& w = report.weights;
  // The header is already set here, so a run without weights leaves a table of headings and no
  // rows.
  if (w.status != AnalysisStatus::Done) return table;
  const auto& representative = report.representative.model;
  const bool inside = report.compatible.currentInside;
  for (const WeightRange& range : w.ranges) {
    const AnalysisCriterion& c = report.snapshot.criteria[static_cast<size_t>(range.criterion)];
    double average = 0, typical = 0;
    // The weight of a criterion is the sum of its increments, which lie side by side in the model:
    // with firstIncrement 4 and three increments, elements 4, 5 and 6 are added. The
    // representative model may be empty, hence the bound check before it is read.
    for (int t = 0; t < c.increments; ++t) {
      average += w.average[static_cast<size_t>(c.firstIncrement + t)];
      if (c.firstIncrement + t < static_cast<int>(representative.size()))
        typical += representative[static_cast<size_t>(c.firstIncrement + t)];
    }
    // The word "outside" goes into the text alone; the key set below stays a number, so the column
    // sorts by value either way. Without a representative model the last cell is blank and keeps
    // its empty text as key.
    AnalysisTable::Row row = TextRow(
        {Text(range.name), Number(range.min), Number(range.max),
         inside ? Number(range.current) : QStringLiteral("%1 (outside)").arg(Number(range.current)), Number(average),
         representative.empty() ? QString() : Number(typical)});
    SetNumber(row, 1, range.min);
    SetNumber(row, 2, range.max);
    SetNumber(row, 3, range.current);
    SetNumber(row, 4, average);
    if (!representative.empty()) SetNumber(row, 5, typical);
    table.rows.push_back(row);
  }
  return table;
}

AnalysisTable PreferencesTable(const AnalysisReport& report) {
  AnalysisTable table;
  const PreferenceReport& r = report.preferences;
  if (r.status != AnalysisStatus::Done) return table;
  table.header = NamesRow(report);
  const auto& alternatives = report.snapshot.alternatives;
  // Necessary is asked before Possible, so a pair for which both hold is listed as necessary. The
  // keys stay texts here, and the columns sort by the words.
  for (int a = 0; a < r.alternatives; ++a) {
    QStringList cells{Text(alternatives[static_cast<size_t>(a)].name)};
    for (int b = 0; b < r.alternatives; ++b)
      cells << (a == b              ? QString()
                : r.Necessary(a, b) ? QStringLiteral("necessary")
                : r.Possible(a, b)  ? QStringLiteral("possible")
                                    : QStringLiteral("never"));
    table.rows.push_back(TextRow(cells, a));
  }
  return table;
}

AnalysisTable RanksTable(const AnalysisReport& report) {
  AnalysisTable table;
  const AcceptabilityReport& s = report.acceptability;
  // One flag governs the headings and the cells below, which keeps both at 3 + s.alternatives
  // columns or both at 3. At the limit of 1000 alternatives the shares alone fill a million cells.
  const bool sampled = s.status == AnalysisStatus::Done && s.alternatives <= kLargestShareTable;
  table.header = {QStringLiteral("Alternative"), QStringLiteral("Best rank"), QStringLiteral("Worst rank")};
  for (int k = 0; sampled && k < s.alternatives; ++k) table.header << QStringLiteral("Rank %1").arg(k + 1);
  const auto& alternatives = report.snapshot.alternatives;
  for (const ExtremeRank& e : report.ranks.ranks) {
    AnalysisTable::Row row = TextRow({Text(alternatives[static_cast<size_t>(e.alternative)].name),
                                      QString::number(e.best), QString::number(e.worst)},
                                     e.alternative);
    SetNumber(row, 1, e.best);
    SetNumber(row, 2, e.worst);
    for (int k = 0; sampled && k < s.alternatives; ++k) {
      const double share = s.RankShare(e.alternative, k);
      row.cells << Number(share);
      row.keys << share;
    }
    table.rows.push_back(row);
  }
  return table;
}

AnalysisTable WinningTable(const AnalysisReport& report) {
  AnalysisTable table;
  const AcceptabilityReport& s = report.acceptability;
  // The table returned here has no header either, so the model reports no columns and the tab
  // stays bare.
  if (s.status != AnalysisStatus::Done || !s.HasWinning() || s.alternatives > kLargestShareTable) return table;
  table.header = NamesRow(report);
  const auto& alternatives = report.snapshot.alternatives;
  for (int a = 0; a < s.alternatives; ++a) {
    AnalysisTable::Row row = TextRow({Text(alternatives[static_cast<size_t>(a)].name)}, a);
    for (int b = 0; b < s.alternatives; ++b) {
      row.cells << (a == b ? QString() : Number(s.Winning(a, b)));
      // The diagonal shows nothing but needs a key that compares with the shares around it: -1
      // lies below every share from 0 to 1, so it comes first in ascending order.
      row.keys << (a == b ? QVariant(-1.0) : QVariant(s.Winning(a, b)));
    }
    table.rows.push_back(row);
  }
  return table;
}

// The tag is the place in report.suggestions, not the number of the alternative; a reader of the
// tag must go through the suggestion to reach the alternative.
AnalysisTable RankNextTable(const AnalysisReport& report) {
  AnalysisTable table;
  table.header = {QStringLiteral("Alternative"), QStringLiteral("Best rank"), QStringLiteral("Worst rank"),
                  QStringLiteral("Entropy (bits)")};
  for (size_t k = 0; k < report.suggestions.size(); ++k) {
    const Suggestion& s = report.suggestions[k];
    AnalysisTable::Row row = TextRow({Text(report.snapshot.alternatives[static_cast<size_t>(s.alternative)].name),
                                      QString::number(s.best), QString::number(s.worst), Number(s.entropy)},
                                     static_cast<int>(k));
    SetNumber(row, 1, s.best);
    SetNumber(row, 2, s.worst);
    SetNumber(row, 3, s.entropy);
    table.rows.push_back(row);
  }
  return table;
}

AnalysisTableModel::AnalysisTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset tells views and proxies to drop their indexes, their row mapping and their selection.
// Swapping the table outside this pair would leave them with rows that may no longer exist.
void AnalysisTableModel::SetTable(AnalysisTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

// A row out of range, such as the -1 that stands for no selection, gives -1, so callers can pass a
// looked-up row on without testing it first.
int AnalysisTableModel::Tag(int row) const {
  return row >= 0 && row < rowCount() ? table_.rows[static_cast<size_t>(row)].tag : -1;
}

// A valid parent is a cell, and the cells of a flat table have no children; Qt expects 0 for them.
int AnalysisTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int AnalysisTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.header.size());
}

QVariant AnalysisTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const AnalysisTable::Row& row = table_.rows[static_cast<size_t>(index.row())];
  const int c = index.column();
  switch (role) {
    // A row shorter than the header reads as empty cells at its end instead of being indexed past
    // its lists.
    case Qt::DisplayRole: return c < row.cells.size() ? row.cells[c] : QString();
    case kSortRole: return c < row.keys.size() ? row.keys[c] : QVariant(QString());
    case Qt::TextAlignmentRole:
      return c >= table_.firstNumberColumn ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant AnalysisTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  return table_.header[section];
}
