#include "desktop/editor_fields.h"

#include <charconv>
#include <cmath>

#include "files/binary_io.h"
#include "model/criterion.h"

int CheckNumber(const QString& text) {
  for (const QChar c : text)
    if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != u'.' && c != u'-') return 0;
  return 1;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at i.
size_t DigitsFrom(const std::string& s, size_t i) {
  size_t n = 0;
  while (i + n < s.size() && IsDigit(s[i + n])) ++n;
  return n;
}

}  // namespace

float decimal_prefix_value(const QString& text) {
  const std::string s = text.toStdString();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const size_t start = i;
  const size_t whole = DigitsFrom(s, i);
  i += whole;
  size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    fraction = DigitsFrom(s, i + 1);
    i += 1 + fraction;
  }
  if (whole + fraction == 0) return 0.0f;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const size_t exponent = DigitsFrom(s, j);
    if (exponent > 0) i = j + exponent;
  }
  // from_chars ignores the locale that Qt installs, so '.' is always the decimal point.
  double value = 0;
  std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::general);
  const float stored = static_cast<float>(negative ? -value : value);
  // A number beyond the range of a float converts like text that is no number.
  return std::isfinite(stored) ? stored : 0.0f;
}

bool read_whole_number(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

QString fixed_text(float value, int digits) {
  return QString::asprintf("%.*f", digits, static_cast<double>(value));
}

std::string stored_name(const QString& text, size_t maxBytes) { return CutToBytes(text.toStdString(), maxBytes); }

QString shown_name(const std::string& name) { return QString::fromStdString(name); }

std::string cased_criterion_name(const std::string& name, bool inUse) {
  const QString text = shown_name(name);
  // A change of case can lengthen a name ("ß" becomes "SS"), so it is cut again.
  return stored_name(inUse ? text.toUpper() : text.toLower(), kMaxNameLength);
}
