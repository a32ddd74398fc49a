#include "files/number_text.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

std::string FloatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

// The whole of text (blanks around it and one leading '+' allowed) read as a T.
template <class T>
bool ParseWhole(std::string_view text, T& v) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value out of range is refused rather than rounded to infinity or zero.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  v = value;
  return true;
}

}  // namespace

bool ParseFloatText(std::string_view text, float& v) {
  float value = 0;
  // An evaluation that is not a finite number would reach the solver as one.
  if (!ParseWhole(text, value) || !std::isfinite(value)) return false;
  v = value;
  return true;
}
bool ParseIntText(std::string_view text, int& v) { return ParseWhole(text, v); }
