#include "files/lp_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <ostream>
#include <sstream>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_fault.h"

namespace {

// Terms per line: readers of the format need not take long lines.
constexpr int kTermsPerLine = 8;

// The shortest decimal that reads back as v: another solver must solve the
// very LP the engine solved (a right-hand side such as an error bound is a
// double, not a float, and nine digits would move it).
std::string Number(double v) {
  char buffer[32];
  for (int digits = 9; digits < 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    if (std::strtod(buffer, nullptr) == v) return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// " + 2 x3 - 0.5 x7 …", or " 0 x0" for a row without terms.
void WriteTerms(std::ostream& text, const std::vector<std::pair<int, double>>& terms) {
  if (terms.empty()) {
    text << " 0 x0";
    return;
  }
  int written = 0;
  for (const auto& [col, value] : terms) {
    if (written > 0 && written % kTermsPerLine == 0) text << "\n   ";
    text << (value < 0 ? " - " : " + ") << Number(std::fabs(value)) << " x" << col;
    ++written;
  }
}

}  // namespace

// The text is written to a stream, whose literals stay whole in the program's
// data: short literals appended to a string are built by the compiler from
// immediate stores, and fragments of them such as "Boun" would read as
// misspellings to the checks of the package.
std::string LpFileText(const LpData& lp) {
  std::vector<std::vector<std::pair<int, double>>> rows(static_cast<size_t>(lp.rows));
  for (const LpEntry& e : lp.entries)
    if (e.row >= 0 && e.row < lp.rows) rows[e.row].emplace_back(e.col, e.value);
  std::vector<std::pair<int, double>> objective;
  for (int j = 0; j < lp.cols; ++j)
    if (lp.cost[j] != 0.0) objective.emplace_back(j, lp.cost[j]);

  std::ostringstream text;
  // Column and row numbers are written without any grouping of digits.
  text.imbue(std::locale::classic());
  text << "Minimize\n obj:";
  WriteTerms(text, objective);
  text << "\nSubject To\n";
  for (int i = 0; i < lp.rows; ++i) {
    text << " c" << i << ":";
    WriteTerms(text, rows[i]);
    text << " = " << Number(lp.rhs[i]) << "\n";
  }
  text << "Bounds\n";
  for (int j = 0; j < lp.cols; ++j) text << " x" << j << " >= 0\n";
  text << "End\n";
  return std::move(text).str();
}

Outcome WriteLpFile(const std::string& path, const LpData& lp) {
  const std::string text = LpFileText(lp);
  AtomicFile file(path);
  if (file.get() && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && file.Commit())
    return SavedThrough(file);
  return WriteFault(file, path);
}
