// The utility charts: their drawing geometry, mouse selection and the breakpoint
// edit through the panels.
#include <QtTest>
#include <QPainter>
#include <QToolTip>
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
    DrawUtilityChart(painter, QRect(QPoint(0, 0), size), criterion, ScreenChartStyle(size));
  }
  return port.printouts.at(0).texts;
}

// Two gain criteria; A (5, 0) above B (0, 5) while the inner breakpoint of Y
// stays below that of X: stepping it up far enough inverts them.
void CrossingModel(Problem& problem) {
  MakeModel(problem, {{"X", 1, {0, 0.3f, 0.6f}}, {"Y", 1, {0, 0.2f, 0.4f}}}, {{5, 0}, {0, 5}}, {0, 1});
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

class UtilityChartTest : public QObject {
  Q_OBJECT

 private slots:
  void chartGeometry();
  void chartScalesWithItsSize_data();
  void chartScalesWithItsSize();
  void utilityAxisLabels_data();
  void utilityAxisLabels();
  void keysSelectABreakpoint_data();
  void keysSelectABreakpoint();
  void keysStepLikeTheButtons_data();
  void keysStepLikeTheButtons();
  void tooltipsNameHandlesAndZones();
  void costCriterionRunsRightToLeft();
  void labelsAreCutToTheirRoom_data();
  void labelsAreCutToTheirRoom();
  void clicksOpenAndCloseAnEdit();
  void mouseSelectsTheChartAndItsBreakpoints();
  void panelStepsTheBreakpointAndShowsIt();
  void rangeSearchJumpsThroughTheValueDialog();
};

void UtilityChartTest::chartGeometry() {
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  QCOMPARE(QList<int>({g.LeftX, g.BottomY, g.XSize, g.YSize}), QList<int>({30, 267, 338, 257}));
  QList<int> positions;
  for (int i = 0; i < 5; ++i) positions << GetXForBreak(5, i, g.XSize);
  QCOMPARE(positions, QList<int>({0, 84, 169, 253, 338}));
  QCOMPARE(GetYForUt(0.5f, 0.7f, g.YSize), 123);
  QCOMPARE(GetYForUt(0.5f, 0.0f, g.YSize), 0);
  // A zero utility is lifted off the axis; breakpoint 0 stands right of the vertical axis.
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"G", 1, {0, 0, 0.5f}}}, {{10}}, {});
  QCOMPARE(PointOfBreak(problem.criteria[0], g, 0, 0.0f, 0.5f), QPoint(31, 266));
  QCOMPARE(PointOfBreak(problem.criteria[0], g, 1, 0.0f, 0.5f), QPoint(30 + 169, 266));
  QCOMPARE(PanelXForClick(300, 400), 165);
  QCOMPARE(PanelXForClick(100, 400), 115);
  // At this size a click 4 pixels beside a breakpoint hits it, 5 pixels beside misses.
  int B = -1;
  const int y = g.BottomY - GetYForUt(0.5f, 0.5f, g.YSize);
  QCOMPARE(CalcBreak(problem.criteria[0], g, 30 + 338 + 4, y, B), 1);
  QCOMPARE(CalcBreak(problem.criteria[0], g, 30 + 338 + 5, y, B), 0);
}

void UtilityChartTest::chartScalesWithItsSize_data() {
  QTest::addColumn<QSize>("client");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QList<int>>("geometry");  // LeftX, BottomY, XSize, YSize
  QTest::addColumn<int>("fontPixels");
  QTest::addColumn<int>("curve");
  QTest::newRow("small: as at 300") << QSize(250, 180) << 1.0 << QList<int>{30, 147, 188, 137} << 10 << 2;
  QTest::newRow("400 x 300") << QSize(400, 300) << 1.0 << QList<int>{30, 267, 338, 257} << 10 << 2;
  QTest::newRow("twice") << QSize(900, 600) << 2.0 << QList<int>{60, 534, 776, 514} << 20 << 4;
  QTest::newRow("the largest scale") << QSize(2000, 1500) << 2.5 << QList<int>{75, 1417, 1845, 1392} << 25 << 5;
}

