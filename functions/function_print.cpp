#include "functions/function_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <filesystem>

#include "desktop/owner.h"
#include "desktop/print_errors.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "functions/utility_chart_painter.h"
#include "model/criterion.h"
#include "model/problem.h"
#include "port/messages.h"
#include "results/final_ranking_print.h"
#include "ui_function_print.h"

namespace {

constexpr std::array<FunctionLayout, 6> kLayouts = {{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}};
constexpr int kDefaultLayout = 6;  // " 2x4"
// The layout buttons, in the order of kLayouts.
constexpr const char* kLayoutButtons[] = {"layout1x2Button", "layout1x3Button", "layout1x4Button",
                                          "layout2x2Button", "layout2x3Button", "layout2x4Button"};

// The page picture: the groove lines that divide the page for each layout
// (five across the page, one down the middle).
constexpr const char* kPageLineNames[] = {"acrossLine1", "acrossLine2", "acrossLine3",
                                          "acrossLine4", "acrossLine5", "downLine"};
const std::array<std::vector<int>, 6> kPageLines = {{{2}, {1, 3}, {0, 2, 4}, {2, 5}, {1, 3, 5}, {0, 2, 4, 5}}};

constexpr int kThin = 300;
constexpr int kBold = 800;
constexpr int kHeadingLeft = 1;
constexpr int kHeadingTop = 20;
constexpr int kChartsTop = 100;
constexpr int kCellHeightKept = 200;  // room below each chart for its values and title
constexpr int kCurveOverGrid = 3;     // the function's pen is at least this many grid pens wide
// The smallest text on a chart's page, in points: a calibrated font smaller on
// the device is raised to it.
constexpr int kReadablePoints = 8;

// Names and units are UTF-8, as the printf family of QString reads its %s.
QString ChartTitle(const Criterion& crit, float maxUT) {
  if (crit.unit.empty()) return QString::asprintf("%s   U max=(%.3f)", crit.name.c_str(), maxUT);
  return QString::asprintf("%s  [%s]   U max=(%.3f)", crit.name.c_str(), crit.unit.c_str(), maxUT);
}

// A printer font of the calibrated width and height, its height raised to a
// readable one.
QFont ReadableFont(int width, int height, int weight, QPaintDevice* device) {
  return PrinterFont(width, ReadableHeight(height, kReadablePoints, device), weight, device);
}

// font, narrowed where text would be wider than room pixels, so that a title
// keeps to its cell.
QFont NarrowedToFit(QFont font, const QString& text, int room, QPaintDevice* device) {
  const qreal wide = QFontMetricsF(font, device).horizontalAdvance(text);
  if (room <= 0 || wide <= room) return font;
  const int stretch = font.stretch() > 0 ? font.stretch() : 100;
  font.setStretch(std::max(1, static_cast<int>(stretch * room / wide)));
  return font;
}


// A printed chart is never taller than wide nor flatter than this: within
// these proportions it takes all the room of its cell.
constexpr double kNarrowestChart = 1.0;
constexpr double kWidestChart = 1.6;
constexpr int kRoomBelowChart = kCellHeightKept - kChartsTop;  // its values and title

// The box of the chart at (column, row) of a page in layout: as large as its
// cell allows within the chart's proportions, centred in it.
QRect ChartBox(QSize page, FunctionLayout layout, int column, int row, int sideMargin) {
  const int cellWidth = page.width() / layout.columns;
  const int cellHeight = (page.height() - kChartsTop) / layout.rows;
  int width = std::max(cellWidth - 2 * sideMargin, 1);
  int height = std::max(cellHeight - kRoomBelowChart, 1);
  const double room = static_cast<double>(width) / height;
  const double aspect = std::clamp(room, kNarrowestChart, kWidestChart);
  if (room > aspect) width = static_cast<int>(height * aspect);
  if (room < aspect) height = static_cast<int>(width / aspect);
  const int left = column * cellWidth + (cellWidth - width) / 2;
  const int top = kChartsTop + row * cellHeight + (cellHeight - kRoomBelowChart - height) / 2;
  return {left, top, width, height};
}

}  // namespace

