// The utility charts on paper: the layout dialog, the cells of the page the
// charts fill row by row, and each chart's axes, grid, values, curve and title.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "desktop/program_settings.h"
#include "desktop/printer_dialog.h"
#include "desktop/printer_port.h"
#include "dialog_probes.h"
#include "functions/function_print.h"
#include "functions/workspace.h"
#include "model/criterion.h"
#include "model/problem.h"
#include "support/fake_platform.h"
#include "support/recording_printer.h"
#include "support/scripted_file_chooser.h"
#include "support/work.h"

namespace {

struct InFolder {
  QTemporaryDir folder;
  QString previous = QDir::currentPath();
  InFolder() { QDir::setCurrent(folder.path()); }
  ~InFolder() { QDir::setCurrent(previous); }
};

// A criterion with the given breakpoints (worst first) and utilities.
void MakeCriterion(Criterion& crit, const std::string& name, const std::string& unit, int kind, const QList<float>& alfa,
                   const QList<float>& utilities, int digits = 2) {
  crit.Define(name, unit);
  crit.CrKind = kind;
  crit.Breaks = static_cast<int>(alfa.size());
  crit.decimals = digits;
  crit.breakpoints.Produce(crit.Breaks);
  crit.utilities.Produce(crit.Breaks);
  for (int b = 0; b < crit.Breaks; ++b) {
    crit.breakpoints[b] = alfa[b];
    crit.utilities[b] = utilities[b];
  }
}

// n gain criteria "C1", "C2", ... with two breakpoints each.
struct Charts {
  std::deque<Criterion> criteria;
  std::vector<const Criterion*> charts;
  explicit Charts(int n) {
    for (int c = 0; c < n; ++c) {
      criteria.emplace_back();
      MakeCriterion(criteria.back(), QStringLiteral("C%1").arg(c + 1).toStdString(), "", 1, {0.0f, 10.0f},
                    {0.0f, 0.1f * (c + 1)});
      charts.push_back(&criteria.back());
    }
  }
};

void ConfirmPrinter(ModalAnswerer& answerer, const QString& button) {
  OnDialog<PrinterDialog>(answerer, "the printer dialog",
                      [button](PrinterDialog& dialog) { dialog.findChild<QPushButton*>(button)->click(); });
}

// The titles' cells: "page: x,top" of each chart's title, in the order printed.
QStringList TitlePlaces(const Printout& out) {
  QStringList places;
  for (const RecordedText& text : out.texts)
    if (text.text.contains("U max="))
      places << QStringLiteral("%1: %2,%3").arg(text.page).arg(text.baseline.x()).arg(TextTop(text));
  return places;
}

// The vertical axes: solid black lines of width 1 going straight up, "page: x,top-bottom".
QStringList VerticalAxes(const Printout& out) {
  QStringList axes;
  for (const RecordedLine& line : out.lines) {
    const QLineF& l = line.line;
    if (line.pen.color() == Qt::black && line.pen.style() == Qt::SolidLine && l.x1() == l.x2() && l.y1() < l.y2() - 10)
      axes << QStringLiteral("%1: %2,%3-%4").arg(line.page).arg(l.x1()).arg(l.y1()).arg(l.y2());
  }
  return axes;
}

// The texts of the vertical axis whose right end is at right: "0 on y" for
// the text whose foot is at y, "t at y" for one centred on y.
QStringList UtilityLabels(const Printout& out, int page, int right) {
  QStringList labels;
  for (const RecordedText& text : out.texts) {
    if (text.page != page || !QStringList{"0", "0.5", "1"}.contains(text.text)) continue;
    const QFontMetricsF metrics(text.font);
    if (qAbs(text.baseline.x() + metrics.horizontalAdvance(text.text) - right) > 1) continue;
    // The chart places texts by whole-pixel metrics.
    const QFontMetrics whole(text.font);
    const int top = qRound(text.baseline.y()) - whole.ascent();
    labels << (text.text == "0" ? QStringLiteral("0 on %1").arg(top + whole.height())
                                : QStringLiteral("%1 at %2").arg(text.text).arg(top + whole.height() / 2));
  }
  return labels;
}

const RecordedLine* FindLine(const Printout& out, const QLineF& wanted) {
  for (const RecordedLine& line : out.lines)
    if (line.line == wanted) return &line;
  return nullptr;
}

}  // namespace

class FunctionPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutDialog_data();
  void layoutDialog();
  void chartsFillTheCellsRowByRow_data();
  void chartsFillTheCellsRowByRow();
  void chartsKeepTheirProportions_data();
  void chartsKeepTheirProportions();
  void oneChartOnPaper();
  void breakpointValues_data();
  void breakpointValues();
  void calibrationSetsPensAndFonts_data();
  void calibrationSetsPensAndFonts();
  void stops_data();
  void stops();
  void printCommandRunsTheLayoutDialog_data();
  void printCommandRunsTheLayoutDialog();
  void pdfPages();
  void workspacePrintCommand();
};

void FunctionPrintTest::layoutDialog_data() {
  QTest::addColumn<QString>("button");  // the layout clicked; empty: none
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("answer");
  QTest::newRow("as it opens: 2x4") << "" << QStringList{"acrossLine1", "acrossLine3", "acrossLine5", "downLine"} << 6;
  QTest::newRow("1x2") << "layout1x2Button" << QStringList{"acrossLine3"} << 1;
  QTest::newRow("1x3") << "layout1x3Button" << QStringList{"acrossLine2", "acrossLine4"} << 2;
  QTest::newRow("1x4") << "layout1x4Button" << QStringList{"acrossLine1", "acrossLine3", "acrossLine5"} << 3;
  QTest::newRow("2x2") << "layout2x2Button" << QStringList{"acrossLine3", "downLine"} << 4;
  QTest::newRow("2x3") << "layout2x3Button" << QStringList{"acrossLine2", "acrossLine4", "downLine"} << 5;
}

void FunctionPrintTest::layoutDialog() {
  QFETCH(QString, button);
  QFETCH(QStringList, lines);
  QFETCH(int, answer);
  int got = -1;
  FunctionPrintDialog dialog(nullptr, &got);
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QString("Function layout"));
  const QStringList texts = {" 1x2", " 1x3", " 1x4", " 2x2", " 2x3", " 2x4"};
  const QStringList buttons = {"layout1x2Button", "layout1x3Button", "layout1x4Button",
                               "layout2x2Button", "layout2x3Button", "layout2x4Button"};
  for (int i = 0; i < 6; ++i) QCOMPARE(dialog.findChild<QRadioButton*>(buttons[i])->text(), texts[i]);
  if (!button.isEmpty()) dialog.findChild<QRadioButton*>(button)->click();
  QStringList shown;
  for (const QString& line : {"acrossLine1", "acrossLine2", "acrossLine3", "acrossLine4", "acrossLine5", "downLine"})
    if (dialog.findChild<QWidget*>(line)->isVisible()) shown << line;
  QCOMPARE(shown, lines);
  QCOMPARE(dialog.findChild<QPushButton*>("printButton")->text(), QString("&Print"));
  dialog.findChild<QPushButton*>("printButton")->click();
  QCOMPARE(got, answer);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  const FunctionLayout layout = LayoutOf(answer);
  QCOMPARE(QStringLiteral(" %1x%2").arg(layout.columns).arg(layout.rows), texts[answer - 1]);

  FunctionPrintDialog cancelled(nullptr, &got);
  cancelled.findChild<QPushButton*>("cancelButton")->click();
  QCOMPARE(got, 0);
}

