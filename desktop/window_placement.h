#pragma once
// Where a window of its own opens: beside the window it belongs to, so that
// neither hides the other.
class QWidget;

// Places window beside owner (right of it, else left of it), top-aligned with
// it and wholly on owner's screen.
void PlaceBeside(QWidget* window, const QWidget* owner);
