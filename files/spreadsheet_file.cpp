#include "files/spreadsheet_file.h"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_fault.h"
#include "files/file_text.h"
#include "files/input_file.h"
#include "files/number_text.h"
#include "files/table_rows.h"
#include "files/xml_budget.h"
#include "model/problem.h"
#include "port/message_text.h"

namespace {

constexpr const char* kCannotOpen = "Can't open the file";
// A cell's text is held to this many bytes, however its file spells it out.
constexpr size_t kCellTextBytes = 64 * 1024;
constexpr const char* kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
// How deep the runs of a text and the groups of rows are followed: far deeper
// than any program nests them, and never so deep as to exhaust the stack.
constexpr int kDeepest = 64;

// A spreadsheet refused as a whole: the words, the file, and why.
Fault Refused(FaultKind kind, const std::string& path, const std::string& cause) {
  Fault fault = NamedFault(kind, kCannotOpen, path, cause);
  return fault;
}

std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool Named(const pugi::xml_node& node, std::string_view local) {
  return node.type() == pugi::node_element && LocalName(node) == local;
}

pugi::xml_node ChildNamed(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node child : parent.children())
    if (Named(child, local)) return child;
  return {};
}

// The value of the attribute whose name, without its prefix, is local.
const char* AttributeNamed(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    const size_t colon = name.find(':');
    if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local) return attribute.value();
  }
  return nullptr;
}

void AppendBounded(std::string& text, std::string_view more) {
  if (text.size() >= kCellTextBytes) return;
  text.append(more.substr(0, kCellTextBytes - text.size()));
}

// ---------------------------------------------------------------- the archive

// A zip archive opened for reading, its parts unpacked within the cap.
class Archive {
 public:
  ~Archive() {
    if (zip_) zip_discard(zip_);
  }

  // False with the reason in why when the file is no zip archive.
  bool Open(InputFile file, std::string& why) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file.get(), 0, -1, &error);
    if (!source) {
      why = zip_error_strerror(&error);
      zip_error_fini(&error);
      return false;
    }
    file.release();  // the source closes it
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip_) {
      zip_source_free(source);
      why = zip_error_strerror(&error);
      zip_error_fini(&error);
      return false;
    }
    zip_error_fini(&error);
    return true;
  }

  bool Has(const char* name) const { return zip_name_locate(zip_, name, 0) >= 0; }

  // The unpacked part name: nothing when the archive has no such part; false
  // with why when it cannot be unpacked within the cap.
  bool Read(const std::string& name, std::optional<std::string>& bytes, std::string& why) const {
    bytes.reset();
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
    if (index < 0) return true;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
      why = std::string("the part ") + name + " cannot be read: " + zip_strerror(zip_);
      return false;
    }
    // The size the archive declares is checked first, and the unpacking is held to it.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > read_cap::kSpreadsheetPart) return TooLarge(name, why);
    zip_file_t* part = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!part) {
      why = std::string("the part ") + name + " cannot be read: " + zip_strerror(zip_);
      return false;
    }
    std::string content;
    char buffer[1 << 16];
    for (;;) {
      const zip_int64_t n = zip_fread(part, buffer, sizeof buffer);
      if (n < 0) {
        why = std::string("the part ") + name + " cannot be read: " + zip_file_strerror(part);
        zip_fclose(part);
        return false;
      }
      if (n == 0) break;
      if (content.size() + static_cast<size_t>(n) > read_cap::kSpreadsheetPart) {
        zip_fclose(part);
        return TooLarge(name, why);
      }
      // A part that unpacks into more than the archive says is no part to trust.
      if ((stat.valid & ZIP_STAT_SIZE) && content.size() + static_cast<size_t>(n) > stat.size) {
        zip_fclose(part);
        why = "the part " + name + " unpacks into more than the " + std::to_string(stat.size) + " bytes the archive gives it";
        return false;
      }
      content.append(buffer, static_cast<size_t>(n));
    }
    zip_fclose(part);
    bytes = std::move(content);
    return true;
  }

 private:
  static bool TooLarge(const std::string& name, std::string& why) {
    why = "the part " + name + " unpacks into more than " + std::to_string(read_cap::kSpreadsheetPart) + " bytes";
    return false;
  }

  zip_t* zip_ = nullptr;
};

