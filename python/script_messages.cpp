/*
 * Collects what a run says and answers its questions with one fixed answer, so nothing waits for a
 * user.
 */
#include "python/script_messages.h"

bool IsErrorMessage(const ScriptMessage& message) {
  return message.kind == kor::MessageKind::Error || message.kind == kor::MessageKind::SystemError;
}

int ScriptPlatform::Message(kor::MessageKind kind, kor::Owner, const std::string& text) {
  const int answer = kor::IsQuestion(kind) ? answer_ : -1;
  messages.push_back({kind, kor::CaptionOf(kind), text, answer});
  // A message that asks nothing is kept with -1 but returns 0.
  return answer == 1 ? 1 : 0;
}

void ScriptPlatform::Note(const std::string& caption, const std::string& text) {
  messages.push_back({kor::MessageKind::Information, caption, text, -1});
}
