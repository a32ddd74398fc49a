#include "files/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "files/atomic_file.h"
#include "files/binary_io.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "files/number_text.h"
#include "files/ranking_file.h"
#include "model/final_ranking.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

// ---------------------------------------------------------------- writing

// A field as RFC 4180 writes it: quoted only when it holds the separator, a
// quote, a line break or blanks at its ends (which a reader would drop).
std::string Field(const std::string& text) {
  const bool quote = text.find_first_of(",;\t\"\r\n") != std::string::npos ||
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

Outcome WriteLines(const std::string& path, const std::string& text) {
  AtomicFile out(path);
  const bool ok = out.get() && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() && out.Commit();
  if (!ok) return WriteFault(out, path);
  return SavedThrough(out);
}

template <class F>
std::vector<std::string> PerCriterion(Problem& problem, F cell) {
  std::vector<std::string> cells;
  for (int j = 0; j < problem.criterionCount; ++j) cells.push_back(cell(problem.criteria[j]));
  return cells;
}

// ---------------------------------------------------------------- reading

// The lines of a CSV file as UTF-8, whatever the file's encoding: UTF-8 with
// or without a byte order mark, or UTF-16 (little or big endian) with one, as
// a spreadsheet's "Unicode text" is. Read line by line, so that only the
// problem, never the whole file, is held in memory.
class LineSource {
 public:
  explicit LineSource(std::FILE* file) : file_(file) {
    const int a = std::fgetc(file_), b = a == EOF ? EOF : std::fgetc(file_);
    if (a == 0xFF && b == 0xFE) {
      utf16_ = true;
      littleEndian_ = true;
    } else if (a == 0xFE && b == 0xFF) {
      utf16_ = true;
    } else {
      const int c = b == EOF ? EOF : std::fgetc(file_);
      if (!(a == 0xEF && b == 0xBB && c == 0xBF)) std::rewind(file_);
    }
  }

  // The next line with its line break; false at the end of the file or when a
  // line is longer than any line of a legal table (tooLong() then tells).
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      const int32_t code = utf16_ ? NextUtf16() : std::fgetc(file_);
      if (code < 0) return !line.empty();
      if (utf16_) AppendCode(line, static_cast<uint32_t>(code));
      else line += static_cast<char>(code);
      if (line.size() > read_cap::kCsvLine) {
        tooLong_ = true;
        return false;
      }
      if (code == '\n') return true;
    }
  }
  bool tooLong() const { return tooLong_; }
  bool failed() const { return std::ferror(file_) != 0; }

 private:
  int32_t NextUnit() {
    const int a = std::fgetc(file_);
    if (a == EOF) return -1;
    const int b = std::fgetc(file_);
    if (b == EOF) return 0xFFFD;
    return littleEndian_ ? (a | (b << 8)) : ((a << 8) | b);
  }
  int32_t NextUtf16() {
    const int32_t unit = NextUnit();
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit >= 0xDC00) return 0xFFFD;
    const int32_t low = NextUnit();
    if (low < 0xDC00 || low > 0xDFFF) return 0xFFFD;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  static void AppendCode(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::FILE* file_;
  bool utf16_ = false;
  bool littleEndian_ = false;
  bool tooLong_ = false;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "sep=;" on the first line, as Excel writes it, names the separator.
bool SeparatorLine(const std::string& line, char& separator) {
  std::string text(TrimBlanks(line));
  if (text.size() != 5 || Lower(text.substr(0, 4)) != "sep=") return false;
  separator = text[4];
  return separator != '"';
}

// The separator of a first line: a tab, ';' or ',', whichever stands most
// often outside quotes (',' when none does).
char GuessSeparator(const std::string& line) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (tabs > commas && tabs > semicolons) return '\t';
  return semicolons > commas ? ';' : ',';
}

bool IsBlankRow(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return TrimBlanks(c).empty(); });
}

// Turns the rows into a problem as they come: the header, the rows that
// describe the criteria, then the alternatives, each checked and converted at
// once so that the counts are checked before anything grows with them.
class TableBuilder {
 public:
  TableBuilder(const std::string& path, char separator, Problem& loaded)
      : path_(path), separator_(separator), loaded_(loaded) {}

  // Takes the row that began at line; false once the table is refused.
  bool Take(int line, std::vector<std::string>& cells);
  bool Finish(int lastLine);
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Why the table was refused.
  const Fault& fault() const { return fault_; }

 private:
  bool Fail(int line, const std::string& text) {
    fault_ = PlaceFault(FaultKind::Malformed, path_, line, {}, text);
    return false;
  }
  bool Header(int line, const std::vector<std::string>& cells);
  bool Describe(int line, const std::vector<std::string>& cells, const std::string& kind);
  bool AddAlternative(int line, const std::vector<std::string>& cells);
  bool Number(int line, const std::string& cell, size_t column, float& v);
  std::string ColumnName(size_t column) const { return loaded_.criteria[column - 1].CritName; }
  // A name of the file: decoded, tabs and line breaks as blanks, cut to what the program keeps.
  bool Name(int line, const std::string& cell, const std::string& field, size_t limit, std::string& name);

