#pragma once
// The message functions every part of the program reports through.
#include <string>

#include "port/platform.h"

// Shown when the data of a load or a solve cannot get its memory.
inline constexpr const char* kNoMemoryForData = "Not enough memory for data";

// Without an owner window: "Error!", "Information" and "Question" (No by default).
void ShowError(const std::string& text);
void ShowInfo(const std::string& text);
int AskYesNo(const std::string& text);

// Owned by a window of the program.
void ShowInfo(kor::Owner parent, const std::string& text);
int AskYesNo(kor::Owner parent, const std::string& text);
void ShowWarning(kor::Owner parent, const std::string& text);
void ShowError(kor::Owner parent, const std::string& text);

// printf-style formatting of a message text (the texts carry %d, %.2f, %s).
std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