void UtilityChartTest::chartScalesWithItsSize() {
  QFETCH(QSize, client);
  QFETCH(double, scale);
  QFETCH(QList<int>, geometry);
  QFETCH(int, fontPixels);
  QFETCH(int, curve);
  const ChartGeometry g = ScreenGeometry(client);
  QCOMPARE(g.scale, scale);
  QCOMPARE(QList<int>({g.LeftX, g.BottomY, g.XSize, g.YSize}), geometry);
  const ChartStyle style = ScreenChartStyle(client);
  QCOMPARE(style.font.pixelSize(), fontPixels);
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
  const ChartGeometry g = ScreenGeometry(client);
  const ChartStyle style = ScreenChartStyle(client);
  QStringList labels;
  for (const RecordedText& text : TextsOfChart(problem.criteria[0], client)) {
    if (!QStringList{"0", "0.5", "1"}.contains(text.text)) continue;
    const QFontMetricsF metrics(text.font);
    QCOMPARE(qRound(text.baseline.x() + metrics.horizontalAdvance(text.text)), g.LeftX - style.labelDistance);
    const int top = static_cast<int>(TextTop(text));
    labels << QStringLiteral("%1 %2").arg(text.text).arg(text.text == "0" ? top + CellHeight(text)
                                                                           : top + CellHeight(text) / 2);
  }
  const auto at = [&](float u) { return g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10)); };
  const QStringList expected{QStringLiteral("0 %1").arg(g.BottomY), QStringLiteral("0.5 %1").arg(at(0.5f)),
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
  QTest::addColumn<int>("selected");  // -1: no edit open
  // Chart 1 is a gain criterion of 4 breakpoints, chart 0 a cost criterion
  // of 3, whose breakpoint 0 stands at the right.
  QTest::newRow("gain: right opens the leftmost one beside 0") << 1 << "R" << 1;
  QTest::newRow("gain: right, right") << 1 << "RR" << 2;
  QTest::newRow("gain: stops at the right end") << 1 << "RRRRR" << 3;
  QTest::newRow("gain: left opens the rightmost") << 1 << "L" << 3;
  QTest::newRow("gain: breakpoint 0 is never selected") << 1 << "RL" << 1;
  QTest::newRow("cost: right opens the leftmost, the last breakpoint") << 0 << "R" << 2;
  QTest::newRow("cost: right, right") << 0 << "RR" << 1;
  QTest::newRow("cost: breakpoint 0 at the right is skipped") << 0 << "RRR" << 1;
  QTest::newRow("cost: left") << 0 << "L" << 1;
  QTest::newRow("nothing pressed") << 1 << "" << -1;
}

void UtilityChartTest::keysSelectABreakpoint() {
  QFETCH(int, chart);
  QFETCH(QString, keys);
  QFETCH(int, selected);
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  UtilityChart& c = *w.frame->Chart(chart);
  QTest::keyClick(&c, Qt::Key_Right);
  QCOMPARE(c.ButDown, 0);  // not in modification mode: the keys do nothing
  w.frame->Session().ActChild = chart;
  w.frame->Change();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&c));
  for (const QChar key : keys) QTest::keyClick(&c, key == 'R' ? Qt::Key_Right : Qt::Key_Left);
  QCOMPARE(selected >= 0 ? c.BreakToMove : -1, selected);
  QCOMPARE(c.ButDown, selected >= 0 ? 1 : 0);
  QCOMPARE(c.Style().selected, selected);
  if (selected < 0) return;
  // The selection is an open edit: its panel shows the breakpoint.
  QVERIFY(c.Button && c.Button->isVisible());
  QCOMPARE(TextOf(c.Button, "utilityValue"), QString::asprintf("%.3f", problem.criteria[chart].utilities[selected]));
  // A click closes it as it closes any edit.
  c.WMLButtonDown(0, 0);
  QCOMPARE(c.ButDown, 0);
  QCOMPARE(c.Style().selected, -1);
}

void UtilityChartTest::keysStepLikeTheButtons_data() {
  QTest::addColumn<int>("presses");
  QTest::addColumn<bool>("up");
  QTest::newRow("one up") << 1 << true;
  QTest::newRow("far enough up to invert A and B") << 80 << true;
  QTest::newRow("down to the lower neighbour") << 120 << false;
}

