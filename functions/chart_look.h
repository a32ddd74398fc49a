#pragma once
// The chart windows' own pictures, drawn in the style of the charts: the icon
// of a chart window and the cross-hair cursor over its drawing area.
#include <QCursor>
#include <QIcon>
#include <QPixmap>

// A small chart: a white card, the two axes, a light grey grid line and a
// rising black polyline with its breakpoints.
QIcon ChartIcon();
QPixmap ChartIconPixmap(int size);
// A thin black cross-hair with a white edge, open at its centre so that the
// point under it stays visible; the hot spot is the centre.
QCursor ChartCursor();
QPixmap ChartCursorPixmap();
