// The utility charts: their drawing geometry, the selection of a breakpoint by
// the mouse and the keys, and the edit through the inspector.
#include <QtTest>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <cstring>

#include "support/work.h"
#include "support/recording_printer.h"
#include "workspace_fixture.h"

namespace {

// The texts of a chart drawn at size, as a recording device receives them.
std::vector<RecordedText> TextsOfChart(const Criterion& criterion, const QSize& size) {
  RecordingPrinterPort port;
  std::unique_ptr<PrintDocument> document;
  port.Open(PrinterEntry{}, "chart", nullptr, document);
  {
    QPainter painter(document->Device());
    DrawUtilityChart(painter, QRect(QPoint(0, 0), size), criterion, ScreenChartStyle(size, QPalette()));
  }
  return port.printouts.at(0).texts;
}

// Two gain criteria; A (5, 0) above B (0, 5) while the inner breakpoint of Y
// stays below that of X: stepping it up far enough inverts them.
void CrossingModel(Problem& problem) {
  MakeModel(problem, {{"X", 1, {0, 0.3f, 0.6f}}, {"Y", 1, {0, 0.2f, 0.4f}}}, {{5, 0}, {0, 5}}, {0, 1});
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The contrast of two colours as the readability guidelines measure it: 1 (none) to 21.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(35, 35, 38));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Window, QColor(50, 50, 53));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(60, 130, 220));
  return dark;
}

QString InspectorUtility(FunctionWorkspace& frame) { return InInspector<QLineEdit>(frame, "utilityEdit")->text(); }

}  // namespace

class UtilityChartTest : public QObject {
  Q_OBJECT

 private slots:
  void chartGeometry();
  void marginsMakeRoomForWideLabels();
  void chartScalesWithItsSize_data();
  void chartScalesWithItsSize();
  void utilityAxisLabels_data();
  void utilityAxisLabels();
  void keysSelectABreakpoint_data();
  void keysSelectABreakpoint();
  void keysStepLikeTheButtons_data();
  void keysStepLikeTheButtons();
  void tooltipsNameHandlesAndZones();
  void chartsTakeThePalettesColours_data();
  void chartsTakeThePalettesColours();
  void costCriterionRunsRightToLeft();
  void labelsAreCutToTheirRoom_data();
  void labelsAreCutToTheirRoom();
  void clicksSelectInEveryChart();
  void doubleClickSwitchesModification();
  void inspectorStepsTheBreakpointAndShowsIt();
  void rangeSearchJumpsThroughTheValueDialog();
};

void UtilityChartTest::chartGeometry() {
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  QCOMPARE(QList<int>({g.axisX, g.axisY, g.breakpointSpan, g.axisHeight}), QList<int>({30, 267, 338, 257}));
  QList<int> positions;
  for (int i = 0; i < 5; ++i) positions << OffsetOfPosition(5, i, g.breakpointSpan);
  QCOMPARE(positions, QList<int>({0, 84, 169, 253, 338}));
  QCOMPARE(UtilityHeight(0.5f, 0.7f, g.axisHeight), 123);
  QCOMPARE(UtilityHeight(0.5f, 0.0f, g.axisHeight), 0);
  // A zero utility is lifted off the axis; breakpoint 0 stands right of the vertical axis.
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"G", 1, {0, 0, 0.5f}}}, {{10}}, {});
  QCOMPARE(PointOfBreak(problem.criteria[0], g, 0, 0.0f, 0.5f), QPoint(31, 266));
  QCOMPARE(PointOfBreak(problem.criteria[0], g, 1, 0.0f, 0.5f), QPoint(30 + 169, 266));
  // At this size a click 4 pixels beside a breakpoint hits it, 5 pixels beside misses.
  int B = -1;
  const int y = g.axisY - UtilityHeight(0.5f, 0.5f, g.axisHeight);
  QCOMPARE(HitBreakpoint(problem.criteria[0], g, 30 + 338 + 4, y, B), 1);
  QCOMPARE(HitBreakpoint(problem.criteria[0], g, 30 + 338 + 5, y, B), 0);
  // Labels that fit leave the geometry as it is.
  const ChartStyle style = ScreenChartStyle(QSize(400, 300), QPalette());
  const ChartGeometry fitted = FittedGeometry(QSize(400, 300), problem.criteria[0], style.font, style.labelDistance);
  QCOMPARE(QList<int>({fitted.axisX, fitted.breakpointSpan}), QList<int>({30, 338}));
}