// The same presses of Up/Down on the keyboard and on the control panel leave
// bit-identical utilities, Kendall's coefficient, panel texts and beeps; undo
// takes each key step back as it does a button's.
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
        Press(chart.Button, up ? "upButton" : "downButton");
    }
    problem.ComputeUtilities();
    Outcome o{problem.criteria[1].utilities[1], problem.ranking.Kendall(), TextOf(chart.Button, "utilityValue"),
              TextOf(chart.Button, "kendallValue"), platform.beeps, w.frame->FunctionSteps().count() - before};
    w.frame->Change();  // Done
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
  QCOMPARE(byKeys.shownUtility, byButtons.shownUtility);
  QCOMPARE(byKeys.shownKendall, byButtons.shownKendall);
  QCOMPARE(byKeys.beeps, byButtons.beeps);
  QCOMPARE(byKeys.steps, byButtons.steps);
}

// A handle's tooltip names its breakpoint's value and utility; with the
// sensitivity display on, a zone mark's gives the bound it marks.
void UtilityChartTest::tooltipsNameHandlesAndZones() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  problem.criteria[1].CritUnit = "km";
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  const auto tipAt = [&chart](const QPoint& p) { return chart.TipAt(p); };
  QCOMPARE(tipAt(PointOf(chart, 2)), QString("Breakpoint 2: 6.67 km, U = 0.400"));
  // The tooltip event shows it.
  QHelpEvent help(QEvent::ToolTip, PointOf(chart, 2), chart.mapToGlobal(PointOf(chart, 2)));
  QApplication::sendEvent(&chart, &help);
  QCOMPARE(QToolTip::text(), QString("Breakpoint 2: 6.67 km, U = 0.400"));
  QCOMPARE(tipAt(QPoint(chart.width() / 2, 3)), QString());
  chart.MaxZONE = 0.25f;
  chart.MinZONE = 0.125f;
  w.frame->Session().ZoneON = 1;
  const ChartGeometry g = chart.Geometry();
  const auto markY = [&](float u) { return g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10)); };
  // A gain criterion's marks stand at its right end, at 0.5 + 0.25 and 0.5 - 0.125.
  QCOMPARE(tipAt(QPoint(g.LeftX + g.XSize + 5, markY(0.75f))), QString("U* up to 0.750"));
  QCOMPARE(tipAt(QPoint(g.LeftX + g.XSize + 5, markY(0.375f))), QString("U* down to 0.375"));
  w.frame->Session().ZoneON = 0;
}

void UtilityChartTest::costCriterionRunsRightToLeft() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"Cost", 0, {0, 0.1f, 0.2f, 0.4f}}}, {{10}}, {});
  Criterion& c = problem.criteria[0];
  for (int i = 0; i < 4; ++i) c.breakpoints[i] = 40.0f - 10.0f * static_cast<float>(i);
  c.decimals = 0;
  QCOMPARE(BottomLabels(c, 100, 6), (std::vector<std::string>{"10", "20", "30", "40"}));
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  int B = -1;
  QCOMPARE(CalcBreak(c, g, g.LeftX, g.BottomY - GetYForUt(0.4f, 0.4f, g.YSize), B), 1);
  QCOMPARE(B, 3);  // the best value of a cost criterion stands at the left
  const auto points = PolylineOf(c, g, c.utilities.Row, 0.4f);
  QVERIFY(points[0].x() > points[3].x());  // falling from left to right
  QVERIFY(points[0].y() > points[3].y());
}

void UtilityChartTest::labelsAreCutToTheirRoom_data() {
  QTest::addColumn<int>("chars");
  QTest::addColumn<QStringList>("labels");
  QTest::newRow("room for 6") << 6 << QStringList{"1234.5", "2345.6"};
  QTest::newRow("room for 5: the point goes") << 5 << QStringList{"1234", "2345"};
  QTest::newRow("room for all") << 7 << QStringList{"1234.57", "2345.68"};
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
  for (const auto& l : BottomLabels(problem.criteria[0], chars * 7 + 3, 7)) got << QString::fromStdString(l);
  QCOMPARE(got, labels);
}