FunctionLayout PageLayout(FunctionLayout chosen, int charts, QSize page, int sideMargin) {
  if (charts >= chosen.columns * chosen.rows) return chosen;
  FunctionLayout best = chosen;
  long long bestArea = -1;
  for (int columns = 1; columns <= chosen.columns; ++columns)
    for (int rows = 1; rows <= chosen.rows; ++rows) {
      if (columns * rows < charts) continue;
      const QRect box = ChartBox(page, {columns, rows}, 0, 0, sideMargin);
      const long long area = static_cast<long long>(box.width()) * box.height();
      if (area > bestArea) {
        bestArea = area;
        best = {columns, rows};
      }
    }
  return best;
}

ChartPrintStyle PrintStyleOf(const PrinterCalibration& calibration, QPaintDevice* device) {
  ChartPrintStyle style;
  style.valueFont = ReadableFont(calibration.nH1, calibration.nV1, kThin, device);
  style.titleFont = ReadableFont(calibration.nH2, calibration.nV2, kBold, device);
  style.npixAxis = calibration.npixA;
  // The function stands out from the grid however thin the calibrated pen.
  style.npixCurve = std::max(calibration.npixC, kCurveOverGrid * calibration.npixA);
  style.ndist1 = calibration.ndist1;
  style.ndist2 = calibration.ndist2;
  style.nV1 = ReadableHeight(calibration.nV1, kReadablePoints, device);
  return style;
}

FunctionLayout LayoutOf(int answer) { return kLayouts.at(static_cast<size_t>(answer - 1)); }

FunctionPrintDialog::FunctionPrintDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FunctionLayoutForm>()) {
  setObjectName(QStringLiteral("functionLayoutDialog"));
  ui_->setupUi(this);
  for (int layout = 1; layout <= 6; ++layout) {
    auto* button = findChild<QRadioButton*>(QString::fromLatin1(kLayoutButtons[layout - 1]));
    connect(button, &QRadioButton::clicked, this, &FunctionPrintDialog::ShowPage);
  }
  connect(ui_->printButton, &QPushButton::clicked, this, &FunctionPrintDialog::Print);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &FunctionPrintDialog::Cancel);
  ui_->layout2x4Button->setChecked(true);
  ShowPage();
}

FunctionPrintDialog::~FunctionPrintDialog() = default;

int FunctionPrintDialog::Selected() const {
  for (int layout = 1; layout <= 6; ++layout)
    if (findChild<QRadioButton*>(QString::fromLatin1(kLayoutButtons[layout - 1]))->isChecked())
      return layout;
  return kDefaultLayout;
}

void FunctionPrintDialog::ShowPage() {
  for (const char* name : kPageLineNames) findChild<QWidget*>(QString::fromLatin1(name))->hide();
  for (int line : kPageLines.at(static_cast<size_t>(Selected() - 1)))
    findChild<QWidget*>(QString::fromLatin1(kPageLineNames[line]))->show();
}

void FunctionPrintDialog::Print() {
  answer_ = Selected();
  accept();
}

void FunctionPrintDialog::Cancel() {
  answer_ = 0;
  reject();
}

void DrawPrintedChart(QPainter& painter, const Criterion& crit, int x0, int top, int width, int height, int ndx,
                  const ChartPrintStyle& style) {
  if (crit.Breaks < 2 || crit.utilities.count < crit.Breaks || crit.breakpoints.count < crit.Breaks) return;
  // The chart on the screen, in a box of the page: without its margins, its
  // "U*=" and its unit, the grid and the curve in the calibrated widths.
  const ChartGeometry geometry{x0, top + height, width, height};
  ChartStyle chart;
  chart.font = style.valueFont;
  chart.gridWidth = style.npixAxis;
  chart.curveWidth = style.npixCurve;
  chart.labelDistance = style.ndist1;
  chart.screenParts = false;
  DrawUtilityChart(painter, geometry, crit, chart);
  painter.save();
  painter.setPen(Qt::black);
  const QString title = ChartTitle(crit, crit.utilities[crit.Breaks - 1]);
  painter.setFont(NarrowedToFit(style.titleFont, title, width + style.titleRoom - 5, painter.device()));
  TextAt(painter, ndx + 5, geometry.axisY + style.ndist1 + style.ndist2 + style.nV1, title);
  painter.restore();
}