void FunctionPrintTest::chartsFillTheCellsRowByRow_data() {
  QTest::addColumn<int>("charts");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("pages");
  QTest::addColumn<QStringList>("titles");
  // A page of 2400 x 3300 at 300 pixels per inch and the default calibration,
  // its fonts of 18 and 24 pixels raised to 8 points (33 pixels): side margin
  // 2 x (4 + 33 + 8 + 33) = 156, the title 45 pixels below the axis. Below the
  // page's head of 100 each cell keeps 100 for the values and the title; the
  // chart takes the rest within its proportions (square at the narrowest),
  // centred. A last page that is not full shares its room among its charts.
  // 2x2: cells of 1200 x 1600, charts of 888 x 888 with their axes at 1294 and 2894.
  QTest::newRow("five in 2x2")
      << 5 << 2 << 2 << 2
      << QStringList{"1: 161,1339", "1: 1361,1339", "1: 161,2939", "1: 1361,2939", "2: 161,2739"};
  QTest::newRow("four in 2x2: one page") << 4 << 2 << 2 << 1
                                         << QStringList{"1: 161,1339", "1: 1361,1339", "1: 161,2939", "1: 1361,2939"};
  // 1x2: charts of 2088 x 1500, axes at 1600 and 3200; alone on a page, 2088 x 2088 with its axis at 2694.
  QTest::newRow("three in 1x2") << 3 << 1 << 2 << 2 << QStringList{"1: 161,1645", "1: 161,3245", "2: 161,2739"};
  QTest::newRow("two in 2x4: the page shared as 1x2") << 2 << 2 << 4 << 1 << QStringList{"1: 161,1645", "1: 161,3245"};
}

void FunctionPrintTest::chartsFillTheCellsRowByRow() {
  QFETCH(int, charts);
  QFETCH(int, columns);
  QFETCH(int, rows);
  QFETCH(int, pages);
  QFETCH(QStringList, titles);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Charts set(charts);
  QWidget frame;
  QCOMPARE(ProcessPrint(&frame, set.charts, "CARS.kor", columns, rows), 1);
  QCOMPARE(printer.printouts.size(), size_t(1));
  const Printout& out = printer.printouts[0];
  QCOMPARE(out.docName, QString("KOR+ function"));
  QVERIFY(out.ended);
  QCOMPARE(out.pages, pages);
  QCOMPARE(TitlePlaces(out), titles);
  // The heading on the first page only, at (1, 20).
  int headings = 0;
  for (const RecordedText& text : out.texts) {
    if (text.text != "KOR+ functions for problem CARS.kor") continue;
    ++headings;
    QCOMPARE(text.page, 1);
    QCOMPARE(text.baseline.x(), 1.0);
    QCOMPARE(TextTop(text), 20.0);
  }
  QCOMPARE(headings, 1);
  QVERIFY(platform.messages.empty());
}

void FunctionPrintTest::chartsKeepTheirProportions_data() {
  QTest::addColumn<int>("layout");
  for (int layout = 1; layout <= 6; ++layout) {
    const FunctionLayout l = LayoutOf(layout);
    QTest::addRow("%dx%d", l.columns, l.rows) << layout;
  }
}

// Whatever the layout, no printed chart is taller than wide or more than 1.6
// times as wide as high, and each fills its cell in one direction; a last page
// with one chart gives it more room than a full page gives each of its charts.
void FunctionPrintTest::chartsKeepTheirProportions() {
  QFETCH(int, layout);
  const FunctionLayout l = LayoutOf(layout);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Charts set(l.columns * l.rows + 1);
  QCOMPARE(ProcessPrint(nullptr, set.charts, "CARS.kor", l.columns, l.rows), 1);
  const Printout& out = printer.printouts.at(0);
  QCOMPARE(out.pages, 2);
  struct Plot {
    int page;
    double width, height;
  };
  QList<Plot> plots;
  for (const RecordedLine& line : out.lines) {
    const QLineF& a = line.line;
    if (line.pen.color() != Qt::black || line.pen.style() != Qt::SolidLine || a.x1() != a.x2() || a.y1() >= a.y2() - 10)
      continue;
    // The horizontal axis from the vertical one's foot runs 20 pixels past the plot.
    for (const RecordedLine& other : out.lines)
      if (other.page == line.page && other.line.y1() == a.y2() && other.line.y2() == a.y2() && other.line.x1() == a.x1() &&
          other.line.x2() > a.x1() + 20)
        plots << Plot{line.page, other.line.x2() - a.x1() - 20, a.y2() - a.y1()};
  }
  QCOMPARE(plots.size(), l.columns * l.rows + 1);
  const double cellWidth = 2400.0 / l.columns, cellHeight = 3200.0 / l.rows;
  for (const Plot& plot : plots) {
    QVERIFY2(plot.width >= plot.height && plot.width <= 1.6 * plot.height + 1,
             qPrintable(QStringLiteral("%1 x %2").arg(plot.width).arg(plot.height)));
    if (plot.page == 1) QVERIFY(plot.width <= cellWidth && plot.height <= cellHeight);
  }
  const Plot full = plots.front();
  QVERIFY(full.width >= cellWidth - 2 * 156 - 1 || full.height >= cellHeight - 100 - 1);
  QCOMPARE(plots.back().page, 2);
  QVERIFY(plots.back().width * plots.back().height > full.width * full.height);
}

