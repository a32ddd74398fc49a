#pragma once
// Composing the texts of messages: the core words what happened with these,
// the faces show it.
#include <string>

// Said when the data of a load or a solve cannot get its memory.
inline constexpr const char* kNoMemoryForData = "Not enough memory for data";

// printf-style formatting of a message text (the texts carry %d, %.2f, %s).
std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// How a message quotes a value it read: in double quotes, and cut after
// kQuotedLength characters with "…" when longer, so that no value of a file
// makes a message run off the screen.
inline constexpr int kQuotedLength = 40;
std::string QuotedValue(const std::string& text);
// The same cut, without the quotes.
std::string ShortenedValue(const std::string& text);
