#pragma once
// A performance table as rows of cells, whatever file it comes from (a CSV
// file, delimited text, the first sheet of a spreadsheet): a header row of
// criterion names, optional rows whose first cell is "unit", "direction"
// (gain/cost or max/min), "breakpoints" or "decimals", then one row per
// alternative, its name first. Each row is checked and converted as it comes,
// so that the counts are checked before anything grows with them.
#include <map>
#include <string>
#include <vector>

#include "port/fault.h"

class Problem;

// The first cells of the rows that describe the criteria, and the heading of
// the column of names.
namespace csv_row {
inline constexpr const char* kNames = "alternative";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kDirection = "direction";
inline constexpr const char* kBreakpoints = "breakpoints";
inline constexpr const char* kDecimals = "decimals";
}  // namespace csv_row

// How a comma inside a number reads.
enum class DecimalComma {
  // Always as the decimal point: the fields are separated by ';' or a tab.
  kAlways,
  // As the decimal point when the file's numbers say so: some number has a
  // comma that cannot separate thousands ("1150,5") and none one that must
  // ("1,150.5", "1,150,000"); as a thousands separator the other way round. A
  // number that reads both ways ("1,150") takes the file's reading, and is
  // refused when the file has none.
  kWhenUnambiguous,
};

struct TableSource {
  std::string path;
  DecimalComma decimalComma = DecimalComma::kWhenUnambiguous;
  const char* place = "line";  // how a message names a row: "line 7" of a text, "row 7" of a sheet
  // A sheet leaves out the empty cells at the end of a row: a shorter row
  // holds empty cells there. A text that leaves them out is refused.
  bool shortRowsEndEmpty = false;
};

class TableBuilder {
 public:
  TableBuilder(TableSource source, Problem& loaded);

  // Takes the row that begins at line (from 1); false once the table is refused.
  bool Take(int line, std::vector<std::string>& cells);
  // After the last row: false when the table is refused, as when some number
  // could read its comma either way and nothing in the file told which.
  bool Finish();
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Why the table was refused.
  const Fault& fault() const { return fault_; }

 private:
  // How the file writes the commas in its numbers, once one of them tells.
  enum class CommaReading { kUnknown, kDecimal, kThousands };
  // A number of the file, for the messages about its comma.
  struct CellSeen {
    int line = 0;
    int alternative = 0;
    int criterion = 0;
    std::string text;
  };
  // A number that reads either way, held with its decimal reading until the
  // file tells; its reading with a comma between thousands waits here.
  struct Pending {
    int alternative;
    int criterion;
    float thousands;
  };

  bool Fail(int line, const std::string& text);
  bool Header(int line, const std::vector<std::string>& cells);
  bool Describe(int line, const std::vector<std::string>& cells, const std::string& kind);
  bool AddAlternative(int line, const std::vector<std::string>& cells);
  bool Number(int line, const std::string& cell, int alternative, int criterion, float& v);
  // The numbers that waited, read as the file has told.
  void ReadPending();
  std::string ColumnName(int criterion) const;
  // A name of the file: tabs and line breaks as blanks, cut to what the program keeps.
  bool Name(int line, const std::string& cell, const std::string& field, size_t limit, std::string& name);

  TableSource source_;
  Problem& loaded_;
  size_t width_ = 0;
  bool describing_ = true;
  std::vector<std::string> described_;
  std::map<std::string, int> nameLines_;
  CommaReading commas_ = CommaReading::kUnknown;
  CellSeen toldBy_;        // the number that told
  CellSeen firstPending_;  // the first that waited
  std::vector<Pending> pending_;
  std::vector<std::string> warnings_;
  Fault fault_;
};