void FunctionPrintTest::oneChartOnPaper() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  std::deque<Criterion> criteria(2);
  MakeCriterion(criteria[0], "vélocité", "km/h", 1, {100, 150, 200}, {0.0f, 0.2f, 0.5f});
  MakeCriterion(criteria[1], "price", "", 0, {40, 30, 20, 10}, {0.0f, 0.1f, 0.1f, 0.4f});
  QCOMPARE(ProcessPrint(nullptr, {&criteria[0], &criteria[1]}, "CARS.kor", 1, 2), 1);
  const Printout& out = printer.printouts.at(0);
  QCOMPARE(out.pages, 1);
  // 2400 - 312 pixels wide, 1600 - 100 high; tops at 100 and 1700.
  QCOMPARE(VerticalAxes(out), (QStringList{"1: 156,100-1600", "1: 156,1700-3200"}));
  for (const QLineF& axis : {QLineF(156, 1600, 2264, 1600), QLineF(156, 3200, 2264, 3200)}) {
    const RecordedLine* line = FindLine(out, axis);
    QVERIFY(line);
    QCOMPARE(line->pen.width(), 1);
  }
  // The curves: positions 0, 1044 and 2088 right of the axis, a utility of 1
  // 1490 pixels up; a zero utility one pixel above the axis, breakpoint 0 one
  // pixel right of its position. The cost criterion falls from left to right.
  QCOMPARE(out.polylines.size(), size_t(2));
  QCOMPARE(out.polylines[0].points, QPolygonF(QList<QPointF>{{157, 1599}, {1200, 1600 - 298}, {2244, 1600 - 745}}));
  QCOMPARE(out.polylines[1].points,
           QPolygonF(QList<QPointF>{{2245, 3199}, {1548, 3200 - 149}, {852, 3200 - 149}, {156, 3200 - 596}}));
  for (const RecordedPolyline& curve : out.polylines) {
    QCOMPARE(curve.pen.width(), 3);  // three grid pens
    QCOMPARE(curve.pen.color(), QColor(Qt::black));
    QCOMPARE(curve.pen.style(), Qt::SolidLine);
  }
  // The grid: red dash-dot-dot ticks at the quarters, dotted red lines up from every breakpoint but the first.
  for (int y : {1600 - 372, 1600 - 745, 1600 - 1117, 1600 - 1490}) {
    const RecordedLine* tick = FindLine(out, QLineF(154, y, 159, y));
    QVERIFY2(tick, qPrintable(QString::number(y)));
    QCOMPARE(tick->pen.color(), QColor(Qt::red));
    QCOMPARE(tick->pen.style(), Qt::DashDotDotLine);
  }
  for (int x : {156 + 1044, 156 + 2088}) {
    const RecordedLine* up = FindLine(out, QLineF(x, 1600, x, 100));
    QVERIFY(up);
    QCOMPARE(up->pen.style(), Qt::DotLine);
  }
  QVERIFY(!FindLine(out, QLineF(156, 1600, 156, 100)));
  // 0, .5 and 1 left of the axis, 4 pixels from it: 0 on the axis's level,
  // the others centred on their grid lines.
  QCOMPARE(UtilityLabels(out, 1, 156 - 4), (QStringList{"0 on 1600", "0.5 at 855", "1 at 110", "0 on 3200",
                                                         "0.5 at 2455", "1 at 1710"}));
  QCOMPARE(TitlePlaces(out), (QStringList{"1: 161,1645", "1: 161,3245"}));
  QVERIFY(out.Find(QString::fromUtf8("vélocité  [km/h]   U max=(0.500)")));
  QVERIFY(out.Find("price   U max=(0.400)"));
  // The values under the axis, 4 pixels below it, increasing from left to right.
  QStringList values;
  for (const RecordedText& text : out.texts)
    if (TextTop(text) == 1604.0 || TextTop(text) == 3204.0) values << text.text;
  QCOMPARE(values, (QStringList{"100.00", "150.00", "200.00", "10.00", "20.00", "30.00", "40.00"}));
  QVERIFY(platform.messages.empty());
}

