/*
 * Builds a problem from the rows of a text table, handed over one at a time and in order through
 * Take, with Finish called after the last. The first row that is not blank fixes the width and the
 * criteria, describing rows may follow, and the rest become alternatives. A step that fails
 * records a fault and returns false up through its callers. Numbers whose comma has two readings
 * are stored provisionally and settled by the first number in the table that has one reading.
 */
#include "files/table_rows.h"

#include <algorithm>
#include <cctype>

#include "files/file_text.h"
#include "files/number_text.h"
#include "model/name_text.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// the bytes of non-ASCII text can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsBlankRow(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return TrimBlanks(c).empty(); });
}

// Empty text counts as false, so a caller that accepts missing digits has to test for that itself.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a comma in a number can be.
enum class CommaUse {
  kDecimal,    // only a decimal comma: "1150,5", "0,125", "1234,567"
  kThousands,  // only a thousands separator: "1,150.5", "1,150,000"
  kEither,     // one or the other: "1,150"
  kNeither,    // no number either way
};

// Judges the shape of the text alone, after dropping blanks, one sign and an exponent. "1,150"
// fits both readings; "0,125" is decimal because a thousands group may not start with 0, and
// "1234,567" because four digits precede the comma.
CommaUse ClassifyComma(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // An exponent follows the digits, with either reading.
  const size_t exponent = text.find_first_of("eE");
  std::string_view digits = text.substr(0, exponent);
  if (exponent != std::string_view::npos) {
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && (power.front() == '-' || power.front() == '+')) power.remove_prefix(1);
    if (!AllDigits(power)) return CommaUse::kNeither;
  }
  const size_t dot = digits.find('.');
  const std::string_view whole = digits.substr(0, dot);
  const size_t commas = static_cast<size_t>(std::count(whole.begin(), whole.end(), ','));
  // After the dot there may be digits or nothing, so "1,150." passes, while "1.150,5" is neither:
  // its comma comes after the dot.
  if (dot != std::string_view::npos && !AllDigits(digits.substr(dot + 1)) && dot + 1 != digits.size())
    return CommaUse::kNeither;
  // Groups of three after a first group of one to three digits that does not start with 0.
  const auto groupsOfThousands = [](std::string_view part) {
    size_t first = part.find(',');
    // Without a comma, find gives npos, which is greater than 3, so this also turns away text
    // without a comma, and empty text before part[0] is read.
    if (first == 0 || first > 3 || (part[0] == '0')) return false;
    if (!AllDigits(part.substr(0, first))) return false;
    // Each step covers one comma and three digits. For "1,150,00" the step at 1 passes, but the
    // one at 5 would need 9 characters where there are 8, so the grouping fails.
    for (size_t at = first; at < part.size(); at += 4) {
      if (part[at] != ',' || at + 4 > part.size() || !AllDigits(part.substr(at + 1, 3))) return false;
    }
    return true;
  };
  const bool thousands = commas >= 1 && groupsOfThousands(whole);
  if (commas == 1 && dot == std::string_view::npos) {
    const size_t comma = whole.find(',');
    const std::string_view before = whole.substr(0, comma), after = whole.substr(comma + 1);
    // Digits may be missing before a decimal comma but not after it: ",5" is a decimal, "5," is
    // neither.
    if (!(before.empty() || AllDigits(before)) || !AllDigits(after)) return CommaUse::kNeither;
    return thousands ? CommaUse::kEither : CommaUse::kDecimal;
  }
  return thousands ? CommaUse::kThousands : CommaUse::kNeither;
}

// text read with a decimal comma (decimal) or with commas between thousands.
bool ParseWithCommas(const std::string& text, bool decimal, float& v) {
  std::string plain;
  for (char c : text) {
    if (c != ',') plain += c;
    else if (decimal) plain += '.';
  }
  return ParseFloatText(plain, v);
}

}  // namespace

TableBuilder::TableBuilder(TableSource source, Problem& loaded) : source_(std::move(source)), loaded_(loaded) {}

// Returns false in every case, so that callers can record the fault and leave in one statement. A
// line of 0 means the fault belongs to no row, and the place is left out of the text.
bool TableBuilder::Fail(int line, const std::string& text) {
  fault_ = Fault{};
  fault_.kind = FaultKind::Malformed;
  fault_.path = source_.path;
  fault_.line = line;
  fault_.cause = text;
  fault_.text = source_.path;
  if (line > 0) fault_.text += FormatMessage(", %s %d", source_.place, line);
  fault_.text += ": " + text;
  return false;
}

