#pragma once
// The kinds of message the program shows, each with its caption.

namespace kor {

// An owner window travels through the faces untouched; only the platform knows
// what it points at.
using Owner = void*;

enum class MessageKind {
  SystemError,     // ShowError: no owner, caption "Error!"
  SystemInfo,      // ShowInfo: no owner, caption "Information"
  SystemQuestion,  // AskYesNo: no owner, caption "Question", No by default
  Information,     // ShowInfo
  Question,        // AskYesNo
  Warning,         // ShowWarning
  Error,           // ShowError
};

// The caption the user sees for a message of this kind.
const char* CaptionOf(MessageKind kind);
bool IsQuestion(MessageKind kind);

}  // namespace kor