void FunctionPrintTest::breakpointValues_data() {
  QTest::addColumn<int>("breaks");
  QTest::addColumn<QStringList>("labels");
  // Alone on its page the chart is 2400 - 312 = 2088 pixels wide (and as high,
  // its axis at 2694); characters of the value font are 24 pixels wide.
  QTest::newRow("room for 6 characters") << 13 << QStringList{"1234.5", "2345.6"};  // 2088 / 12 - 8 = 166
  QTest::newRow("room for 5: the point goes") << 15 << QStringList{"1234", "2345"};  // 2088 / 14 - 8 = 141
  QTest::newRow("room for all") << 2 << QStringList{"1234.57", "2345.68"};
}

void FunctionPrintTest::breakpointValues() {
  QFETCH(int, breaks);
  QFETCH(QStringList, labels);
  InFolder folder;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  QList<float> alfa, utilities;
  for (int b = 0; b < breaks; ++b) {
    alfa << (b == 0 ? 1234.5678f : b == 1 ? 2345.6789f : 3456.0f + b);
    utilities << 0.05f * b;
  }
  Criterion crit;
  MakeCriterion(crit, "cut", "", 1, alfa, utilities);
  QCOMPARE(ProcessPrint(nullptr, {&crit}, "CARS.kor", 1, 2), 1);
  const Printout& out = printer.printouts.at(0);
  QStringList under;
  for (const RecordedText& text : out.texts)
    if (TextTop(text) == 2698.0) under << text.text;
  QCOMPARE(under.mid(0, 2), labels);
  // Each label is centred on its breakpoint.
  const RecordedText* first = out.Find(labels[1]);
  const qreal centre = 156 + 2088 / (breaks - 1);
  QVERIFY(qAbs(first->baseline.x() + QFontMetricsF(first->font).horizontalAdvance(labels[1]) / 2 - centre) <= 1);
}

void FunctionPrintTest::calibrationSetsPensAndFonts_data() {
  QTest::addColumn<int>("nV1");
  QTest::addColumn<int>("nV2");
  QTest::addColumn<int>("npixA");
  QTest::addColumn<int>("npixC");
  QTest::addColumn<int>("valueHeight");  // as printed
  QTest::addColumn<int>("titleHeight");
  QTest::addColumn<int>("curve");
  QTest::newRow("readable fonts, a wide curve: all as calibrated") << 40 << 50 << 1 << 5 << 40 << 50 << 5;
  QTest::newRow("a thin curve: three grid pens") << 40 << 50 << 3 << 5 << 40 << 50 << 9;
  QTest::newRow("small fonts: raised to 8 points") << 20 << 30 << 1 << 2 << 33 << 33 << 3;
}

