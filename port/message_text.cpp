/*
 * Formats message texts by printf rules and shortens quoted values by characters, not bytes.
 */
#include "port/message_text.h"

#include <cstdarg>
#include <cstdio>

std::string FormatMessage(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string ShortenedValue(const std::string& text) {
  // Counts characters, not bytes: a continuation byte of UTF-8 adds none.
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Reached at the start of character 41: exactly 40 characters pass whole, and the cut never
    // splits a UTF-8 sequence.
    if (characters == kQuotedLength) return text.substr(0, i) + "\u2026";
    ++characters;
  }
  return text;
}

std::string QuotedValue(const std::string& text) { return "\"" + ShortenedValue(text) + "\""; }