// An XML part parsed where it lies, its tree counted before it is built.
bool ParsePart(std::string& bytes, const std::string& name, pugi::xml_document& doc, std::string& why) {
  const std::ptrdiff_t scan = ScanXmlBeforeParsing(bytes);
  if (scan < 0) {
    why = "the part " + name + " holds more elements than this program can read at once";
    return false;
  }
  if (scan > 0) {
    why = "the part " + name + " is not well-formed XML (&#0; is a character XML does not allow)";
    return false;
  }
  const pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default);
  if (!parsed) {
    why = "the part " + name + " is not well-formed XML (" + parsed.description() + ")";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- rows

// The text a row may hold in all its cells: a row of the largest table takes
// far less, and a sheet whose cells repeat long texts cannot claim more.
constexpr size_t kRowTextBytes = 16 * 1024 * 1024;

// Collects the cells of a row by their column and hands the row on.
class RowFeed {
 public:
  explicit RowFeed(TableBuilder& builder) : builder_(builder) {}

  // column from 0: nullptr, or why the row cannot take the cell.
  const char* Set(int column, std::string text) {
    if (column < 0 || column >= kSheetColumns) return "a cell beyond the last column of a sheet";
    if (TrimBlanks(text).empty()) return nullptr;
    bytes_ += text.size();
    if (bytes_ > kRowTextBytes) return "a row that holds more text than a row of a table can";
    if (static_cast<size_t>(column) >= cells_.size()) cells_.resize(static_cast<size_t>(column) + 1);
    cells_[static_cast<size_t>(column)] = std::move(text);
    return nullptr;
  }
  bool Empty() const { return cells_.empty(); }
  // Hands the row on as row number row (from 1); false once the table is refused.
  bool End(int row) {
    std::vector<std::string> cells;
    cells.swap(cells_);
    bytes_ = 0;
    if (cells.empty()) return true;
    return builder_.Take(row, cells);
  }
  // A copy of the row's cells, for a row the file repeats.
  std::vector<std::string> Cells() const { return cells_; }
  void Restore(std::vector<std::string> cells) { cells_ = std::move(cells); }

 private:
  TableBuilder& builder_;
  std::vector<std::string> cells_;
  size_t bytes_ = 0;
};

Fault SheetFault(const std::string& path, int row, const std::string& cause) {
  Fault fault;
  fault.kind = FaultKind::Malformed;
  fault.path = path;
  fault.line = row;
  fault.cause = cause;
  fault.text = path + (row > 0 ? FormatMessage(", row %d", row) : std::string()) + ": " + cause;
  return fault;
}

// Reads the table rows come from into loaded: the problem, or the fault.
using RowSource = std::function<std::optional<Fault>(TableBuilder& builder)>;

Outcome ImportTable(Problem& problem, const std::string& path, const RowSource& rows) {
  Problem loaded;
  TableBuilder builder({path, DecimalComma::kWhenUnambiguous, "row", true}, loaded);
  if (std::optional<Fault> refused = rows(builder)) return *refused;
  if (!builder.Finish()) return builder.fault();
  loaded.nameEncoding = NameEncoding::kUtf8;
  problem.AdoptContents(loaded);
  problem.ranking.Destroy();
  problem.modelAccepted = 0;
  return Done{builder.warnings()};
}

// The archive of a spreadsheet at path, or the fault that refuses it.
std::optional<Fault> OpenArchive(const std::string& path, const char* kind, Archive& archive) {
  std::string why;
  InputFile file = OpenForReading(path, read_cap::kSpreadsheet, &why);
  if (!file) return OpenFault(kCannotOpen, path, read_cap::kSpreadsheet, why);
  if (!archive.Open(std::move(file), why))
    return Refused(FaultKind::OtherFormat, path, std::string("not ") + kind + " (it is no zip archive: " + why + ")");
  return std::nullopt;
}

// ---------------------------------------------------------------- xlsx

constexpr const char* kXlsxKind = "an Excel workbook";

// "B7" as the column 1 (from 0); -1 for a reference that names no column.
int ColumnOf(std::string_view reference) {
  int column = 0;
  size_t i = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    column = column * 26 + (reference[i] - 'A' + 1);
    if (column > kSheetColumns) return kSheetColumns;
  }
  return i == 0 ? -1 : column - 1;
}

