#pragma once
// Confirmations that ask nothing show in a window's status line for a few
// seconds; a setting keeps the old information boxes for those who want them.
// One place for the setting and the time, for every window that confirms.

// How long a confirmation stays in a status line.
inline constexpr int kNoticeMs = 4000;

// Whether the user keeps the old information boxes for confirmations.
bool UseMessageBoxes();
void SetUseMessageBoxes(bool boxes);