// A value too wide for the margins moves the axes in, so that no label is cut at an edge.
void UtilityChartTest::marginsMakeRoomForWideLabels() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"Wide", 0, {0, 0.5f, 1.0f}}}, {{10}}, {});
  Criterion& c = problem.criteria[0];
  c.breakpoints[0] = 9876543.25f;
  c.breakpoints[2] = 1234567.75f;
  const QSize client(400, 300);
  const ChartStyle style = ScreenChartStyle(client, QPalette());
  const ChartGeometry g = FittedGeometry(client, c, style.font, style.labelDistance);
  QVERIFY(g.axisX > 30);
  QCOMPARE(g.axisY, 267);
  for (const RecordedText& text : TextsOfChart(c, client)) {
    const QFontMetricsF metrics(text.font);
    QVERIFY2(text.baseline.x() >= 0, qPrintable(text.text));
    QVERIFY2(text.baseline.x() + metrics.horizontalAdvance(text.text) <= client.width(), qPrintable(text.text));
  }
}

void UtilityChartTest::chartScalesWithItsSize_data() {
  QTest::addColumn<QSize>("client");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QList<int>>("geometry");  // axisX, axisY, breakpointSpan, axisHeight
  QTest::addColumn<int>("fontPixels");
  QTest::addColumn<int>("curve");
  QTest::newRow("small: as at 300") << QSize(250, 180) << 1.0 << QList<int>{30, 147, 188, 137} << 11 << 2;
  QTest::newRow("400 x 300") << QSize(400, 300) << 1.0 << QList<int>{30, 267, 338, 257} << 11 << 2;
  QTest::newRow("twice") << QSize(900, 600) << 2.0 << QList<int>{60, 534, 776, 514} << 22 << 4;
  QTest::newRow("the largest scale") << QSize(2000, 1500) << 2.5 << QList<int>{75, 1417, 1845, 1392} << 28 << 5;
}

void UtilityChartTest::chartScalesWithItsSize() {
  QFETCH(QSize, client);
  QFETCH(double, scale);
  QFETCH(QList<int>, geometry);
  QFETCH(int, fontPixels);
  QFETCH(int, curve);
  const ChartGeometry g = ScreenGeometry(client);
  QCOMPARE(g.scale, scale);
  QCOMPARE(QList<int>({g.axisX, g.axisY, g.breakpointSpan, g.axisHeight}), geometry);
  const ChartStyle style = ScreenChartStyle(client, QPalette());
  QCOMPARE(style.font.pixelSize(), fontPixels);
  // The application's own face, proportional, not a typewriter's.
  QCOMPARE(style.font.family(), QGuiApplication::font().family());
  QVERIFY(!QFontInfo(style.font).fixedPitch());
  QCOMPARE(style.curveWidth, curve);
  QVERIFY(style.handleSize > 0);
}

void UtilityChartTest::utilityAxisLabels_data() {
  QTest::addColumn<QSize>("client");
  QTest::newRow("400 x 300") << QSize(400, 300);
  QTest::newRow("full window") << QSize(980, 640);
}