// The text of a string item (<si>, <is>): its runs, without their phonetic readings.
std::string ItemText(const pugi::xml_node& item) {
  std::string text;
  std::function<void(const pugi::xml_node&, int)> walk = [&](const pugi::xml_node& node, int depth) {
    if (depth > kDeepest) return;
    for (pugi::xml_node child : node.children()) {
      if (Named(child, "rPh")) continue;
      if (Named(child, "t")) AppendBounded(text, child.text().get());
      else if (child.type() == pugi::node_element) walk(child, depth + 1);
    }
  };
  walk(item, 0);
  return text;
}

// The part a relationship of the workbook leads to, or fallback.
std::string WorkbookTarget(const pugi::xml_document& rels, const char* id, const char* typeEnd,
                           const std::string& fallback) {
  for (pugi::xml_node rel : ChildNamed(rels, "Relationships").children()) {
    if (!Named(rel, "Relationship")) continue;
    const std::string_view type = rel.attribute("Type").value();
    const bool wanted = id ? std::strcmp(rel.attribute("Id").value(), id) == 0
                           : type.size() >= std::strlen(typeEnd) && type.substr(type.size() - std::strlen(typeEnd)) == typeEnd;
    if (!wanted) continue;
    std::string target = rel.attribute("Target").value();
    if (target.empty()) return fallback;
    if (target.front() == '/') return target.substr(1);
    return "xl/" + target;
  }
  return fallback;
}

struct XlsxParts {
  std::string sheet = "xl/worksheets/sheet1.xml";
  std::string strings = "xl/sharedStrings.xml";
};

// Where the first sheet and the shared strings lie, as the workbook says.
bool FindXlsxParts(const Archive& archive, XlsxParts& parts, std::string& why) {
  std::optional<std::string> workbookBytes, relsBytes;
  if (!archive.Read("xl/workbook.xml", workbookBytes, why)) return false;
  if (!workbookBytes) {
    why = std::string("not ") + kXlsxKind + " (it holds no xl/workbook.xml)";
    return false;
  }
  pugi::xml_document workbook, rels;
  if (!ParsePart(*workbookBytes, "xl/workbook.xml", workbook, why)) return false;
  if (!archive.Read("xl/_rels/workbook.xml.rels", relsBytes, why)) return false;
  if (relsBytes && !ParsePart(*relsBytes, "xl/_rels/workbook.xml.rels", rels, why)) return false;
  const pugi::xml_node first = ChildNamed(ChildNamed(ChildNamed(workbook, "workbook"), "sheets"), "sheet");
  if (!first) {
    why = "the workbook has no sheet";
    return false;
  }
  const char* id = AttributeNamed(first, "id");
  parts.sheet = WorkbookTarget(rels, id ? id : "", "", parts.sheet);
  parts.strings = WorkbookTarget(rels, nullptr, "/sharedStrings", parts.strings);
  return true;
}

