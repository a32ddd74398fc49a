#pragma once
// Dialogs that fit the screen they open on, whatever its size and scaling: a
// dialog larger than the screen's free area shrinks to it, and when even its
// smallest layout does not fit, its contents scroll.
class QDialog;

// Call once the dialog's form is set up, and again after filling it with
// contents that need more room. A dialog that fits is left alone.
void FitToScreen(QDialog* dialog);
