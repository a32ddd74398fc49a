#pragma once
// The help window: the user guide's index (context 0) or the page of one dialog
// (contexts 1001 to 1020).
class QWidget;

inline constexpr int kHelpIndex = 0;

void ShowHelp(QWidget* parent, int context);