// 0, .5 and 1 left of the vertical axis, .5 and 1 centred on their grid lines,
// 0 standing on the axis's level; none reaches into the drawing.
void UtilityChartTest::utilityAxisLabels() {
  QFETCH(QSize, client);
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"G", 1, {0, 0.25f, 0.7f}}}, {{10}}, {});
  const ChartStyle style = ScreenChartStyle(client, QPalette());
  const ChartGeometry g = FittedGeometry(client, problem.criteria[0], style.font, style.labelDistance);
  QStringList labels;
  for (const RecordedText& text : TextsOfChart(problem.criteria[0], client)) {
    if (!QStringList{"0", "0.5", "1"}.contains(text.text)) continue;
    const QFontMetricsF metrics(text.font);
    QCOMPARE(qRound(text.baseline.x() + metrics.horizontalAdvance(text.text)), g.axisX - style.labelDistance);
    const int top = static_cast<int>(TextTop(text));
    labels << QStringLiteral("%1 %2").arg(text.text).arg(text.text == "0" ? top + CellHeight(text)
                                                                           : top + CellHeight(text) / 2);
  }
  const auto at = [&](float u) { return g.axisY - static_cast<int>(u * static_cast<float>(g.axisHeight - 10)); };
  const QStringList expected{QStringLiteral("0 %1").arg(g.axisY), QStringLiteral("0.5 %1").arg(at(0.5f)),
                             QStringLiteral("1 %1").arg(at(1.0f))};
  QCOMPARE(labels.size(), 3);
  for (int k = 0; k < 3; ++k) {
    // Centring rounds by a pixel either way.
    const int got = labels[k].section(' ', 1).toInt();
    QVERIFY2(qAbs(got - expected[k].section(' ', 1).toInt()) <= 1, qPrintable(labels.join(", ")));
    QCOMPARE(labels[k].section(' ', 0, 0), expected[k].section(' ', 0, 0));
  }
}

void UtilityChartTest::keysSelectABreakpoint_data() {
  QTest::addColumn<int>("chart");
  QTest::addColumn<QString>("keys");  // L and R
  QTest::addColumn<int>("selected");  // -1: none
  // Chart 1 is a gain criterion of 4 breakpoints, chart 0 a cost criterion
  // of 3, whose breakpoint 0 stands at the right.
  QTest::newRow("gain: right selects the leftmost one beside 0") << 1 << "R" << 1;
  QTest::newRow("gain: right, right") << 1 << "RR" << 2;
  QTest::newRow("gain: stops at the right end") << 1 << "RRRRR" << 3;
  QTest::newRow("gain: left selects the rightmost") << 1 << "L" << 3;
  QTest::newRow("gain: breakpoint 0 is never selected") << 1 << "RL" << 1;
  QTest::newRow("cost: right selects the leftmost, the last breakpoint") << 0 << "R" << 2;
  QTest::newRow("cost: right, right") << 0 << "RR" << 1;
  QTest::newRow("cost: breakpoint 0 at the right is skipped") << 0 << "RRR" << 1;
  QTest::newRow("cost: left") << 0 << "L" << 1;
  QTest::newRow("nothing pressed") << 1 << "" << -1;
}

// In the overview as in Modify, Left and Right select the breakpoint drawn
// beside the selected one; the inspector shows it; Escape lets it go.
void UtilityChartTest::keysSelectABreakpoint() {
  QFETCH(int, chart);
  QFETCH(QString, keys);
  QFETCH(int, selected);
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  UtilityChart& c = *w.frame->Chart(chart);
  c.setFocus();
  const FunctionEditSession& session = w.frame->Session();
  for (const QChar key : keys) QTest::keyClick(&c, key == 'R' ? Qt::Key_Right : Qt::Key_Left);
  QCOMPARE(session.HasSelection() ? session.SelectedBreakpoint() : -1, selected);
  QCOMPARE(c.Style().selected, selected);
  if (selected < 0) return;
  QCOMPARE(session.SelectedChart(), chart);
  QCOMPARE(InspectorUtility(*w.frame), QString::asprintf("%.3f", problem.criteria[chart].utilities[selected]));
  QTest::keyClick(&c, Qt::Key_Escape);
  QVERIFY(!session.HasSelection());
  QCOMPARE(c.Style().selected, -1);
}

void UtilityChartTest::keysStepLikeTheButtons_data() {
  QTest::addColumn<int>("presses");
  QTest::addColumn<bool>("up");
  QTest::newRow("one up") << 1 << true;
  QTest::newRow("far enough up to invert A and B") << 80 << true;
  QTest::newRow("down to the lower neighbour") << 120 << false;
}

