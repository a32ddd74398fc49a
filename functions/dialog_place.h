#pragma once
class QPoint;
class QWidget;

// Moves dialog next to the widget it belongs to: to its right when the screen
// has room there, else to its left, else over its top right corner; always
// inside the screen's available area.
void PlaceBesideWidget(QWidget* dialog, const QWidget* beside);

// Moves dialog next to the point at of widget (where the user works in it):
// below and to the right of it, or on whichever side the screen has room.
void PlaceNearPoint(QWidget* dialog, const QWidget* widget, QPoint at);
