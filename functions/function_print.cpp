#include "functions/function_print.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cmath>

#include "app/owner.h"
#include "model/criterion.h"
#include "model/problem.h"
#include "port/messages.h"
#include "results/final_ranking_print.h"
#include "results/printer_dialog.h"
#include "results/printer_port.h"
#include "ui_D_PRN.h"

namespace {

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

// The geometry of one chart, as the screen chart has it.
class PaperChart {
 public:
  PaperChart(const CRIT& crit, int leftX, int bottomY, int xSize, int ySize)
      : crit_(crit), LeftX(leftX), BottomY(bottomY), XSize(xSize), YSize(ySize) {}

  int Breaks() const { return crit_.Breaks; }
  float MaxUT() const { return crit_.UTValue[crit_.Breaks - 1]; }

  // Horizontal offset of position i from the axis.
  int GetXForBreak(int i) const {
    const int intervals = std::max(1, crit_.Breaks - 1);
    return static_cast<int>(static_cast<double>(i) / intervals * XSize);
  }
  // Height of utility u above the axis; 1 lies 10 pixels below the top of the axis.
  int GetYForUt(float u) const {
    if (MaxUT() == 0) return 0;
    return static_cast<int>(u * (YSize - 10));
  }
  // A cost criterion shows its best value (the last breakpoint) on the left.
  int PositionOf(int breakpoint) const { return crit_.CrKind == 1 ? breakpoint : crit_.Breaks - 1 - breakpoint; }

  // The function's point of breakpoint j: kept off the axes so that it shows.
  QPoint PointOf(int j) const {
    int x = LeftX + GetXForBreak(PositionOf(j));
    if (j == 0) x += 1;
    int y = BottomY - GetYForUt(crit_.UTValue[j]);
    if (y == BottomY) y -= 1;
    return {x, y};
  }

  const CRIT& crit_;
  const int LeftX, BottomY, XSize, YSize;
};

// A line of no length is the tip of an arrowhead: a point.
void DrawSpan(QPainter& painter, int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2)
    painter.drawPoint(x1, y1);
  else
    painter.drawLine(x1, y1, x2, y2);
}

void DrawVerArrow(QPainter& painter, int x, int y) {
  for (int i = 0; i <= 4; ++i) DrawSpan(painter, x + i, y + i, x - i, y + i);
}

void DrawHorArrow(QPainter& painter, int x, int y) {
  for (int n = 4; n >= 0; --n) DrawSpan(painter, x - n + 5, y + n, x - n + 5, y - n);
}

int TextWidth(const QPainter& painter, const QString& text) {
  return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(text);
}

// The first maxChars characters; a cut that ends in the decimal point loses it.
QString TakeHead(const QString& text, int maxChars) {
  if (text.size() <= maxChars) return text;
  QString head = text.left(std::max(0, maxChars));
  if (head.endsWith(QLatin1Char('.'))) head.chop(1);
  return head;
}

void prnBottomValues(QPainter& painter, const PaperChart& chart, int ndist1) {
  const int intervals = std::max(1, chart.Breaks() - 1);
  const int maxLen = chart.XSize / intervals - 8;
  const int digit = std::max(1, TextWidth(painter, QStringLiteral("22")) - TextWidth(painter, QStringLiteral("2")));
  const int maxChars = maxLen / digit;
  for (int i = 0; i < chart.Breaks(); ++i) {
    const float value = chart.crit_.Alfa[chart.PositionOf(i)];
    const QString text = TakeHead(QString::asprintf("%.*f", chart.crit_.DigNumber, value), maxChars);
    const int centre = chart.LeftX + chart.GetXForBreak(i);
    TextAt(painter, centre - TextWidth(painter, text) / 2, chart.BottomY + ndist1, text);
  }
}

void prnDrawValues(QPainter& painter, const PaperChart& chart, int ndx, int npixAxis, int ndist1) {
  painter.setPen(QPen(Qt::red, npixAxis, Qt::DashDotDotLine));
  const int right = chart.LeftX + chart.GetXForBreak(chart.Breaks() - 1);
  for (float u = 0.25f; u <= 1.0f; u += 0.25f) {
    const int y = chart.BottomY - static_cast<int>(u * (chart.YSize - 10));
    painter.drawLine(chart.LeftX - 2, y, chart.LeftX + 3, y);
    for (int t = chart.LeftX; t < right; t += 5) painter.drawLine(t, y, t + 1, y);
    if (u == 0.5f) {
      // Texts are black whatever the pen.
      const QPen grid = painter.pen();
      painter.setPen(Qt::black);
      TextAt(painter, ndx + 6, y - 3, QStringLiteral(".5"));
      painter.setPen(grid);
    }
  }
  painter.setPen(QPen(Qt::red, npixAxis, Qt::DotLine));
  for (int i = 1; i < chart.Breaks(); ++i) {
    const int x = chart.LeftX + chart.GetXForBreak(i);
    painter.drawLine(x, chart.BottomY, x, chart.BottomY - chart.YSize);
  }
  painter.setPen(Qt::black);
  prnBottomValues(painter, chart, ndist1);
}

void prnDrawFunction(QPainter& painter, const PaperChart& chart, int npixCurve) {
  painter.setPen(QPen(Qt::black, npixCurve, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPolygon points;
  for (int j = 0; j < chart.Breaks(); ++j) points << chart.PointOf(j);
  painter.drawPolyline(points);
}

QString ChartTitle(const CRIT& crit, float maxUT) {
  const QString name = QString::fromStdString(crit.CritName);
  if (crit.CritUnit.empty()) return QString::asprintf("%s   U max=(%.3f)", qPrintable(name), maxUT);
  return QString::asprintf("%s  [%s]   U max=(%.3f)", qPrintable(name), qPrintable(QString::fromStdString(crit.CritUnit)),
                           maxUT);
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
  const PaperChart chart(crit, x0, top + height, width, height);
  painter.save();
  painter.setFont(style.valueFont);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(chart.LeftX, chart.BottomY - chart.YSize, chart.LeftX, chart.BottomY);
  painter.drawLine(chart.LeftX, chart.BottomY, chart.LeftX + chart.XSize + 20, chart.BottomY);
  DrawVerArrow(painter, chart.LeftX, chart.BottomY - chart.YSize);
  DrawHorArrow(painter, chart.LeftX + chart.XSize + 20, chart.BottomY);
  prnDrawValues(painter, chart, ndx, style.npixAxis, style.ndist1);
  prnDrawFunction(painter, chart, style.npixCurve);
  painter.setPen(Qt::black);
  painter.setFont(style.titleFont);
  TextAt(painter, ndx + 5, chart.BottomY + style.ndist1 + style.ndist2 + style.nV1, ChartTitle(crit, chart.MaxUT()));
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
  style.npixCurve = calibration.npixC;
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
      TextAt(painter, kHeadingLeft, kHeadingTop, QString::fromStdString(FormatMessage(kFunctionHeading, cFile.c_str())));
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