  std::string path_;
  char separator_;
  Problem& loaded_;
  size_t width_ = 0;
  bool describing_ = true;
  std::vector<std::string> described_;
  std::map<std::string, int> nameLines_;
  std::vector<std::string> warnings_;
  Fault fault_;
};

bool TableBuilder::Name(int line, const std::string& cell, const std::string& field, size_t limit, std::string& name) {
  std::string text = DecodeFileText(std::string(TrimBlanks(cell)));
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  if (!MakeNameSafe(text)) return Fail(line, ControlCharacterMessage(field));
  name = std::string(TrimBlanks(CutToBytes(text, limit)));
  return true;
}

bool TableBuilder::Header(int line, const std::vector<std::string>& cells) {
  // Spreadsheets often end every line with a separator: empty columns at the end say nothing.
  size_t width = cells.size();
  while (width > 0 && TrimBlanks(cells[width - 1]).empty()) --width;
  if (width < 2) return Fail(line, "no criteria: the first row names the criteria after its first cell");
  if (width - 1 > static_cast<size_t>(kMaxFileCount))
    return Fail(line, FormatMessage("%zu criteria, more than %d", width - 1, kMaxFileCount));
  width_ = width;
  const int n = static_cast<int>(width - 1);
  loaded_.criteria = std::vector<Criterion>(static_cast<size_t>(n));
  loaded_.criterionCount = n;
  for (int j = 0; j < n; ++j)
    if (!Name(line, cells[j + 1], FormatMessage("the name of criterion %d", j + 1), kMaxNameLength,
              loaded_.criteria[j].CritName))
      return false;
  return true;
}

bool TableBuilder::Number(int line, const std::string& cell, size_t column, float& v) {
  std::string text(TrimBlanks(cell));
  if (text.empty()) return Fail(line, FormatMessage("no value in the column \"%s\"", ColumnName(column).c_str()));
  // With ';' or a tab between fields a spreadsheet writes its decimal comma.
  if (separator_ != ',') std::replace(text.begin(), text.end(), ',', '.');
  if (!ParseFloatText(text, v))
    return Fail(line, FormatMessage("\"%s\" in the column \"%s\" is not a number", cell.c_str(), ColumnName(column).c_str()));
  return true;
}

// A row that describes the criteria: unit, direction, breakpoints or decimals.
bool TableBuilder::Describe(int line, const std::vector<std::string>& cells, const std::string& kind) {
  for (size_t column = 1; column < width_; ++column) {
    Criterion& c = loaded_.criteria[column - 1];
    const std::string cell(TrimBlanks(cells[column]));
    if (kind == csv_row::kUnit) {
      if (!Name(line, cell, FormatMessage("the unit of criterion %zu", column), kMaxUnitLength, c.CritUnit)) return false;
    } else if (kind == csv_row::kDirection) {
      const std::string direction = Lower(cell);
      if (direction.empty())
        return Fail(line, FormatMessage("the criterion \"%s\" has no direction", ColumnName(column).c_str()));
      if (direction != "gain" && direction != "cost" && direction != "max" && direction != "min")
        return Fail(line, FormatMessage("\"%s\" is not a direction (gain, cost, max or min)", cell.c_str()));
      c.CrKind = direction == "gain" || direction == "max" ? 1 : 0;
    } else if (!cell.empty()) {
      int v = 0;
      const bool breakpoints = kind == csv_row::kBreakpoints;
      const int low = breakpoints ? 2 : 0, high = breakpoints ? kMaxBreaks : 32767;
      if (!ParseIntText(cell, v) || v < low || v > high)
        return Fail(line, FormatMessage("\"%s\" is not a number of %s from %d to %d", cell.c_str(), kind.c_str(), low, high));
      (breakpoints ? c.Breaks : c.decimals) = v;
    }
  }
  return true;
}

bool TableBuilder::AddAlternative(int line, const std::vector<std::string>& cells) {
  if (loaded_.alternativeCount >= kMaxFileCount)
    return Fail(line, FormatMessage("more than %d alternatives", kMaxFileCount));
  const int n = loaded_.criterionCount;
  std::string name;
  if (!Name(line, cells[0], FormatMessage("the name of alternative %d", loaded_.alternativeCount + 1), kMaxNameLength, name))
    return false;
  Alternative alt;
  alt.Produce(name, n);
  for (int j = 0; j < n; ++j)
    if (!Number(line, cells[static_cast<size_t>(j + 1)], static_cast<size_t>(j + 1), alt.Value[j])) return false;
  const auto [earlier, fresh] = nameLines_.emplace(name, line);
  if (!fresh)
    warnings_.push_back(FormatMessage("%s: line %d and line %d both name the alternative \"%s\"", path_.c_str(),
                                      earlier->second, line, name.c_str()));
  loaded_.alternatives.push_back(std::move(alt));
  ++loaded_.alternativeCount;
  return true;
}

