#include "functions/function_print.h"

#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <QPushButton>
#include <QRadioButton>
#include <array>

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

constexpr int kCurveOverGrid = 3;

constexpr std::array<FunctionLayout, 6> kLayouts = {{{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}}};
constexpr int kFirstLayoutButton = 102;
constexpr int kDefaultLayout = 6;  // " 2x4"

// The page picture: the groove lines that divide the page for each layout
// (160 to 164 across, 165 down the middle).
const std::array<std::vector<int>, 6> kPageLines = {{
    {162}, {161, 163}, {160, 162, 164}, {162, 165}, {161, 163, 165}, {160, 162, 164, 165}}};
constexpr int kPageLineIds[] = {160, 161, 162, 163, 164, 165};

constexpr int kThin = 300;
constexpr int kBold = 800;
constexpr int kHeadingLeft = 1;
constexpr int kHeadingTop = 20;
constexpr int kChartsTop = 100;
constexpr int kCellHeightKept = 200;  // room below each chart for its values and title

// Names and units are UTF-8, as the printf family of QString reads its %s.
QString ChartTitle(const CRIT& crit, float maxUT) {
  if (crit.CritUnit.empty()) return QString::asprintf("%s   U max=(%.3f)", crit.CritName.c_str(), maxUT);
  return QString::asprintf("%s  [%s]   U max=(%.3f)", crit.CritName.c_str(), crit.CritUnit.c_str(), maxUT);
}

}  // namespace

FunctionLayout LayoutOf(int answer) { return kLayouts.at(static_cast<size_t>(answer - 1)); }

PagePrn::PagePrn(QWidget* parent, int* answer) : QDialog(parent), ui_(std::make_unique<Ui::D_PRN>()), Answer(answer) {
  ui_->setupUi(this);
  for (int layout = 1; layout <= 6; ++layout) {
    auto* button = findChild<QRadioButton*>(QStringLiteral("id%1").arg(kFirstLayoutButton + layout - 1));
    connect(button, &QRadioButton::clicked, this, &PagePrn::ShowPage);
  }
  connect(ui_->id109, &QPushButton::clicked, this, &PagePrn::Print);
  connect(ui_->id110, &QPushButton::clicked, this, &PagePrn::Cancel);
  ui_->id107->setChecked(true);
  ShowPage();
}

PagePrn::~PagePrn() = default;

int PagePrn::Selected() const {
  for (int layout = 1; layout <= 6; ++layout)
    if (findChild<QRadioButton*>(QStringLiteral("id%1").arg(kFirstLayoutButton + layout - 1))->isChecked())
      return layout;
  return kDefaultLayout;
}

void PagePrn::ShowPage() {
  for (int id : kPageLineIds) findChild<QWidget*>(QStringLiteral("id%1").arg(id))->hide();
  for (int id : kPageLines.at(static_cast<size_t>(Selected() - 1)))
    findChild<QWidget*>(QStringLiteral("id%1").arg(id))->show();
}

void PagePrn::Print() {
  *Answer = Selected();
  accept();
}

void PagePrn::Cancel() {
  *Answer = 0;
  reject();
}

void prnDrawScale(QPainter& painter, const CRIT& crit, int x0, int top, int width, int height, int ndx,
                  const ChartPrintStyle& style) {
  if (crit.Breaks < 2 || crit.UTValue.VarNumber < crit.Breaks || crit.Alfa.VarNumber < crit.Breaks) return;
  // The chart on the screen, in a box of the page: without its margins, its
  // "U*=" and its unit, the grid and the curve in the calibrated widths.
  const ChartGeometry geometry{x0, top + height, width, height};
  ChartStyle chart;
  chart.font = style.valueFont;
  chart.gridWidth = style.npixAxis;
  chart.curveWidth = style.npixCurve;
  chart.labelDistance = style.ndist1;
  chart.halfMarkX = ndx + 6;
  chart.screenParts = false;
  DrawUtilityChart(painter, geometry, crit, chart);
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(style.titleFont);
  TextAt(painter, ndx + 5, geometry.BottomY + style.ndist1 + style.ndist2 + style.nV1,
         ChartTitle(crit, crit.UTValue[crit.Breaks - 1]));
  painter.restore();
}

int ProcessPrint(QWidget* frame, const std::vector<const CRIT*>& charts, const std::string& cFile, int nHorPic,
                 int nVerPic) {
  if (charts.empty() || nHorPic < 1 || nVerPic < 1) return 0;
  const PrnCalib calibration = CurrentCalibration();
  PrinterEntry entry;
  if (!ChoosePrinter(entry)) {
    Info1(OwnerOf(frame), kPrinterDriverNotFound);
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

  ChartPrintStyle style;
  style.valueFont = PrinterFont(calibration.nH1, calibration.nV1, kThin, device);
  style.titleFont = PrinterFont(calibration.nH2, calibration.nV2, kBold, device);
  style.npixAxis = calibration.npixA;
  // The function stands out from its grid: at least three times its pen.
  style.npixCurve = std::max(calibration.npixC, kCurveOverGrid * calibration.npixA);
  style.ndist1 = calibration.ndist1;
  style.ndist2 = calibration.ndist2;
  style.nV1 = calibration.nV1;

  const int nXSize = device->width() / nHorPic;
  const int nYSize = device->height() / nVerPic;
  const int prnHor = 2 * (calibration.ndist1 + calibration.nV1 + calibration.ndist2 + calibration.nV2);
  int nActX = 0;
  int nActY = 0;
  bool pageOpen = true;  // the painter opened the first page
  bool printed = true;
  for (size_t i = 0; i < charts.size() && printed; ++i) {
    if (!pageOpen) {
      printed = document->NewPage();
      pageOpen = true;
    }
    if (i == 0) {
      painter.setFont(style.titleFont);
      painter.setPen(Qt::black);
      // The heading names the problem's file, without the folders it lies in.
      const std::string shownName = std::filesystem::path(cFile).filename().string();
      TextAt(painter, kHeadingLeft, kHeadingTop,
             QString::fromStdString(FormatMessage(kFunctionHeading, shownName.c_str())));
    }
    if (nActX == nHorPic) {
      nActX = 1;
      ++nActY;
    } else {
      ++nActX;
    }
    const int nLeft = (nActX - 1) * nXSize + prnHor;
    const int nTop = nActY * nYSize + kChartsTop;
    prnDrawScale(painter, *charts[i], nLeft, nTop, nXSize - 2 * prnHor, nYSize - kCellHeightKept, nLeft, style);
    if (nActX == nHorPic && nActY == nVerPic - 1) {
      pageOpen = false;
      nActX = nActY = 0;
    }
  }
  printed = painter.end() && printed;
  printed = document->Finish() && printed;
  if (!printed) PrnInfo(frame, kSpoolGeneralError);
  return printed ? 1 : 0;
}

void PrintFunction(QWidget* frame, const std::vector<const CRIT*>& charts, const std::string& cFile) {
  int answer = 0;
  PagePrn layout(frame, &answer);
  if (layout.exec() == QDialog::Rejected || answer == 0) return;
  const FunctionLayout chosen = LayoutOf(answer);
  ProcessPrint(frame, charts, cFile, chosen.columns, chosen.rows);
}

void PrintFunction(QWidget* frame, const MAIN& problem, const std::string& cFile) {
  std::vector<const CRIT*> charts;
  const int inUse = std::min(problem.UCrNumber, static_cast<int>(problem.Crit.size()));
  for (int i = 0; i < inUse; ++i) charts.push_back(&problem.Crit[static_cast<size_t>(i)]);
  PrintFunction(frame, charts, cFile);
}
