#pragma once
// The message functions the faces tell the user through.
#include <string>
#include <vector>

#include "port/fault.h"
#include "port/message_text.h"
#include "port/platform.h"

// The question a stop request (a click during a solve) asks.
inline constexpr const char* kStopQuestion = "Stop calculation?";

// Without an owner window: "Error!", "Information" and "Question" (No by default).
void ShowError(const std::string& text);
void ShowInfo(const std::string& text);
int AskYesNo(const std::string& text);

// Owned by a window of the program.
void ShowInfo(kor::Owner parent, const std::string& text);
int AskYesNo(kor::Owner parent, const std::string& text);
void ShowWarning(kor::Owner parent, const std::string& text);
void ShowError(kor::Owner parent, const std::string& text);

// What the commands that read a file they were handed tell of its fault: its
// whole text (the program's own words, the file and the cause), or its words
// alone for a fault that has no more.
std::string BriefText(const Fault& fault);

// What the core reported, as a message of kind (owned by owner where the kind
// has an owner): a fault with its text, nothing for a fault the user is not
// told of; the warnings of an operation that succeeded, each a warning.
void ShowFault(const Fault& fault, kor::MessageKind kind = kor::MessageKind::SystemError, kor::Owner owner = nullptr);
void ShowWarnings(const std::vector<std::string>& warnings, kor::Owner owner = nullptr);
// Shows what outcome says (its fault, or the warnings of its success) and
// whether it succeeded.
bool Told(const Outcome& outcome, kor::MessageKind kind = kor::MessageKind::SystemError, kor::Owner owner = nullptr);
