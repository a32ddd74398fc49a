#pragma once
// After a dialog closes, the keyboard focus goes back to the window it was
// opened over (the main window, the workspace), even when the window manager
// would give it to the desktop: a dialog that closed right after the question
// it asked leaves no window of its own behind to take the focus back.
class QObject;

// Watches every dialog of the application from now on.
void ReturnFocusAfterDialogs(QObject* owner);
