#pragma once
// What the core reported, told as the desktop tells it. The system boxes
// ("Error!", "Information") come from the port's Told and ShowFault; these are
// the program's own error dialogs, owned by the window that asked.
#include <QWidget>

#include "port/fault.h"

// The whole text of the fault (the words, the file, the cause) in the error
// dialog owned by owner; nothing for a fault the user is not told of.
void ShowFaultIn(QWidget* owner, const Fault& fault);
// The fault in the program's words alone (BriefText), as the main window's
// commands that name no file say them, in the error dialog owned by owner,
// or the warnings of a success. Whether the outcome succeeded.
bool ToldBriefly(QWidget* owner, const Outcome& outcome);
