#pragma once
class QWidget;

// Moves dialog next to the widget it belongs to: to its right when the screen
// has room there, else to its left, else over its top right corner; always
// inside the screen's available area.
void PlaceBesideWidget(QWidget* dialog, const QWidget* beside);
