#include "files/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <array>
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
#include "files/table_rows.h"
#include "model/final_ranking.h"
#include "model/name_text.h"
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
      // No text holds a NUL: the file is of another kind.
      if (code == 0) {
        binary_ = true;
        return false;
      }
      if (utf16_) AppendUtf8(line, static_cast<uint32_t>(code));
      else line += static_cast<char>(code);
      if (line.size() > read_cap::kCsvLine) {
        tooLong_ = true;
        return false;
      }
      if (code == '\n') return true;
    }
  }
  bool tooLong() const { return tooLong_; }
  bool binary() const { return binary_; }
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

  std::FILE* file_;
  bool utf16_ = false;
  bool littleEndian_ = false;
  bool tooLong_ = false;
  bool binary_ = false;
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

constexpr char kSeparators[] = {'\t', ';', ','};

// How often each separator stands outside quotes in each record of lines (a
// quoted field may span lines); blank records are left out.
std::vector<std::array<int, 3>> SeparatorCounts(const std::vector<std::string>& lines) {
  std::vector<std::array<int, 3>> records;
  std::array<int, 3> counts{};
  bool quoted = false, blank = true;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      if (c != ' ' && c != '\r' && c != '\n') blank = false;
      if (quoted) continue;
      for (int k = 0; k < 3; ++k) counts[k] += c == kSeparators[k];
    }
    if (quoted) continue;
    if (!blank) records.push_back(counts);
    counts = {};
    blank = true;
  }
  return records;
}

// The separator of a table whose first lines are lines: of those that stand as
// often in every record, the one that stands most often (',' before ';'
// before a tab when they stand as often); else, as when no record shows one,
// the one that stands most often in the first record (',' when none does).
char SniffSeparator(const std::vector<std::string>& lines) {
  const std::vector<std::array<int, 3>> records = SeparatorCounts(lines);
  if (records.empty()) return ',';
  int best = -1;
  for (int k = 2; k >= 0; --k) {
    const int first = records.front()[k];
    const bool steady =
        first > 0 && std::all_of(records.begin(), records.end(), [&](const auto& r) { return r[k] == first; });
    if (steady && (best < 0 || first > records.front()[best])) best = k;
  }
  if (best >= 0) return kSeparators[best];
  const std::array<int, 3>& first = records.front();
  if (first[0] > first[1] && first[0] > first[2]) return '\t';
  return first[1] > first[2] ? ';' : ',';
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
std::optional<Fault> ParseLines(const std::string& path, LineSource& source, std::vector<std::string> first,
                                char separator, int firstLine, TableBuilder& builder) {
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
  // The lines read ahead to find the separator come first, then the rest of the file.
  size_t ahead = 0;
  std::string line;
  const auto next = [&] {
    if (ahead < first.size()) {
      line = std::move(first[ahead++]);
      return true;
    }
    return source.Next(line);
  };
  for (bool more = next(); !fault && !rows.refused && more; more = next()) {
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
  if (!fault && !rows.refused && source.binary()) {
    fault = PlaceFault(FaultKind::OtherFormat, path, 0, {}, "not a CSV or text file (it holds NUL bytes, which no text holds)");
  }
  if (!fault && !rows.refused && source.tooLong()) fail(rows.line + 1, "the line is longer than any line of a table");
  if (!fault && !rows.refused && inQuote) fail(quoteLine, "the quote that opens here is never closed");
  if (!fault && !rows.refused && csv_fini(&parser, TakeField, TakeRow, &rows) != 0) fail(rows.line, "a quote is not closed");
  csv_free(&parser);
  if (fault) return fault;
  if (rows.refused || !builder.Finish()) return builder.fault();
  return std::nullopt;
}

// A table that could not be read: "Can't open the file", then why, naming the file.
Fault CannotOpenCsv(const std::string& path, const std::string& why, FaultKind kind) {
  Fault fault;
  fault.kind = kind;
  fault.path = path;
  fault.cause = why;
  fault.message = "Can't open the file";
  fault.text = fault.message + "\n" + why;
  return fault;
}

// Lines read ahead to find the separator.
constexpr int kSniffedLines = 20;

}  // namespace

Outcome SaveCsvProblem(Problem& problem, const std::string& path) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
  std::string text = Row(csv_row::kNames, PerCriterion(problem, [](const Criterion& c) { return c.name; }));
  text += Row(csv_row::kUnit, PerCriterion(problem, [](const Criterion& c) { return c.unit; }));
  text += Row(csv_row::kDirection, PerCriterion(problem, [](const Criterion& c) { return c.direction == 1 ? "gain" : "cost"; }));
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
  std::vector<std::string> first;
  for (std::string line; static_cast<int>(first.size()) < kSniffedLines && source.Next(line);) first.push_back(line);
  char separator = ',';
  int firstLine = 1;
  if (!first.empty() && SeparatorLine(first.front(), separator)) {
    first.erase(first.begin());
    firstLine = 2;
  } else {
    separator = SniffSeparator(first);
  }
  Problem loaded;
  TableBuilder builder({path, separator == ',' ? DecimalComma::kWhenUnambiguous : DecimalComma::kAlways}, loaded);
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
    if (k == 0 || ranking.classFlag.elements[k] != ranking.classFlag.elements[k - 1]) ++cls;
    const int alt = ranking.alternativeIndex.elements[k];
    if (alt >= 0 && alt < problem.alternativeCount) referenceClass[alt] = cls;
  }
  std::string text = std::string(kFinalRankingCsvHeader) + "\r\n";
  for (const FinalRankingLine& line : ComputeFinalRanking(problem)) {
    const int c = referenceClass[line.alternative];
    text += Row(std::to_string(line.rank), {line.name, FloatText(line.utility), c > 0 ? std::to_string(c) : ""});
  }
  return WriteLines(path, text);
}