bool TableBuilder::Take(int line, std::vector<std::string>& cells) {
  if (IsBlankRow(cells)) return true;
  if (width_ == 0) return Header(line, cells);
  // Cells past the table's width may only be empty.
  size_t used = cells.size();
  while (used > width_ && TrimBlanks(cells[used - 1]).empty()) --used;
  if (used != width_) return Fail(line, FormatMessage("%zu cells, but the first row has %zu", used, width_));
  if (describing_) {
    const std::string kind = Lower(std::string(TrimBlanks(cells[0])));
    const bool describes = kind == csv_row::kUnit || kind == csv_row::kDirection || kind == csv_row::kBreakpoints ||
                           kind == csv_row::kDecimals;
    // The describing rows come first, each once; the first other row is an alternative.
    if (describes && std::find(described_.begin(), described_.end(), kind) == described_.end()) {
      described_.push_back(kind);
      return Describe(line, cells, kind);
    }
    describing_ = false;
  }
  return AddAlternative(line, cells);
}

bool TableBuilder::Finish(int lastLine) {
  (void)lastLine;
  if (width_ > 0) return true;
  fault_ = PlaceFault(FaultKind::Malformed, path_, 0, {}, "the file is empty");
  return false;
}

// What libcsv hands over, with the line each row began on.
struct Collector {
  TableBuilder* builder = nullptr;
  std::vector<std::string> cells;
  int line = 0;       // the line being parsed
  int rowLine = 0;    // the line the current row began on (0 before its first field)
  bool refused = false;
};

void TakeField(void* data, size_t size, void* context) {
  auto* c = static_cast<Collector*>(context);
  if (c->cells.empty() && c->rowLine == 0) c->rowLine = c->line;
  c->cells.emplace_back(data ? static_cast<const char*>(data) : "", data ? size : 0);
}

void TakeRow(int, void* context) {
  auto* c = static_cast<Collector*>(context);
  if (!c->refused && !c->builder->Take(c->rowLine ? c->rowLine : c->line, c->cells)) c->refused = true;
  c->cells.clear();
  c->rowLine = 0;
}

// Feeds the lines to libcsv: done, or the fault when the text is not CSV or
// the table is refused.
std::optional<Fault> ParseLines(const std::string& path, LineSource& source, std::string first, char separator,
                                int firstLine, TableBuilder& builder) {
  csv_parser parser;
  if (csv_init(&parser, CSV_APPEND_NULL | CSV_STRICT | CSV_STRICT_FINI) != 0) {
    Fault fault;
    fault.kind = FaultKind::NoMemory;
    fault.path = path;
    fault.message = fault.text = kNoMemoryForData;
    return fault;
  }
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  Collector rows;
  rows.builder = &builder;
  rows.line = firstLine - 1;
  bool inQuote = false;
  int quoteLine = 0;
  std::optional<Fault> fault;
  const auto fail = [&](int line, const char* cause) { fault = PlaceFault(FaultKind::Malformed, path, line, {}, cause); };
  std::string line = std::move(first);
  for (bool more = !line.empty(); !fault && !rows.refused && more; more = source.Next(line)) {
    ++rows.line;
    // The line where a quote that stays open began, for the message.
    for (char c : line)
      if (c == '"') {
        inQuote = !inQuote;
        if (inQuote) quoteLine = rows.line;
      }
    if (csv_parse(&parser, line.data(), line.size(), TakeField, TakeRow, &rows) != line.size())
      fail(rows.line, "a quote stands inside a field that does not begin with one");
  }
  if (!fault && !rows.refused && source.tooLong()) fail(rows.line + 1, "the line is longer than any line of a table");
  if (!fault && !rows.refused && inQuote) fail(quoteLine, "the quote that opens here is never closed");
  if (!fault && !rows.refused && csv_fini(&parser, TakeField, TakeRow, &rows) != 0) fail(rows.line, "a quote is not closed");
  csv_free(&parser);
  if (fault) return fault;
  if (rows.refused || !builder.Finish(rows.line)) return builder.fault();
  return std::nullopt;
}

// A table that could not be read: "Can't open the file WHY", why naming the file.
Fault CannotOpenCsv(const std::string& path, const std::string& why, FaultKind kind) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = why;
  fault.message = "Can't open the file";
  fault.text = fault.message + " " + why;
  return fault;
}

}  // namespace

Outcome SaveCsvProblem(Problem& problem, const std::string& path) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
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

Outcome ImportCsvProblem(Problem& problem, const std::string& path) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kCsv, &why);
  if (!file) return CannotOpenCsv(path, why, FaultKind::CannotOpen);
  LineSource source(file.get());
  std::string first;
  source.Next(first);
  char separator = ',';
  int firstLine = 1;
  if (SeparatorLine(first, separator)) {
    first.clear();
    source.Next(first);
    firstLine = 2;
  } else {
    separator = GuessSeparator(first);
  }
  Problem loaded;
  TableBuilder builder(path, separator, loaded);
  if (std::optional<Fault> refused = ParseLines(path, source, std::move(first), separator, firstLine, builder))
    return *refused;
  if (source.failed()) return CannotOpenCsv(path, path + ": " + std::strerror(errno), FaultKind::CannotOpen);
  problem.AdoptContents(loaded);
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return Done{builder.warnings()};
}

Outcome SaveFinalRankingCsv(Problem& problem, const std::string& path) {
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
