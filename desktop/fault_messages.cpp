/*
 * Shows faults and warnings in dialogs owned by the asking window; a fault with empty brief text
 * shows nothing, yet ToldBriefly still returns false.
 */
#include "desktop/fault_messages.h"

#include "desktop/owner.h"
#include "port/messages.h"

void ShowFaultIn(QWidget* owner, const Fault& fault) { ShowFault(fault, kor::MessageKind::Error, OwnerOf(owner)); }

bool ToldBriefly(QWidget* owner, const Outcome& outcome) {
  if (outcome) {
    ShowWarnings(outcome->warnings, OwnerOf(owner));
    return true;
  }
  const std::string text = BriefText(outcome.error());
  if (!text.empty()) ShowError(OwnerOf(owner), text);
  return false;
}