// The same presses of Up/Down on the keyboard and on the inspector leave
// bit-identical utilities, Kendall's coefficient, inspector texts and beeps;
// undo takes the key steps back as it does the buttons'.
void UtilityChartTest::keysStepLikeTheButtons() {
  QFETCH(int, presses);
  QFETCH(bool, up);
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  const float start = problem.criteria[1].utilities[1];
  const float startKendall = (problem.ComputeUtilities(), problem.ranking.Kendall());
  struct Outcome {
    float utility, kendall;
    QString shownUtility, shownKendall;
    int beeps, steps;
  };
  const auto run = [&](bool keys) {
    platform.beeps = 0;
    const int before = w.frame->FunctionSteps().count();
    w.OpenEdit(1, 1);
    UtilityChart& chart = *w.frame->Chart(1);
    for (int i = 0; i < presses; ++i) {
      if (keys)
        QTest::keyClick(&chart, up ? Qt::Key_Up : Qt::Key_Down);
      else
        Press(w.frame->Inspector(), up ? "upButton" : "downButton");
    }
    problem.ComputeUtilities();
    Outcome o{problem.criteria[1].utilities[1], problem.ranking.Kendall(), InspectorUtility(*w.frame),
              TextOf(w.frame->Inspector(), "kendallValue"), platform.beeps, w.frame->FunctionSteps().count() - before};
    w.frame->ToggleModify();  // Done
    return o;
  };
  const Outcome byKeys = run(true);
  QVERIFY(!SameBits(byKeys.utility, start));
  if (presses == 80) QVERIFY(byKeys.kendall < startKendall);
  // Undo every key step: back to the very bits of the start.
  while (w.frame->FunctionSteps().canUndo()) w.frame->FunctionSteps().undo();
  QVERIFY(SameBits(problem.criteria[1].utilities[1], start));
  problem.ComputeUtilities();
  QVERIFY(SameBits(problem.ranking.Kendall(), startKendall));
  w.frame->FunctionSteps().clear();
  const Outcome byButtons = run(false);
  QVERIFY(SameBits(byKeys.utility, byButtons.utility));
  QVERIFY(SameBits(byKeys.kendall, byButtons.kendall));
  QCOMPARE(byKeys.shownUtility, QString::asprintf("%.3f", byKeys.utility));
  QCOMPARE(byKeys.shownUtility, byButtons.shownUtility);
  QCOMPARE(byKeys.shownKendall, QString::asprintf("%.3f", byKeys.kendall));
  QCOMPARE(byKeys.shownKendall, byButtons.shownKendall);
  QCOMPARE(byKeys.beeps, byButtons.beeps);
  QCOMPARE(byKeys.steps, byButtons.steps);
}

// A handle's tooltip names its breakpoint's value and utility; with the
// sensitivity display on, a zone mark's gives the bound it marks.
void UtilityChartTest::tooltipsNameHandlesAndZones() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"X", 1, {0, 0.15f, 0.3f}}, {"Y", 1, {0, 0.7f}}}, {{10, 10}, {0, 0}}, {0, 1});
  problem.criteria[0].unit = "km";
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(0);
  const auto tipAt = [&chart](const QPoint& p) { return chart.TipAt(p); };
  QCOMPARE(tipAt(PointOf(chart, 2)).section('\n', 0, 0), QString("Breakpoint 2: 10.00 km, U = 0.300"));
  // The tooltip event shows it.
  QHelpEvent help(QEvent::ToolTip, PointOf(chart, 1), chart.mapToGlobal(PointOf(chart, 1)));
  QApplication::sendEvent(&chart, &help);
  QCOMPARE(QToolTip::text().section('\n', 0, 0), QString("Breakpoint 1: 5.00 km, U = 0.150"));
  QCOMPARE(tipAt(QPoint(chart.width() / 2, 3)), QString());
  // Every transfer keeps the coefficient: X can rise to 1 and fall to 0.
  w.frame->ToggleSensitivity();
  const ChartGeometry g = chart.Geometry();
  const auto markY = [&](float u) { return g.axisY - static_cast<int>(u * static_cast<float>(g.axisHeight - 10)); };
  // A gain criterion's marks stand at its right end.
  QCOMPARE(tipAt(QPoint(g.axisX + g.breakpointSpan + 5, markY(1.0f))), QString("U* up to 1.000"));
  QCOMPARE(tipAt(QPoint(g.axisX + g.breakpointSpan + 5, markY(0.0f))), QString("U* down to 0.000"));
}