std::string TableBuilder::ColumnName(int criterion) const { return loaded_.criteria[criterion].CritName; }

// Used for criteria, units and alternatives alike; name is assigned only on success.
bool TableBuilder::Name(int line, const std::string& cell, const std::string& field, size_t limit, std::string& name) {
  std::string text = DisplayText(std::string(TrimBlanks(cell)));
  // A line break inside a quoted name becomes one blank, whichever way the file ends its lines.
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    // The '\r' of a "\r\n" pair is dropped and its '\n' then becomes the blank, so the pair does
    // not leave two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    joined += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  if (!MakeNameSafe(joined)) return Fail(line, ControlCharacterMessage(field));
  // Trimmed again after the cut, which can leave a blank at the end.
  name = std::string(TrimBlanks(CutToBytes(joined, limit)));
  return true;
}

bool TableBuilder::Header(int line, const std::vector<std::string>& cells) {
  // Spreadsheets often end every line with a separator: empty columns at the end say nothing.
  size_t width = cells.size();
  while (width > 0 && TrimBlanks(cells[width - 1]).empty()) --width;
  if (width < 2) return Fail(line, "no criteria: the first row names the criteria after its first cell");
  // Checked before the width is narrowed to int and before the criteria are allocated.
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

// Puts the value of one cell in v. While the comma's meaning is open, v gets the decimal reading
// and pending_ the other, with the alternative's index for a later correction.
bool TableBuilder::Number(int line, const std::string& cell, int alternative, int criterion, float& v) {
  std::string text(TrimBlanks(cell));
  if (text.empty()) return Fail(line, "no value in the column " + QuotedValue(ColumnName(criterion)));
  const auto notANumber = [&] {
    return Fail(line, QuotedValue(cell) + " in the column " + QuotedValue(ColumnName(criterion)) + " is not a number");
  };
  if (text.find(',') != std::string::npos) {
    // With ';' or a tab between fields a spreadsheet writes its decimal comma.
    if (source_.decimalComma == DecimalComma::kAlways) {
      std::replace(text.begin(), text.end(), ',', '.');
    } else if (const CommaUse use = ClassifyComma(text); use != CommaUse::kNeither) {
      if (use == CommaUse::kEither && commas_ == CommaReading::kUnknown) {
        // Read with a decimal comma until the file tells; the other reading is kept beside.
        float thousands = 0;
        if (!ParseWithCommas(text, true, v) || !ParseWithCommas(text, false, thousands)) return notANumber();
        // The first waiting number is kept apart because Finish names it if the question stays
        // open.
        if (pending_.empty()) firstPending_ = {line, alternative, criterion, text};
        pending_.push_back({alternative, criterion, thousands});
        return true;
      }
      // A number with one reading settles the matter for the table, and a later one that
      // contradicts it is refused. After "2,5", "1,150" reads as 1.15 and "1,150.5" is a fault.
      if (use != CommaUse::kEither) {
        const CommaReading reading = use == CommaUse::kDecimal ? CommaReading::kDecimal : CommaReading::kThousands;
        if (commas_ == CommaReading::kUnknown) {
          commas_ = reading;
          toldBy_ = {line, alternative, criterion, text};
        } else if (commas_ != reading) {
          return Fail(line, QuotedValue(text) + " in the column " + QuotedValue(ColumnName(criterion)) +
                                FormatMessage(" reads its comma otherwise than %s at %s %d", QuotedValue(toldBy_.text).c_str(),
                                              source_.place, toldBy_.line));
        }
      }
      // commas_ is known by now: either it was settled before, or the block above has just set it.
      if (!ParseWithCommas(text, commas_ == CommaReading::kDecimal, v)) return notANumber();
      return true;
    }
  }
  if (!ParseFloatText(text, v)) return notANumber();
  return true;
}

// Has to run after the current row is in alternatives, since a number of that same row may be
// waiting. With the decimal reading there is nothing to change, because those values were stored
// that way.
void TableBuilder::ReadPending() {
  if (commas_ == CommaReading::kUnknown || pending_.empty()) return;
  if (commas_ == CommaReading::kThousands)
    for (const Pending& p : pending_) loaded_.alternatives[p.alternative].Value[p.criterion] = p.thousands;
  pending_.clear();
  pending_.shrink_to_fit();
}

// A row that describes the criteria: unit, direction, breakpoints or decimals.
bool TableBuilder::Describe(int line, const std::vector<std::string>& cells, const std::string& kind) {
  // Column 0 holds the kind of row, so column 1 describes criterion 0. Take has already made sure
  // that cells reaches width_.
  for (size_t column = 1; column < width_; ++column) {
    const int j = static_cast<int>(column) - 1;
    Criterion& c = loaded_.criteria[j];
    const std::string cell(TrimBlanks(cells[column]));
    if (kind == csv_row::kUnit) {
      if (!Name(line, cell, FormatMessage("the unit of criterion %zu", column), kMaxUnitLength, c.CritUnit)) return false;
    } else if (kind == csv_row::kDirection) {
      const std::string direction = Lower(cell);
      // A direction is required for each criterion, whereas an empty cell for breakpoints or
      // decimals leaves the criterion's present value.
      if (direction.empty()) return Fail(line, "the criterion " + QuotedValue(ColumnName(j)) + " has no direction");
      if (direction != "gain" && direction != "cost" && direction != "max" && direction != "min")
        return Fail(line, QuotedValue(cell) + " is not a direction (gain, cost, max or min)");
      c.CrKind = direction == "gain" || direction == "max" ? 1 : 0;
    } else if (!cell.empty()) {
      int v = 0;
      const bool breakpoints = kind == csv_row::kBreakpoints;
      const int low = breakpoints ? 2 : 0, high = breakpoints ? kMaxBreaks : 32767;
      if (!ParseIntText(cell, v) || v < low || v > high)
        return Fail(line, FormatMessage("%s is not a number of %s from %d to %d", QuotedValue(cell).c_str(), kind.c_str(),
                                        low, high));
      (breakpoints ? c.Breaks : c.decimals) = v;
    }
  }
  return true;
}

bool TableBuilder::AddAlternative(int line, const std::vector<std::string>& cells) {
  if (loaded_.alternativeCount >= kMaxFileCount) return Fail(line, FormatMessage("more than %d alternatives", kMaxFileCount));
  const int n = loaded_.criterionCount;
  std::string name;
  if (!Name(line, cells[0], FormatMessage("the name of alternative %d", loaded_.alternativeCount + 1), kMaxNameLength, name))
    return false;
  // Filled aside and appended once all its numbers have been read, so a refused row adds no
  // alternative.
  Alternative alt;
  alt.Produce(name, n);
  for (int j = 0; j < n; ++j)
    if (!Number(line, cells[static_cast<size_t>(j + 1)], loaded_.alternativeCount, j, alt.Value[j])) return false;
  // emplace keeps the first line seen for a name. If rows 4, 7 and 9 share one, the warnings pair
  // 4 with 7 and 4 with 9, and all three rows stay in the table.
  const auto [earlier, fresh] = nameLines_.emplace(name, line);
  if (!fresh)
    warnings_.push_back(FormatMessage("%s: %s %d and %s %d both name the alternative %s", source_.path.c_str(),
                                      source_.place, earlier->second, source_.place, line, QuotedValue(name).c_str()));
  loaded_.alternatives.push_back(std::move(alt));
  ++loaded_.alternativeCount;
  // Once the file has told how it writes its commas, the numbers that waited are read so.
  ReadPending();
  return true;
}

// Decides by state what a row is. Blank rows are skipped wherever they stand, and a width_ of 0
// means that the header is still to come.
bool TableBuilder::Take(int line, std::vector<std::string>& cells) {
  if (IsBlankRow(cells)) return true;
  if (width_ == 0) return Header(line, cells);
  // The added cells are empty, which Number still refuses in an alternative's row; they help rows
  // where blanks are allowed, such as decimals.
  if (source_.shortRowsEndEmpty && cells.size() < width_) cells.resize(width_);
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
      // A kind is noted when first met, so a second "unit" row falls through and is read as an
      // alternative of that name.
      described_.push_back(kind);
      return Describe(line, cells, kind);
    }
    // From here on the words for describing rows are ordinary names, even for a kind that has not
    // appeared.
    describing_ = false;
  }
  return AddAlternative(line, cells);
}

// To be called after the last row. Blank rows alone count as an empty file, while a header without
// alternatives passes.
bool TableBuilder::Finish() {
  if (width_ == 0) {
    Fail(0, "the file is empty");
    return false;
  }
  // Numbers still waiting mean that no comma in the table had a single reading, so the table is
  // refused rather than guessed at: "1,150" could be 1.15 or 1150.
  if (pending_.empty()) return true;
  const CellSeen& d = firstPending_;
  return Fail(d.line, QuotedValue(d.text) + " in the column " + QuotedValue(ColumnName(d.criterion)) +
                          " can be read with a decimal comma or with a comma between thousands, and no other number "
                          "of the file tells which");
}
