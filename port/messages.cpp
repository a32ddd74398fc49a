#include "port/messages.h"

#include <cstdarg>
#include <cstdio>

using kor::CurrentPlatform;
using kor::MessageKind;

void ErroR(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemError, nullptr, text); }
void Info(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemInfo, nullptr, text); }
int AskOnly(const std::string& text) {
  return CurrentPlatform().Message(MessageKind::SystemQuestion, nullptr, text) == 1 ? 1 : 0;
}

void Info1(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Information, parent, text);
}
int Ask1(kor::Owner parent, const std::string& text) {
  return CurrentPlatform().Message(MessageKind::Question, parent, text) == 1 ? 1 : 0;
}
void Warn1(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Warning, parent, text);
}
void Err1(kor::Owner parent, const std::string& text) {
  CurrentPlatform().Message(MessageKind::Error, parent, text);
}

std::string FormatMessage(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}
