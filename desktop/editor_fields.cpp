#include "desktop/editor_fields.h"

#include <charconv>
#include <cmath>

#include "model/criterion.h"
#include "model/name_text.h"
#include "port/message_text.h"
#include "port/messages.h"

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

namespace {

// The fixed-point number at i: an optional sign, digits, a point and digits.
struct DecimalSpan {
  bool negative = false;
  size_t digitsStart = 0;  // after the sign
  size_t end = 0;
  size_t digits = 0;  // whole and fraction digits together
};

DecimalSpan ScanDecimal(const std::string& s, size_t i) {
  DecimalSpan span;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) span.negative = s[i++] == '-';
  span.digitsStart = i;
  span.digits = DigitsFrom(s, i);
  i += span.digits;
  if (i < s.size() && s[i] == '.') {
    const size_t fraction = DigitsFrom(s, i + 1);
    span.digits += fraction;
    i += 1 + fraction;
  }
  span.end = i;
  return span;
}

}  // namespace

float decimal_prefix_value(const QString& text) {
  const std::string s = text.toStdString();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const DecimalSpan span = ScanDecimal(s, i);
  if (span.digits == 0) return 0.0f;
  i = span.end;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const size_t exponent = DigitsFrom(s, j);
    if (exponent > 0) i = j + exponent;
  }
  // from_chars ignores the locale that Qt installs, so '.' is always the decimal point.
  double value = 0;
  std::from_chars(s.data() + span.digitsStart, s.data() + i, value, std::chars_format::general);
  const float stored = static_cast<float>(span.negative ? -value : value);
  // A number beyond the range of a float converts like text that is no number.
  return std::isfinite(stored) ? stored : 0.0f;
}

bool read_decimal_number(const QString& text, float* value) {
  const std::string s = text.trimmed().toStdString();
  const DecimalSpan span = ScanDecimal(s, 0);
  if (span.digits == 0 || span.end != s.size()) return false;
  *value = decimal_prefix_value(QString::fromStdString(s));
  return true;
}

std::string NotANumberMessage(const QString& text) { return "Not a number: " + text.trimmed().toStdString(); }

bool read_whole_number(const QString& text, int* value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) *value = v;
  return ok;
}

QString fixed_text(float value, int digits) {
  return QString::asprintf("%.*f", digits, static_cast<double>(value));
}

std::string stored_name(const QString& text, size_t maxBytes, NameEncoding encoding) {
  const std::string name = text.toStdString();
  const std::string refusal = NameRefusal(name, encoding, maxBytes);
  if (refusal.empty()) return name;
  ShowError(std::string(maxBytes == kMaxUnitLength ? "The unit " : "The name ") + QuotedValue(name) + " " + refusal);
  return {};
}

QString shown_name(const std::string& name) { return QString::fromStdString(name); }