void UtilityChartTest::chartsTakeThePalettesColours_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// A chart on the screen is drawn in its palette: ink, markers and zone marks
// keep a readable contrast on its paper, light or dark, and the grid stays a
// faint line; an export is black on white whatever the screen.
void UtilityChartTest::chartsTakeThePalettesColours() {
  QFETCH(bool, dark);
  const QPalette palette = dark ? DarkPalette() : QPalette(Qt::black, Qt::white);
  const ChartStyle style = ScreenChartStyle(QSize(400, 300), palette);
  const ChartColours& c = style.colours;
  QCOMPARE(c.paper, palette.color(QPalette::Base));
  QVERIFY(Contrast(c.ink, c.paper) >= 7.0);
  // The selected handle's fill is outlined by its edge.
  for (const QColor& mark : {c.raise, c.lower, c.selectedEdge})
    QVERIFY2(Contrast(mark, c.paper) >= 3.0, qPrintable(mark.name()));
  QVERIFY(Contrast(c.handle, c.ink) >= 7.0);  // a handle's edge is ink on paper
  QVERIFY(Contrast(c.grid, c.paper) > 1.1 && Contrast(c.grid, c.paper) < 2.5);
  // A chart drawn in it: its axis is in the ink, its background the paper.
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"G", 1, {0, 0.25f, 0.7f}}}, {{10}}, {});
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(c.paper);
  {
    QPainter painter(&image);
    DrawUtilityChart(painter, image.rect(), problem.criteria[0], style);
  }
  const ChartGeometry g = FittedGeometry(image.size(), problem.criteria[0], style.font, style.labelDistance);
  QCOMPARE(image.pixelColor(g.axisX, g.axisY - g.axisHeight / 2), c.ink);
  QCOMPARE(image.pixelColor(g.axisX + g.breakpointSpan / 4, g.axisY - g.axisHeight + 3), c.paper);
  QCOMPARE(PaperChartStyle(QSize(400, 300)).colours.paper, QColor(Qt::white));
  QCOMPARE(PaperChartStyle(QSize(400, 300)).colours.ink, QColor(Qt::black));
}

void UtilityChartTest::costCriterionRunsRightToLeft() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"Cost", 0, {0, 0.1f, 0.2f, 0.4f}}}, {{10}}, {});
  Criterion& c = problem.criteria[0];
  for (int i = 0; i < 4; ++i) c.breakpoints[i] = 40.0f - 10.0f * static_cast<float>(i);
  c.decimals = 0;
  QCOMPARE(BreakpointLabels(c, 100, 6), (std::vector<std::string>{"10", "20", "30", "40"}));
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  int B = -1;
  QCOMPARE(HitBreakpoint(c, g, g.axisX, g.axisY - UtilityHeight(0.4f, 0.4f, g.axisHeight), B), 1);
  QCOMPARE(B, 3);  // the best value of a cost criterion stands at the left
  const auto points = PolylineOf(c, g, c.utilities.elements, 0.4f);
  QVERIFY(points[0].x() > points[3].x());  // falling from left to right
  QVERIFY(points[0].y() > points[3].y());
}

void UtilityChartTest::labelsAreCutToTheirRoom_data() {
  QTest::addColumn<int>("chars");
  QTest::addColumn<QStringList>("labels");
  QTest::newRow("room for 6") << 6 << QStringList{"1234.5", "2345.6"};
  QTest::newRow("room for 5: the point goes") << 5 << QStringList{"1234", "2345"};
  QTest::newRow("room for all") << 7 << QStringList{"1234.57", "2345.68"};
  QTest::newRow("room for 3: the whole part stays") << 3 << QStringList{"1234", "2345"};
}

