#pragma once
// Drawing of one criterion's marginal utility chart: the axes with their
// arrowheads, the grid, the breakpoints' values under the horizontal axis, the
// maximum utility and the function's polyline. The workspace's charts paint
// with it on the screen in the colours of the palette; exports and printing
// paint with it on white paper.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

class Criterion;
class QPainter;

// Where a chart stands: the axes cross at (axisX, axisY); the last breakpoint
// is breakpointSpan pixels right of the vertical axis, which is axisHeight pixels high.
struct ChartGeometry {
  int axisX = 30;
  int axisY = 0;
  int breakpointSpan = 0;
  int axisHeight = 0;
  // How much larger than a chart of 300 pixels the screen's chart is drawn:
  // its margins, fonts, pens, handles and the reach of a click grow with it.
  double scale = 1.0;
};

// The scale of a chart on the screen: 1 up to a client area of 300 pixels
// on its shorter side, growing with the area beyond that.
double ScreenScale(const QSize& client);
// The geometry of a chart on the screen, from its client area.
ChartGeometry ScreenGeometry(const QSize& client);
// The same, its margins widened where the labels of criterion in font would
// not fit them (a wide value under an axis end, the utilities left of the axis).
ChartGeometry FittedGeometry(const QSize& client, const Criterion& criterion, const QFont& font, int labelDistance);
// A distance of the chart of 300 pixels in a chart of that scale.
int Scaled(int pixels, double scale);

// The colours of a chart: the screen's follow the palette, paper's are black on white.
struct ChartColours {
  QColor paper = Qt::white;
  QColor ink = Qt::black;                // axes, texts, the function
  QColor grid{215, 215, 215};            // the grid lines
  QColor handle = Qt::white;             // the breakpoints' handles
  QColor fixedHandle = Qt::lightGray;    // breakpoint 0's, which never moves
  QColor selected{255, 140, 0};          // the selected breakpoint's handle
  QColor selectedEdge{150, 60, 0};
  QColor band{0, 120, 215};              // the reachable range of a drag (drawn translucent)
  QColor raise{20, 90, 220};             // how far a maximum can rise (zones, the solid preview)
  QColor lower{200, 30, 30};             // how far it can fall
};
ChartColours PaperColours();
ChartColours ScreenColours(const QPalette& palette);

struct ChartStyle {
  QFont font;               // the breakpoints' values, "0.5", the maximum and the unit
  ChartColours colours;
  int gridWidth = 1;        // pens of the grid (the axes are always one pixel wide)
  int curveWidth = 2;       // pen of the function
  int labelDistance = 4;    // from the horizontal axis to the top of the values, and
                            // from the vertical axis to the right end of 0, 0.5 and 1
  bool screenParts = true;  // "U*=..." and the unit (the screen's chart)
  int handleSize = 0;       // side of the breakpoints' handles; 0: none
  int selected = -1;        // the breakpoint whose handle is highlighted; -1: none
};

// The chart font: the application's own (proportional) face, 11 pixels at scale 1.
QFont ChartFont(double scale = 1.0);
// How a chart of the given client area is drawn on the screen, in palette's colours.
ChartStyle ScreenChartStyle(const QSize& client, const QPalette& palette);
// The same on white paper: exported images.
ChartStyle PaperChartStyle(const QSize& client);
// The texts of the vertical axis, bottom to top, and the utilities they stand at.
inline constexpr const char* kUtilityLabels[] = {"0", "0.5", "1"};
inline constexpr float kUtilityLabelValues[] = {0.0f, 0.5f, 1.0f};

// Horizontal offset of position i from the vertical axis.
int OffsetOfPosition(int breaks, int i, int xSize);
// Height of utility u above the horizontal axis; 0 for every u when maxUT is 0.
int UtilityHeight(float u, float maxUT, int ySize);
// Position (0 ... Breaks-1, left to right) at which breakpoint j is drawn: a
// cost criterion shows its worst value, element 0, at the right.
int PositionOfBreak(const Criterion& criterion, int j);
// The point of breakpoint j for utility u: lifted one pixel off the horizontal
// axis, breakpoint 0 one pixel right of its position so that no axis hides it.
QPoint PointOfBreak(const Criterion& criterion, const ChartGeometry& g, int j, float u, float maxUT);
// The polyline of utilities (one per breakpoint) in breakpoint order.
std::vector<QPoint> PolylineOf(const Criterion& criterion, const ChartGeometry& g, const float* utilities, float maxUT);
// The height of the chart at utility u, as the grid and the zones place it.
int YOfUtility(const ChartGeometry& g, float u);

// The breakpoint a click at (x, y) hits: 1 with B, or 0.
int HitBreakpoint(const Criterion& criterion, const ChartGeometry& g, int x, int y, int& B);
// A breakpoint's value cut to maxChars characters, decimals only (its whole
// part stays whole); a cut text that ends with its decimal point loses the point too.
std::string CutLabel(const std::string& text, int maxChars);
// The breakpoints' value labels, left to right, as they fit in labelRoom
// pixels each with digits digitWidth pixels wide.
std::vector<std::string> BreakpointLabels(const Criterion& criterion, int labelRoom, int digitWidth);

// Paints the chart of criterion into rect (its client area: the geometry is
// the screen's, taken from rect's size and widened for its labels).
void DrawUtilityChart(QPainter& painter, const QRect& rect, const Criterion& criterion, const ChartStyle& style);
// Paints the chart with a given geometry in the painter's coordinates (a box of
// a printed page).
void DrawUtilityChart(QPainter& painter, const ChartGeometry& g, const Criterion& criterion, const ChartStyle& style);

// An arrowhead of the axes: up with its tip at (x, y); right (dir 1) with its
// tip at (x + 5, y) or left (dir 0) with its tip at (x + 5, y).
void DrawUpArrowhead(QPainter& painter, int x, int y);
void DrawSideArrowhead(QPainter& painter, int x, int y, int dir);
// Text whose top is at y, as the chart places its texts.
void DrawTextTop(QPainter& painter, int x, int y, const QString& text);
