/*
 * Passes messages, questions and faults to whichever platform is current at the moment of the
 * call. The simple functions each fix a message kind, and those without an owner parameter pass a
 * null owner. Told ties the rest together: a failed outcome goes to ShowFault, a successful one
 * has its warnings shown one by one.
 */
#include "port/messages.h"

using kor::CurrentPlatform;
using kor::MessageKind;

void ShowError(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemError, nullptr, text); }
void ShowInfo(const std::string& text) { CurrentPlatform().Message(MessageKind::SystemInfo, nullptr, text); }
int AskYesNo(const std::string& text) {
  // Any answer but 1 counts as No.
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

std::string BriefText(const Fault& fault) {
  // Every fault of a file names the file and the cause: its whole text.
  return fault.text.empty() ? fault.message : fault.text;
}

void ShowFault(const Fault& fault, kor::MessageKind kind, kor::Owner owner) {
  const std::string& text = fault.text.empty() ? fault.message : fault.text;
  // A fault with neither text nor message is silent, yet Told still returns false for it.
  if (text.empty()) return;
  // The three system kinds have no owner, so one passed along with them is dropped.
  const bool system = kind == MessageKind::SystemError || kind == MessageKind::SystemInfo ||
                      kind == MessageKind::SystemQuestion;
  CurrentPlatform().Message(kind, system ? nullptr : owner, text);
}

void ShowWarnings(const std::vector<std::string>& warnings, kor::Owner owner) {
  for (const std::string& warning : warnings) ShowWarning(owner, warning);
}

bool Told(const Outcome& outcome, kor::MessageKind kind, kor::Owner owner) {
  if (!outcome) {
    ShowFault(outcome.error(), kind, owner);
    return false;
  }
  ShowWarnings(outcome->warnings, owner);
  return true;
}