std::optional<Fault> ReadXlsxRows(const std::string& path, const Archive& archive, TableBuilder& builder) {
  std::string why;
  XlsxParts parts;
  if (!FindXlsxParts(archive, parts, why))
    return Refused(why.rfind("not ", 0) == 0 ? FaultKind::OtherFormat : FaultKind::Malformed, path, why);
  std::optional<std::string> stringBytes, sheetBytes;
  std::vector<std::string> strings;
  if (!archive.Read(parts.strings, stringBytes, why)) return Refused(FaultKind::Malformed, path, why);
  if (stringBytes) {
    pugi::xml_document doc;
    if (!ParsePart(*stringBytes, parts.strings, doc, why)) return Refused(FaultKind::Malformed, path, why);
    for (pugi::xml_node item : ChildNamed(doc, "sst").children())
      if (Named(item, "si")) strings.push_back(ItemText(item));
  }
  if (!archive.Read(parts.sheet, sheetBytes, why)) return Refused(FaultKind::Malformed, path, why);
  if (!sheetBytes) return Refused(FaultKind::Malformed, path, "the first sheet " + parts.sheet + " is missing");
  pugi::xml_document sheet;
  if (!ParsePart(*sheetBytes, parts.sheet, sheet, why)) return Refused(FaultKind::Malformed, path, why);

  RowFeed feed(builder);
  int rowNumber = 0;
  for (pugi::xml_node row : ChildNamed(ChildNamed(sheet, "worksheet"), "sheetData").children()) {
    if (!Named(row, "row")) continue;
    const pugi::xml_attribute r = row.attribute("r");
    const int given = r ? r.as_int(0) : rowNumber + 1;
    if (given <= rowNumber || given > kSheetRows)
      return SheetFault(path, rowNumber + 1, FormatMessage("a row numbered %s", QuotedValue(r.value()).c_str()));
    rowNumber = given;
    int column = -1;
    for (pugi::xml_node cell : row.children()) {
      if (!Named(cell, "c")) continue;
      const pugi::xml_attribute reference = cell.attribute("r");
      column = reference ? ColumnOf(reference.value()) : column + 1;
      if (column < 0 || column >= kSheetColumns)
        return SheetFault(path, rowNumber, "a cell beyond the last column of a sheet");
      const std::string_view type = cell.attribute("t").value();
      std::string text;
      if (type == "s") {
        int index = -1;
        if (!ParseIntText(ChildNamed(cell, "v").text().get(), index) || index < 0 ||
            static_cast<size_t>(index) >= strings.size())
          return SheetFault(path, rowNumber, "a cell refers to a text the workbook does not hold");
        text = strings[static_cast<size_t>(index)];
      } else if (type == "inlineStr") {
        text = ItemText(ChildNamed(cell, "is"));
      } else if (type == "b") {
        text = std::string_view(ChildNamed(cell, "v").text().get()) == "1" ? "TRUE" : "FALSE";
      } else {
        AppendBounded(text, ChildNamed(cell, "v").text().get());
      }
      if (const char* refused = feed.Set(column, std::move(text))) return SheetFault(path, rowNumber, refused);
    }
    if (!feed.End(rowNumber)) return builder.fault();
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- ods

constexpr const char* kOdsKind = "an OpenDocument spreadsheet";

// A count the file gives for a repetition, within limit (1 when it gives none).
bool Repeats(const pugi::xml_node& node, const char* attribute, long limit, long& count) {
  const char* given = AttributeNamed(node, attribute);
  count = 1;
  if (!given) return true;
  int n = 0;
  if (!ParseIntText(given, n) || n < 1) return false;
  count = std::min<long>(n, limit + 1);
  return true;
}

// The text a cell shows: its paragraphs, one a line, with their spaces, tabs and line breaks.
std::string CellText(const pugi::xml_node& cell) {
  std::string text;
  std::function<void(const pugi::xml_node&, int)> walk = [&](const pugi::xml_node& node, int depth) {
    if (depth > kDeepest) return;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        AppendBounded(text, child.value());
      } else if (Named(child, "s")) {
        long spaces = 1;
        Repeats(child, "c", static_cast<long>(kCellTextBytes), spaces);
        AppendBounded(text, std::string(static_cast<size_t>(std::min<long>(spaces, kCellTextBytes)), ' '));
      } else if (Named(child, "tab")) {
        AppendBounded(text, "\t");
      } else if (Named(child, "line-break")) {
        AppendBounded(text, "\n");
      } else if (Named(child, "annotation")) {
        continue;  // a comment on the cell is no part of its value
      } else if (child.type() == pugi::node_element) {
        walk(child, depth + 1);
      }
    }
  };
  bool first = true;
  for (pugi::xml_node paragraph : cell.children()) {
    if (!Named(paragraph, "p")) continue;
    if (!first) AppendBounded(text, "\n");
    first = false;
    walk(paragraph, 0);
  }
  return text;
}

// The value of a cell: a number as the file stores it, else the text it shows.
std::string CellValue(const pugi::xml_node& cell) {
  const char* type = AttributeNamed(cell, "value-type");
  if (type && (std::strcmp(type, "float") == 0 || std::strcmp(type, "percentage") == 0 ||
               std::strcmp(type, "currency") == 0)) {
    if (const char* value = AttributeNamed(cell, "value")) return value;
  }
  return CellText(cell);
}

class OdsRows {
 public:
  OdsRows(const std::string& path, TableBuilder& builder) : path_(path), builder_(builder), feed_(builder) {}

  std::optional<Fault> Read(const pugi::xml_node& table) {
    Walk(table, 0);
    return fault_;
  }

