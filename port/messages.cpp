/*
 * Forwards each text with its kind to the platform in force for the calling thread; the functions
 * without a parent pass a null owner and the System kinds.
 */
#include "port/messages.h"

#include <cstdarg>
#include <cstdio>

using kor::CurrentPlatform;
using kor::MessageKind;

void ShowError(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemError, nullptr, text); }
void ShowInfo(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemInfo, nullptr, text); }
int AskYesNo(const std::string& text) {
  // Exactly 1 counts as Yes; any other result becomes 0, so callers get a strict 0 or 1.
  return CurrentPlatform().Message(MessageKind::SystemQuestion, nullptr, text) == 1 ? 1 : 0;
}

void ShowInfo(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Information, parent, text);
}
int AskYesNo(kor::Owner parent, const std::string& text) {
  return CurrentPlatform().Message(MessageKind::Question, parent, text) == 1 ? 1 : 0;
}
void ShowWarning(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Warning, parent, text);
}
void ShowError(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Error, parent, text);
}

std::string FormatMessage(const char* format, ...) {
  // A longer result is cut to 511 characters plus the terminator, since vsnprintf writes no more
  // than the size given.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}