int PrintCharts(QWidget* frame, const std::vector<const Criterion*>& charts, const std::string& problemFile,
                int columns, int rows) {
  if (charts.empty() || columns < 1 || rows < 1) return 0;
  const PrinterCalibration calibration = CurrentCalibration();
  PrinterEntry entry;
  if (!ChoosePrinter(entry)) {
    ShowInfo(OwnerOf(frame), kPrinterDriverNotFound);
    return 0;
  }
  if (!TestChoosePrinter(frame)) return 0;
  std::unique_ptr<PrintDocument> document;
  if (CurrentPrinterPort().Open(entry, QString::fromLatin1(kFunctionDocument), frame, document) !=
      PrinterOpening::Opened)
    return 0;
  QPaintDevice* device = document->Device();
  QPainter painter;
  if (!painter.begin(device)) return 0;

  ChartPrintStyle style = PrintStyleOf(calibration, device);
  const int prnHor =
      2 * (style.ndist1 + style.nV1 + style.ndist2 + ReadableHeight(calibration.nV2, kReadablePoints, device));
  style.titleRoom = prnHor;
  const QSize page(device->width(), device->height());
  const FunctionLayout chosen{columns, rows};
  const int perPage = columns * rows;
  bool printed = true;
  for (size_t first = 0; first < charts.size() && printed; first += static_cast<size_t>(perPage)) {
    if (first > 0) printed = document->NewPage();
    if (first == 0) {
      // The heading names the problem's file, without the folders it lies in.
      const std::string shownName = std::filesystem::path(problemFile).filename().string();
      const QString heading = QString::fromStdString(FormatMessage(kFunctionHeading, shownName.c_str()));
      painter.setFont(NarrowedToFit(style.titleFont, heading, device->width() - 2 * kHeadingLeft, device));
      painter.setPen(Qt::black);
      TextAt(painter, kHeadingLeft, kHeadingTop, heading);
    }
    // A last page that is not full shares the page among the charts it holds.
    const int onPage = static_cast<int>(std::min(charts.size() - first, static_cast<size_t>(perPage)));
    const FunctionLayout layout = PageLayout(chosen, onPage, page, prnHor);
    for (int k = 0; k < onPage; ++k) {
      const QRect box = ChartBox(page, layout, k % layout.columns, k / layout.columns, prnHor);
      DrawPrintedChart(painter, *charts[first + static_cast<size_t>(k)], box.left(), box.top(), box.width(), box.height(),
                   box.left(), style);
    }
  }
  printed = painter.end() && printed;
  printed = document->Finish() && printed;
  if (!printed) PrnInfo(frame, kSpoolGeneralError);
  return printed ? 1 : 0;
}

void PrintFunction(QWidget* frame, const std::vector<const Criterion*>& charts, const std::string& problemFile) {
  FunctionPrintDialog layout(frame);
  if (layout.exec() == QDialog::Rejected || layout.Answer() == 0) return;
  const FunctionLayout chosen = LayoutOf(layout.Answer());
  PrintCharts(frame, charts, problemFile, chosen.columns, chosen.rows);
}

void PrintFunction(QWidget* frame, const Problem& problem, const std::string& problemFile) {
  std::vector<const Criterion*> charts;
  const int inUse = std::min(problem.criteriaInUse, static_cast<int>(problem.criteria.size()));
  for (int i = 0; i < inUse; ++i) charts.push_back(&problem.criteria[static_cast<size_t>(i)]);
  PrintFunction(frame, charts, problemFile);
}