 private:
  // The rows of node in their order, through the groups that hold them.
  void Walk(const pugi::xml_node& node, int depth) {
    if (depth > kDeepest) return Fail(row_ + 1, "groups of rows nested deeper than a sheet holds them");
    for (pugi::xml_node child : node.children()) {
      if (fault_) return;
      if (Named(child, "table-row")) Row(child);
      else if (Named(child, "table-header-rows") || Named(child, "table-row-group") || Named(child, "table-rows"))
        Walk(child, depth + 1);
    }
  }

  void Row(const pugi::xml_node& row) {
    long repeated = 1;
    if (!Repeats(row, "number-rows-repeated", kSheetRows, repeated)) return Fail(row_ + 1, "a row repeated a number of times that is no count");
    int column = 0;
    for (pugi::xml_node cell : row.children()) {
      if (!Named(cell, "table-cell") && !Named(cell, "covered-table-cell")) continue;
      long columns = 1;
      if (!Repeats(cell, "number-columns-repeated", kSheetColumns, columns))
        return Fail(row_ + 1, "a cell repeated a number of times that is no count");
      const std::string value = CellValue(cell);
      // Empty cells repeated to the end of the sheet take no room.
      if (!TrimBlanks(value).empty()) {
        if (column + columns > kSheetColumns) return Fail(row_ + 1, "a cell beyond the last column of a sheet");
        for (long k = 0; k < columns; ++k)
          if (const char* refused = feed_.Set(column + static_cast<int>(k), value)) return Fail(row_ + 1, refused);
      }
      column = static_cast<int>(std::min<long>(column + columns, kSheetColumns));
    }
    if (feed_.Empty()) {
      // Empty rows repeated to the end of the sheet are passed over at once.
      row_ = static_cast<int>(std::min<long>(row_ + repeated, kSheetRows));
      return;
    }
    if (row_ + repeated > kSheetRows) return Fail(row_ + 1, "a row beyond the last row of a sheet");
    const std::vector<std::string> cells = feed_.Cells();
    for (long k = 0; k < repeated; ++k) {
      feed_.Restore(cells);
      if (!feed_.End(++row_)) {
        fault_ = builder_.fault();
        return;
      }
    }
  }

  void Fail(int row, const std::string& cause) { fault_ = SheetFault(path_, row, cause); }

  const std::string& path_;
  TableBuilder& builder_;
  RowFeed feed_;
  int row_ = 0;
  std::optional<Fault> fault_;
};

std::optional<Fault> ReadOdsRows(const std::string& path, const Archive& archive, TableBuilder& builder) {
  std::string why;
  std::optional<std::string> mimeType, contentBytes;
  if (!archive.Read("mimetype", mimeType, why)) return Refused(FaultKind::Malformed, path, why);
  if (mimeType && std::string(TrimBlanks(*mimeType)) != kOdsMimeType)
    return Refused(FaultKind::OtherFormat, path,
                   std::string("not ") + kOdsKind + " (it is " + QuotedValue(std::string(TrimBlanks(*mimeType))) + ")");
  if (!archive.Read("content.xml", contentBytes, why)) return Refused(FaultKind::Malformed, path, why);
  if (!contentBytes) return Refused(FaultKind::OtherFormat, path, std::string("not ") + kOdsKind + " (it holds no content.xml)");
  pugi::xml_document content;
  if (!ParsePart(*contentBytes, "content.xml", content, why)) return Refused(FaultKind::Malformed, path, why);
  const pugi::xml_node spreadsheet =
      ChildNamed(ChildNamed(ChildNamed(content, "document-content"), "body"), "spreadsheet");
  const pugi::xml_node table = ChildNamed(spreadsheet, "table");
  if (!table) return Refused(FaultKind::Malformed, path, "the spreadsheet has no sheet");
  return OdsRows(path, builder).Read(table);
}

// ---------------------------------------------------------------- writing

// A folder of the process's own for the workbook being made, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "korplus-xlsx-XXXXXX").string();
    if (error) pattern = "/tmp/korplus-xlsx-XXXXXX";
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    else cause_ = std::strerror(errno);
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  const std::string& Folder() const { return folder_; }
  const std::string& Cause() const { return cause_; }

 private:
  std::string folder_;
  std::string cause_;
};

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook) workbook_close(workbook);
  }
};