void FunctionPrintTest::calibrationSetsPensAndFonts() {
  QFETCH(int, nV1);
  QFETCH(int, nV2);
  QFETCH(int, npixA);
  QFETCH(int, npixC);
  QFETCH(int, valueHeight);
  QFETCH(int, titleHeight);
  QFETCH(int, curve);
  InFolder folder;
  RecordingPrinterPort printer;
  PrinterCalibration calibration;
  calibration.nH1 = 14;
  calibration.nV1 = nV1;
  calibration.nH2 = 20;
  calibration.nV2 = nV2;
  calibration.npixA = npixA;
  calibration.npixC = npixC;
  calibration.ndist1 = 10;
  calibration.ndist2 = 12;
  QVERIFY(SavePrnCalib("LASERJET", calibration));
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Charts set(1);
  QCOMPARE(ProcessPrint(nullptr, set.charts, "CARS.kor", 1, 2), 1);
  const Printout& out = printer.printouts.at(0);
  // Side margin 2 x (10 + values + 12 + title); the title 10 + 12 + values
  // below the axis. Alone on its page the chart is square, as wide as the page
  // less its margins, in the middle of the room below the page's head.
  const int axis = 2 * (10 + valueHeight + 12 + titleHeight);
  const int side = 2400 - 2 * axis;
  const int bottom = 100 + (3100 - side) / 2 + side;
  const int half = static_cast<int>(0.5f * static_cast<float>(side - 10));
  QCOMPARE(VerticalAxes(out), QStringList{QStringLiteral("1: %1,%2-%3").arg(axis).arg(bottom - side).arg(bottom)});
  QCOMPARE(TitlePlaces(out), QStringList{QStringLiteral("1: %1,%2").arg(axis + 5).arg(bottom + 22 + valueHeight)});
  QCOMPARE(out.polylines.at(0).pen.width(), curve);
  QVERIFY(out.polylines.at(0).pen.width() >= 3 * npixA);
  QCOMPARE(FindLine(out, QLineF(axis - 2, bottom - half, axis + 3, bottom - half))->pen.width(), npixA);
  const RecordedText* value = out.Find("10.00");
  QCOMPARE(TextTop(*value), bottom + 10.0);
  QVERIFY(qAbs(CellHeight(*value) - valueHeight) <= 1);
  QVERIFY(qAbs(CharWidth(*value) - 14) <= 1);
  QCOMPARE(int(value->font.weight()), 300);
  const RecordedText* title = out.Find("C1   U max=(0.100)");
  QVERIFY(qAbs(CellHeight(*title) - titleHeight) <= 1);
  QVERIFY(qAbs(CharWidth(*title) - 20) <= 1);
  QCOMPARE(int(title->font.weight()), 800);
  QCOMPARE(UtilityLabels(out, 1, axis - 10),
           (QStringList{QStringLiteral("0 on %1").arg(bottom), QStringLiteral("0.5 at %1").arg(bottom - half),
                        QStringLiteral("1 at %1").arg(bottom - (side - 10))}));
}

void FunctionPrintTest::stops_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("opening");
  QTest::addColumn<QString>("message");
  QTest::newRow("no printer") << "" << "" << int(PrinterOpening::Opened) << "Printer's driver not found!";
  QTest::newRow("printer dialog cancelled") << "Office laser,LASERJET,LPT1:" << "cancelButton" << int(PrinterOpening::Opened)
                                            << "";
  QTest::newRow("no device") << "Office laser,LASERJET,LPT1:" << "printButton" << int(PrinterOpening::Failed) << "";
}

void FunctionPrintTest::stops() {
  QFETCH(QString, entry);
  QFETCH(QString, button);
  QFETCH(int, opening);
  QFETCH(QString, message);
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  printer.entry = entry.toStdString();
  printer.opening = static_cast<PrinterOpening>(opening);
  ModalAnswerer answerer;
  if (!button.isEmpty()) ConfirmPrinter(answerer, button);
  Charts set(2);
  QWidget frame;
  QCOMPARE(ProcessPrint(&frame, set.charts, "CARS.kor", 2, 2), 0);
  QVERIFY(printer.printouts.empty());
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(platform.Texts(), message.isEmpty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{message.toStdString()});
  if (!message.isEmpty()) {
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Information);
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&frame));
  }
}

void FunctionPrintTest::printCommandRunsTheLayoutDialog_data() {
  QTest::addColumn<QString>("layout");  // empty: Cancel
  QTest::addColumn<int>("pages");       // -1: nothing printed
  QTest::newRow("1x2") << "layout1x2Button" << 2;
  QTest::newRow("2x4") << "layout2x4Button" << 1;
  QTest::newRow("cancelled") << "" << -1;
}

