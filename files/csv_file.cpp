#include "files/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <vector>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "model/final_ranking.h"
#include "files/number_text.h"
#include "files/ranking_file.h"
#include "model/problem.h"
#include "port/messages.h"

namespace {

// ---------------------------------------------------------------- writing

// A field as RFC 4180 writes it: quoted only when it holds the separator, a
// quote, a line break or blanks at its ends (which a reader would drop).
std::string Field(const std::string& text) {
  const bool quote = text.find_first_of(",;\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                        text.back() == '\t'));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Row(const std::string& first, const std::vector<std::string>& cells) {
  std::string line = Field(first);
  for (const std::string& cell : cells) line += "," + Field(cell);
  return line + "\r\n";
}

int WriteLines(const std::string& path, const std::string& text) {
  AtomicFile out(path);
  const bool ok = out.get() && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() && out.Commit();
  if (!ok) ShowError(FormatMessage("Can't write the file %s", path.c_str()));
  return ok ? 1 : 0;
}

template <class F>
std::vector<std::string> PerCriterion(Problem& problem, F cell) {
  std::vector<std::string> cells;
  for (int j = 0; j < problem.criterionCount; ++j) cells.push_back(cell(problem.criteria[j]));
  return cells;
}

// ---------------------------------------------------------------- reading

struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

struct Collector {
  std::vector<CsvRow> rows;
  CsvRow current;
  int line = 0;
};

void TakeField(void* data, size_t size, void* context) {
  auto* c = static_cast<Collector*>(context);
  c->current.cells.emplace_back(data ? static_cast<const char*>(data) : "", data ? size : 0);
}

void TakeRow(int, void* context) {
  auto* c = static_cast<Collector*>(context);
  c->current.line = c->line;
  c->rows.push_back(std::move(c->current));
  c->current = CsvRow{};
}

// ';' separates the fields when the first line holds more of them than commas
// (outside quotes).
char Separator(const std::string& text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

// Parses text line by line, so that every row knows the line it ends on.
bool Parse(const std::string& text, char separator, Collector& rows) {
  csv_parser parser;
  if (csv_init(&parser, CSV_APPEND_NULL | CSV_STRICT | CSV_STRICT_FINI) != 0) return false;
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  size_t start = 0;
  bool ok = true;
  while (ok && start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    ++rows.line;
    ok = csv_parse(&parser, text.data() + start, end - start, TakeField, TakeRow, &rows) == end - start;
    start = end;
  }
  ok = ok && csv_fini(&parser, TakeField, TakeRow, &rows) == 0;
  csv_free(&parser);
  return ok;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class CsvReader {
 public:
  CsvReader(const std::string& path, std::vector<CsvRow> rows, char separator)
      : path_(path), rows_(std::move(rows)), separator_(separator) {}

  bool Read(Problem& loaded);

 private:
  bool Fail(int line, const std::string& text) const {
    ShowError(FormatMessage("%s, line %d: %s", path_.c_str(), line, text.c_str()));
    return false;
  }
  bool Number(const CsvRow& row, size_t column, float& v) const;
  bool Describe(const CsvRow& row, const std::string& kind, Problem& loaded) const;
  std::string ColumnName(size_t column) const { return rows_.front().cells[column]; }

  std::string path_;
  std::vector<CsvRow> rows_;
  char separator_;
};

bool CsvReader::Number(const CsvRow& row, size_t column, float& v) const {
  std::string text(TrimBlanks(row.cells[column]));
  if (text.empty())
    return Fail(row.line, FormatMessage("no value in the column \"%s\"", ColumnName(column).c_str()));
  // With ';' between fields a spreadsheet writes its decimal comma.
  if (separator_ == ';') std::replace(text.begin(), text.end(), ',', '.');
  if (!ParseFloatText(text, v))
    return Fail(row.line, FormatMessage("\"%s\" in the column \"%s\" is not a number", row.cells[column].c_str(),
                                        ColumnName(column).c_str()));
  return true;
}

// A row that describes the criteria: unit, direction, breakpoints or decimals.
bool CsvReader::Describe(const CsvRow& row, const std::string& kind, Problem& loaded) const {
  for (size_t column = 1; column < row.cells.size(); ++column) {
    Criterion& c = loaded.criteria[column - 1];
    const std::string cell(TrimBlanks(row.cells[column]));
    if (kind == csv_row::kUnit) {
      // Cut to the field, then without the blanks the cut may have left at its end: read back, they would be gone.
      c.CritUnit = std::string(TrimBlanks(CutToBytes(DecodeFileText(cell), kMaxUnitLength)));
    } else if (kind == csv_row::kDirection) {
      const std::string direction = Lower(cell);
      if (direction.empty())
        return Fail(row.line, FormatMessage("the criterion \"%s\" has no direction", ColumnName(column).c_str()));
      if (direction != "gain" && direction != "cost" && direction != "max" && direction != "min")
        return Fail(row.line, FormatMessage("\"%s\" is not a direction (gain, cost, max or min)", cell.c_str()));
      c.CrKind = direction == "gain" || direction == "max" ? 1 : 0;
    } else if (!cell.empty()) {
      int v = 0;
      const bool breakpoints = kind == csv_row::kBreakpoints;
      const int low = breakpoints ? 2 : 0, high = breakpoints ? kMaxBreaks : 32767;
      if (!ParseIntText(cell, v) || v < low || v > high)
        return Fail(row.line, FormatMessage("\"%s\" is not a number of %s from %d to %d", cell.c_str(), kind.c_str(),
                                            low, high));
      (breakpoints ? c.Breaks : c.decimals) = v;
    }
  }
  return true;
}

bool CsvReader::Read(Problem& loaded) {
  const CsvRow& header = rows_.front();
  const size_t width = header.cells.size();
  if (width < 2) return Fail(header.line, "no criteria: the first row names the criteria after its first cell");
  for (const CsvRow& row : rows_)
    if (row.cells.size() != width)
      return Fail(row.line, FormatMessage("%zu cells, but the first row has %zu", row.cells.size(), width));
  const int n = static_cast<int>(width - 1);
  if (n > 32767 || rows_.size() > 32768) return Fail(header.line, "more than 32767 criteria or alternatives");
  loaded.criteria = std::vector<Criterion>(static_cast<size_t>(n));
  loaded.criterionCount = n;
  for (int j = 0; j < n; ++j) loaded.criteria[j].CritName = CutToBytes(DecodeFileText(header.cells[j + 1]), kMaxNameLength);

  // The describing rows come first, each once; the first other row is an alternative.
  size_t r = 1;
  std::vector<std::string> described;
  for (; r < rows_.size(); ++r) {
    const std::string kind = Lower(std::string(TrimBlanks(rows_[r].cells[0])));
    const bool describing = kind == csv_row::kUnit || kind == csv_row::kDirection || kind == csv_row::kBreakpoints ||
                            kind == csv_row::kDecimals;
    if (!describing || std::find(described.begin(), described.end(), kind) != described.end()) break;
    described.push_back(kind);
    if (!Describe(rows_[r], kind, loaded)) return false;
  }
  const int m = static_cast<int>(rows_.size() - r);
  loaded.alternatives = std::vector<Alternative>(static_cast<size_t>(m));
  loaded.alternativeCount = m;
  for (int i = 0; i < m; ++i, ++r) {
    const CsvRow& row = rows_[r];
    Alternative& alt = loaded.alternatives[i];
    alt.Produce(std::string(TrimBlanks(CutToBytes(DecodeFileText(std::string(TrimBlanks(row.cells[0]))), kMaxNameLength))), n);
    for (int j = 0; j < n; ++j)
      if (!Number(row, static_cast<size_t>(j + 1), alt.Value[j])) return false;
  }
  return true;
}

}  // namespace

int SaveCsvProblem(Problem& problem, const std::string& path) {
  if (problem.criterionCount == 0) {
    ShowError("No criteria defined");
    return 0;
  }
  std::string text = Row(csv_row::kNames, PerCriterion(problem, [](const Criterion& c) { return c.CritName; }));
  text += Row(csv_row::kUnit, PerCriterion(problem, [](const Criterion& c) { return c.CritUnit; }));
  text += Row(csv_row::kDirection, PerCriterion(problem, [](const Criterion& c) { return c.CrKind == 1 ? "gain" : "cost"; }));
  text += Row(csv_row::kBreakpoints, PerCriterion(problem, [](const Criterion& c) { return std::to_string(c.Breaks); }));
  text += Row(csv_row::kDecimals, PerCriterion(problem, [](const Criterion& c) { return std::to_string(c.decimals); }));
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const Alternative& alt = problem.alternatives[i];
    std::vector<std::string> values;
    for (int j = 0; j < problem.criterionCount; ++j)
      values.push_back(j < alt.CritNumber && j < static_cast<int>(alt.Value.size()) ? FloatText(alt.Value[j]) : "");
    text += Row(alt.Name, values);
  }
  return WriteLines(path, text);
}

int ImportCsvProblem(Problem& problem, const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    ShowError(FormatMessage("Can't open the file %s", path.c_str()));
    return 0;
  }
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
  const char separator = Separator(text);
  Collector rows;
  if (!Parse(text, separator, rows)) {
    ShowError(FormatMessage("%s, line %d: a quote is not closed, or stands inside a field that does not begin with one", path.c_str(), rows.line));
    return 0;
  }
  // Rows of nothing but blanks say nothing.
  std::erase_if(rows.rows, [](const CsvRow& row) {
    return std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return TrimBlanks(c).empty(); });
  });
  if (rows.rows.empty()) {
    ShowError(FormatMessage("%s: the file is empty", path.c_str()));
    return 0;
  }
  Problem loaded;
  CsvReader reader(path, std::move(rows.rows), separator);
  if (!reader.Read(loaded)) return 0;
  problem.AdoptContents(loaded);
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return 1;
}

int SaveFinalRankingCsv(Problem& problem, const std::string& path) {
  // The class of each ranked alternative, 1 for the most preferred.
  std::vector<int> referenceClass(static_cast<size_t>(std::max(problem.alternativeCount, 0)), 0);
  const ReferenceRanking& ranking = problem.ranking;
  int cls = 0;
  for (int k = 0; k < ranking.entryCount; ++k) {
    if (k == 0 || ranking.classFlag.Row[k] != ranking.classFlag.Row[k - 1]) ++cls;
    const int alt = ranking.alternativeIndex.Row[k];
    if (alt >= 0 && alt < problem.alternativeCount) referenceClass[alt] = cls;
  }
  std::string text = std::string(kFinalRankingCsvHeader) + "\r\n";
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    const int c = referenceClass[line.alternative];
    text += Row(std::to_string(line.rank), {line.name, FloatText(line.utility), c > 0 ? std::to_string(c) : ""});
  }
  return WriteLines(path, text);
}