void UtilityChartTest::labelsAreCutToTheirRoom() {
  QFETCH(int, chars);
  QFETCH(QStringList, labels);
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"G", 1, {0, 1}}}, {{10}}, {});
  problem.criteria[0].breakpoints[0] = 1234.5678f;
  problem.criteria[0].breakpoints[1] = 2345.6789f;
  problem.criteria[0].decimals = 2;
  QStringList got;
  for (const auto& l : BreakpointLabels(problem.criteria[0], chars * 7 + 3, 7)) got << QString::fromStdString(l);
  QCOMPARE(got, labels);
}

// A click on a breakpoint selects it in any chart, without Modify, within the
// reach of a click; breakpoint 0 is never selected; a click
// beside every breakpoint lets the selection go.
void UtilityChartTest::clicksSelectInEveryChart() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  const FunctionEditSession& session = w.frame->Session();
  UtilityChart& chart = *w.frame->Chart(1);
  const QPoint q = PointOf(chart, 2);
  const int reach = Scaled(5, chart.Geometry().scale);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(q.x() + reach, q.y()));
  QVERIFY(!session.HasSelection());
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(q.x() + reach - 1, q.y() - reach + 1));
  QVERIFY(session.Selected(1, 2));
  QCOMPARE(InspectorUtility(*w.frame), QString("0.400"));
  QCOMPARE(TextOf(w.frame->Inspector(), "kendallValue"), QString("1.000"));
  QTest::mouseClick(&chart, Qt::LeftButton, {}, PointOf(chart, 3));
  QVERIFY(session.Selected(1, 3));
  QTest::mouseClick(&chart, Qt::LeftButton, {}, PointOf(chart, 0));
  QVERIFY(session.Selected(1, 3));  // breakpoint 0 holds 0: the selection stays
  UtilityChart& first = *w.frame->Chart(0);
  QTest::mouseClick(&first, Qt::LeftButton, {}, PointOf(first, 1));
  QVERIFY(session.Selected(0, 1));
  QCOMPARE(chart.Style().selected, -1);
  QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(first.width() / 2, 3));
  QVERIFY(!session.HasSelection());
}

void UtilityChartTest::doubleClickSwitchesModification() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(2);
  // A double click away from the breakpoints switches modification mode on for this chart, and off again.
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->Session().ModifiedChart(), 2);
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->Session().ModifiedChart(), -1);
}

void UtilityChartTest::inspectorStepsTheBreakpointAndShowsIt() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(1, 2);
  const float before = problem.criteria[1].utilities[2];
  Press(w.frame->Inspector(), "upButton");
  const float up = problem.criteria[1].utilities[2];
  QVERIFY(up > before);
  QVERIFY(up <= 0.5f);
  QCOMPARE(InspectorUtility(*w.frame), QString::asprintf("%.3f", up));
  Press(w.frame->Inspector(), "downButton");
  Press(w.frame->Inspector(), "downButton");
  QVERIFY(problem.criteria[1].utilities[2] < up);
  QCOMPARE(platform.beeps, 0);  // A stays above B
  QCOMPARE(TextOf(w.frame->Inspector(), "breakpointValue"), QString("Breakpoint 2, at 6.67"));
}

void UtilityChartTest::rangeSearchJumpsThroughTheValueDialog() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(1, 2);
  ModalAnswerer answerer;
  QString shown;
  OnDialog<JumpDialog>(answerer, "value dialog", [&shown](JumpDialog& dialog) {
    shown = dialog.windowTitle() + dialog.findChild<QLabel*>("valueShown")->text();
    Press(&dialog, "changeButton");
  });
  Press(w.frame->Inspector(), "calcMaxButton");  // up to the neighbour: nothing reorders A and B
  QCOMPARE(shown, QString("Increase 0.500"));
  QCOMPARE(problem.criteria[1].utilities[2], 0.5f);
  QCOMPARE(InspectorUtility(*w.frame), QString("0.500"));
  QCOMPARE(w.frame->FunctionSteps().count(), 1);
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(UtilityChartTest)
#include "utility_chart_test.moc"