void UtilityChartTest::clicksOpenAndCloseAnEdit() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  const QPoint p = PointOf(chart, 2);
  chart.WMLButtonDown(p.x(), p.y());
  QCOMPARE(chart.ButDown, 0);  // not in modification mode
  w.frame->Session().ActChild = 1;
  w.frame->Change();
  // The reach of a click is 5 pixels in a chart of scale 1 and grows with the chart.
  const QPoint q = PointOf(chart, 2);
  const int reach = Scaled(5, chart.Geometry().scale);
  QVERIFY(reach > 5);
  chart.WMLButtonDown(q.x() + reach, q.y());
  QCOMPARE(chart.ButDown, 0);
  chart.WMLButtonDown(q.x() + reach - 1, q.y() - reach + 1);
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 2);
  QVERIFY(chart.Button && chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString("0.400"));
  QCOMPARE(TextOf(chart.Button, "kendallValue"), QString("1.000"));
  // A click anywhere closes the edit, even on another breakpoint.
  const QPoint other = PointOf(chart, 3);
  chart.WMLButtonDown(other.x(), other.y());
  QCOMPARE(chart.ButDown, 0);
  QVERIFY(!chart.Button);
  const QPoint zero = PointOf(chart, 0);
  chart.WMLButtonDown(zero.x(), zero.y());
  QCOMPARE(chart.ButDown, 0);  // breakpoint 0 holds 0
  // A chart other than the one in modification does not react.
  UtilityChart& first = *w.frame->Chart(0);
  const QPoint f = PointOf(first, 1);
  first.WMLButtonDown(f.x(), f.y());
  QCOMPARE(first.ButDown, 0);
}

void UtilityChartTest::mouseSelectsTheChartAndItsBreakpoints() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(2);
  // A double click away from the breakpoints switches modification mode on for this chart, and off again.
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->Session().ChangeOn, 1);
  QCOMPARE(w.frame->Session().CritToChange, 2);
  QCOMPARE(chart.ButDown, 0);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, PointOf(chart, 1));
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 1);
  // The panel opens beside the click, inside the chart.
  QVERIFY(chart.rect().contains(chart.Button->geometry().topLeft()));
  QCOMPARE(chart.Button->y(), 0);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(chart.ButDown, 0);
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->Session().ChangeOn, 0);
}

void UtilityChartTest::panelStepsTheBreakpointAndShowsIt() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(1, 2);
  UtilityChart& chart = *w.frame->Chart(1);
  QVERIFY(chart.Button);
  const float before = problem.criteria[1].utilities[2];
  Press(chart.Button, "upButton");
  const float up = problem.criteria[1].utilities[2];
  QVERIFY(up > before);
  QVERIFY(up <= 0.5f);
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString::asprintf("%.3f", up));
  Press(chart.Button, "downButton");
  Press(chart.Button, "downButton");
  QVERIFY(problem.criteria[1].utilities[2] < up);
  QCOMPARE(platform.beeps, 0);  // A stays above B
  Press(chart.Button, "okButton");  // OK closes the edit
  QCOMPARE(chart.ButDown, 0);
}

void UtilityChartTest::rangeSearchJumpsThroughTheValueDialog() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(1, 2);
  UtilityChart& chart = *w.frame->Chart(1);
  Press(chart.Button, "minMaxButton");
  QCOMPARE(chart.MoreOn, 1);
  QVERIFY(chart.SC && chart.SC->isVisible());
  QVERIFY(!chart.Button->isVisible());
  ModalAnswerer answerer;
  QString shown;
  OnDialog<JumpDialog>(answerer, "value dialog", [&shown](JumpDialog& dialog) {
    shown = dialog.windowTitle() + dialog.findChild<QLabel*>("valueShown")->text();
    Press(&dialog, "changeButton");
  });
  Press(chart.SC, "calcMaxButton");  // up to the neighbour: nothing reorders A and B
  QCOMPARE(shown, QString("Increase 0.500"));
  QCOMPARE(problem.criteria[1].utilities[2], 0.5f);
  Press(chart.SC, "mainButton");  // Main: back to the control panel, refreshed
  QCOMPARE(chart.MoreOn, 0);
  QVERIFY(chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString("0.500"));
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(UtilityChartTest)
#include "utility_chart_test.moc"