// The double a float's shortest decimal stands for: written with as many
// digits as a workbook keeps, it reads back as the same float.
double StoredNumber(float v) { return std::strtod(FloatText(v).c_str(), nullptr); }

// Writes the table into a workbook at file: "" or why it could not be made.
std::string MakeWorkbook(Problem& problem, const std::string& folder, const std::string& file) {
  lxw_workbook_options options{};
  options.tmpdir = const_cast<char*>(folder.c_str());
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (!workbook) return "no memory for the workbook";
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Problem");
  if (!sheet) {
    workbook_close(workbook);
    return "no memory for the workbook";
  }
  lxw_error error = LXW_NO_ERROR;
  const auto keep = [&](lxw_error e) {
    if (error == LXW_NO_ERROR) error = e;
  };
  const auto text = [&](int row, int column, const std::string& value) {
    if (!value.empty()) keep(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                    value.c_str(), nullptr));
  };
  const auto number = [&](int row, int column, double value) {
    keep(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, nullptr));
  };
  worksheet_set_column(sheet, 0, 0, 28, nullptr);
  text(0, 0, csv_row::kNames);
  text(1, 0, csv_row::kUnit);
  text(2, 0, csv_row::kDirection);
  text(3, 0, csv_row::kBreakpoints);
  text(4, 0, csv_row::kDecimals);
  for (int j = 0; j < problem.criterionCount; ++j) {
    const Criterion& c = problem.criteria[j];
    text(0, j + 1, c.CritName);
    text(1, j + 1, c.CritUnit);
    text(2, j + 1, c.CrKind == 1 ? "gain" : "cost");
    number(3, j + 1, c.Breaks);
    number(4, j + 1, c.decimals);
  }
  for (int i = 0; i < problem.alternativeCount; ++i) {
    const Alternative& a = problem.alternatives[i];
    text(5 + i, 0, a.Name);
    for (int j = 0; j < problem.criterionCount && j < a.CritNumber && j < static_cast<int>(a.Value.size()); ++j)
      number(5 + i, j + 1, StoredNumber(a.Value[j]));
  }
  const lxw_error closed = workbook_close(workbook);
  keep(closed);
  return error == LXW_NO_ERROR ? std::string() : lxw_strerror(error);
}

}  // namespace

Outcome ImportXlsxProblem(Problem& problem, const std::string& path) {
  Archive archive;
  if (std::optional<Fault> refused = OpenArchive(path, kXlsxKind, archive)) return *refused;
  return ImportTable(problem, path, [&](TableBuilder& builder) { return ReadXlsxRows(path, archive, builder); });
}

Outcome ImportOdsProblem(Problem& problem, const std::string& path) {
  Archive archive;
  if (std::optional<Fault> refused = OpenArchive(path, kOdsKind, archive)) return *refused;
  return ImportTable(problem, path, [&](TableBuilder& builder) { return ReadOdsRows(path, archive, builder); });
}

Outcome SaveXlsxProblem(Problem& problem, const std::string& path) {
  if (std::optional<Fault> unsavable = UnsavableProblem(problem, path)) return *unsavable;
  // The names take the first column.
  if (problem.criterionCount >= kSheetColumns) {
    Fault fault = WriteFault(path, FormatMessage("the problem has %d criteria, more than the %d a sheet holds beside the names",
                                                 problem.criterionCount, kSheetColumns - 1));
    fault.kind = FaultKind::TooLarge;
    return fault;
  }
  // The workbook is made in a folder of its own, then written over the target
  // as every other save is, so that a failure leaves the previous file whole.
  const ScratchFolder scratch;
  if (scratch.Folder().empty()) return WriteFault(path, "no folder for the workbook: " + scratch.Cause());
  const std::string made = scratch.Folder() + "/problem.xlsx";
  const std::string failed = MakeWorkbook(problem, scratch.Folder(), made);
  if (!failed.empty()) return WriteFault(path, failed);
  std::string bytes, why;
  if (!ReadBoundedFile(made, read_cap::kSpreadsheet, bytes, &why)) return WriteFault(path, why);
  AtomicFile out(path);
  const bool ok = out.get() && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() && out.Commit();
  if (!ok) return WriteFault(out, path);
  return SavedThrough(out);
}
