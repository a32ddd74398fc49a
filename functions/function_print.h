#pragma once
// The marginal utility charts on paper: all charts of the workspace, several to
// a page in the grid of columns and rows the user picks in the layout dialog,
// each drawn like the chart on the screen, scaled to its cell, with the fonts,
// line widths and distances of the printer calibration.
#include <QDialog>
#include <QSize>
#include <QFont>
#include <memory>
#include <string>
#include <vector>

#include "files/printer_calibration.h"

class Criterion;
class Problem;
class QPaintDevice;
class QPainter;
class QWidget;

namespace Ui {
class FunctionLayoutForm;
}

inline constexpr const char* kFunctionDocument = "KOR+ function";
inline constexpr const char* kFunctionHeading = "KOR+ functions for problem %s";

// Columns and rows per page of a layout answer: 1 " 1x2", 2 " 1x3", 3 " 1x4",
// 4 " 2x2", 5 " 2x3", 6 " 2x4".
struct FunctionLayout {
  int columns;
  int rows;
};
FunctionLayout LayoutOf(int answer);
// The layout of a page that holds charts charts of a printout in layout
// chosen: chosen itself for a full page; for the last page, the columns and
// rows (no more than chosen's) that give its charts the largest boxes.
FunctionLayout PageLayout(FunctionLayout chosen, int charts, QSize page, int sideMargin);

// The layout dialog: its answer is 1 to 6 after Print, 0 after Cancel.
class FunctionPrintDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FunctionPrintDialog(QWidget* parent);
  ~FunctionPrintDialog() override;

  int Answer() const { return answer_; }
  void ShowPage();
  void Print();
  void Cancel();

 private:
  int Selected() const;  // 1 to 6

  std::unique_ptr<Ui::FunctionLayoutForm> ui_;
  int answer_ = 0;
};

// What a chart on paper takes from the printer calibration.
struct ChartPrintStyle {
  QFont valueFont;  // the breakpoints' values and the grid's ".5"
  QFont titleFont;  // the criterion's name and maximum
  int npixAxis = 1;   // pen width of the grid
  int npixCurve = 2;  // pen width of the function
  int ndist1 = 4;     // from the horizontal axis down to the values
  int ndist2 = 8;     // from the values down to the title
  int nV1 = 18;       // height of the value font
  int titleRoom = 0;  // how far a title may reach beyond the chart's right end
};

// The fonts and pens of the charts on device from the calibration: its sizes
// in device pixels, fonts raised to a readable size, the function's pen at
// least three times the grid's.
ChartPrintStyle PrintStyleOf(const PrinterCalibration& calibration, QPaintDevice* device);

// Draws the chart of criterion with its vertical axis at x0, its top at top and its
// horizontal axis height pixels lower; the breakpoints span width pixels. ndx
// is the left edge the texts are placed from.
void DrawPrintedChart(QPainter& painter, const Criterion& criterion, int x0, int top, int width, int height, int ndx,
                  const ChartPrintStyle& style);

// Prints the charts, columns by rows to a page, with the heading naming
// problemFile on the first page; frame owns the messages. 1 when a document
// was printed.
int PrintCharts(QWidget* frame, const std::vector<const Criterion*>& charts, const std::string& problemFile,
                int columns, int rows);

// The workspace's Print command: the layout dialog, then the printout.
void PrintFunction(QWidget* frame, const std::vector<const Criterion*>& charts, const std::string& problemFile);
// The same for the charts of problem's criteria in use (the first criteriaInUse,
// as the workspace shows them).
void PrintFunction(QWidget* frame, const Problem& problem, const std::string& problemFile);