void FunctionPrintTest::printCommandRunsTheLayoutDialog() {
  QFETCH(QString, layout);
  QFETCH(int, pages);
  InFolder folder;
  RecordingPrinterPort printer;
  ModalAnswerer answerer;
  OnDialog<FunctionPrintDialog>(answerer, "the layout dialog", [layout](FunctionPrintDialog& dialog) {
    if (layout.isEmpty()) {
      dialog.findChild<QPushButton*>("cancelButton")->click();
      return;
    }
    dialog.findChild<QRadioButton*>(layout)->click();
    dialog.findChild<QPushButton*>("printButton")->click();
  });
  if (pages > 0) ConfirmPrinter(answerer, "printButton");
  // Three criteria in use, a fourth not: the workspace shows three charts.
  ProblemDocument work;
  Problem& problem = work.problem();
  problem.Produce(4, 1);
  for (int c = 0; c < 4; ++c)
    MakeCriterion(problem.criteria[c], QStringLiteral("C%1").arg(c + 1).toStdString(), "", 1, {0.0f, 1.0f}, {0.0f, 0.25f});
  problem.criteriaInUse = 3;
  PrintFunction(nullptr, problem, "CARS.kor");
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(printer.printouts.size(), size_t(pages > 0 ? 1 : 0));
  if (pages < 0) return;
  QCOMPARE(printer.printouts[0].pages, pages);
  QStringList titles;
  for (const RecordedText& text : printer.printouts[0].texts)
    if (text.text.contains("U max=")) titles << text.text;
  QCOMPARE(titles, (QStringList{"C1   U max=(0.250)", "C2   U max=(0.250)", "C3   U max=(0.250)"}));
}

void FunctionPrintTest::pdfPages() {
  InFolder folder;
  QTemporaryDir config;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  ProgramSettings()
      .setValue(kPrinterSettingsKey, kPdfPrinterEntry);
  ScriptedFileChooser chooser;
  const QString pdf = folder.folder.filePath("charts.pdf");
  chooser.answers.push_back(pdf.toStdString());
  ModalAnswerer answerer;
  ConfirmPrinter(answerer, "printButton");
  Charts set(5);
  QCOMPARE(ProcessPrint(nullptr, set.charts, "CARS.kor", 2, 2), 1);
  QCOMPARE(chooser.offered, std::vector<std::string>{"save KOR+ function.pdf"});
  QFile file(pdf);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), qsizetype(2));
}

// The workspace's Print: the layout dialog, the printer dialog, then one chart
// per criterion in use with the problem's file in the heading.
void FunctionPrintTest::workspacePrintCommand() {
  InFolder folder;
  FakePlatform platform;
  RecordingPrinterPort printer;
  ProblemDocument work;
  Problem& problem = work.problem();
  problem.Produce(2, 2);
  MakeCriterion(problem.criteria[0], "Price", "EUR", 0, {10.0f, 0.0f}, {0.0f, 0.6f});
  MakeCriterion(problem.criteria[1], "Comfort", "", 1, {0.0f, 10.0f}, {0.0f, 0.4f});
  problem.alternatives[0].SetName("A");
  problem.alternatives[1].SetName("B");
  problem.alternatives[0][0] = 0.0f;
  problem.alternatives[0][1] = 10.0f;
  problem.alternatives[1][0] = 10.0f;
  problem.alternatives[1][1] = 0.0f;
  problem.criteriaInUse = 2;
  problem.ranking.Allocate(2);
  problem.ranking.alternativeIndex[0] = 0;
  problem.ranking.alternativeIndex[1] = 1;
  problem.ranking.classFlag[0] = 0;
  problem.ranking.classFlag[1] = 1;
  problem.modelAccepted = 1;
  auto* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, "/data/CARS.kor");
  frame->show();
  QAction* print = frame->Command(menu2::kPrint);
  QVERIFY(print->isEnabled());
  ModalAnswerer answerer;
  OnDialog<FunctionPrintDialog>(answerer, "the layout dialog", [](FunctionPrintDialog& dialog) {
    dialog.findChild<QRadioButton*>("layout2x2Button")->click();
    dialog.findChild<QPushButton*>("printButton")->click();
  });
  ConfirmPrinter(answerer, "printButton");
  print->trigger();
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(printer.printouts.size(), size_t(1));
  QCOMPARE(printer.printouts[0].TextsOn(1).first(), QString("KOR+ functions for problem CARS.kor"));
  // Two charts in 2x2 share the page one above the other.
  QCOMPARE(TitlePlaces(printer.printouts[0]), (QStringList{"1: 161,1645", "1: 161,3245"}));
  QVERIFY(printer.printouts[0].Find("Price  [EUR]   U max=(0.600)"));
  QVERIFY(printer.printouts[0].Find("Comfort   U max=(0.400)"));
  frame->Exit();
  QTest::qWait(1);
}

QTEST_MAIN(FunctionPrintTest)
#include "function_print_test.moc"
