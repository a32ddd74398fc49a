// The utility charts: their drawing geometry, mouse selection and the breakpoint
// edit through the panels.
#include <QtTest>

#include "workspace_fixture.h"

class UtilityChartTest : public QObject {
  Q_OBJECT

 private slots:
  void chartGeometry();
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
  MAIN problem;
  MakeModel(problem, {{"G", 1, {0, 0, 0.5f}}}, {{10}}, {});
  QCOMPARE(PointOfBreak(problem.Crit[0], g, 0, 0.0f, 0.5f), QPoint(31, 266));
  QCOMPARE(PointOfBreak(problem.Crit[0], g, 1, 0.0f, 0.5f), QPoint(30 + 169, 266));
  QCOMPARE(PanelXForClick(300, 400), 165);
  QCOMPARE(PanelXForClick(100, 400), 115);
}

void UtilityChartTest::costCriterionRunsRightToLeft() {
  MAIN problem;
  MakeModel(problem, {{"Cost", 0, {0, 0.1f, 0.2f, 0.4f}}}, {{10}}, {});
  CRIT& c = problem.Crit[0];
  for (int i = 0; i < 4; ++i) c.Alfa[i] = 40.0f - 10.0f * static_cast<float>(i);
  c.DigNumber = 0;
  QCOMPARE(BottomLabels(c, 100, 6), (std::vector<std::string>{"10", "20", "30", "40"}));
  const ChartGeometry g = ScreenGeometry(QSize(400, 300));
  int B = -1;
  QCOMPARE(CalcBreak(c, g, g.LeftX, g.BottomY - GetYForUt(0.4f, 0.4f, g.YSize), B), 1);
  QCOMPARE(B, 3);  // the best value of a cost criterion stands at the left
  const auto points = PolylineOf(c, g, c.UTValue.Row, 0.4f);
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
  MAIN problem;
  MakeModel(problem, {{"G", 1, {0, 1}}}, {{10}}, {});
  problem.Crit[0].Alfa[0] = 1234.5678f;
  problem.Crit[0].Alfa[1] = 2345.6789f;
  problem.Crit[0].DigNumber = 2;
  QStringList got;
  for (const auto& l : BottomLabels(problem.Crit[0], chars * 7 + 3, 7)) got << QString::fromStdString(l);
  QCOMPARE(got, labels);
}

void UtilityChartTest::clicksOpenAndCloseAnEdit() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  UTM& chart = *w.frame->Chart(1);
  const QPoint p = PointOf(chart, 2);
  chart.WMLButtonDown(p.x(), p.y());
  QCOMPARE(chart.ButDown, 0);  // not in modification mode
  w.frame->ActChild = 1;
  w.frame->Change();
  const QPoint q = PointOf(chart, 2);
  chart.WMLButtonDown(q.x() + 5, q.y());
  QCOMPARE(chart.ButDown, 0);
  chart.WMLButtonDown(q.x() + 4, q.y() - 4);
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 2);
  QVERIFY(chart.Button && chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "id105"), QString("0.400"));
  QCOMPARE(TextOf(chart.Button, "id106"), QString("1.000"));
  // A click anywhere closes the edit, even on another breakpoint.
  const QPoint other = PointOf(chart, 3);
  chart.WMLButtonDown(other.x(), other.y());
  QCOMPARE(chart.ButDown, 0);
  QVERIFY(!chart.Button);
  const QPoint zero = PointOf(chart, 0);
  chart.WMLButtonDown(zero.x(), zero.y());
  QCOMPARE(chart.ButDown, 0);  // breakpoint 0 holds 0
  // A chart other than the one in modification does not react.
  UTM& first = *w.frame->Chart(0);
  const QPoint f = PointOf(first, 1);
  first.WMLButtonDown(f.x(), f.y());
  QCOMPARE(first.ButDown, 0);
}

void UtilityChartTest::mouseSelectsTheChartAndItsBreakpoints() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  UTM& chart = *w.frame->Chart(2);
  // A double click away from the breakpoints switches modification mode on for this chart, and off again.
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, 10));
  QCOMPARE(w.frame->ChangeOn, 1);
  QCOMPARE(w.frame->CritToChange, 2);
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
  QCOMPARE(w.frame->ChangeOn, 0);
}

void UtilityChartTest::panelStepsTheBreakpointAndShowsIt() {
  FakePlatform platform;
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(1, 2);
  UTM& chart = *w.frame->Chart(1);
  QVERIFY(chart.Button);
  const float before = problem.Crit[1].UTValue[2];
  Press(chart.Button, "id101");
  const float up = problem.Crit[1].UTValue[2];
  QVERIFY(up > before);
  QVERIFY(up <= 0.5f);
  QCOMPARE(TextOf(chart.Button, "id105"), QString::asprintf("%.3f", up));
  Press(chart.Button, "id102");
  Press(chart.Button, "id102");
  QVERIFY(problem.Crit[1].UTValue[2] < up);
  QCOMPARE(platform.beeps, 0);  // A stays above B
  Press(chart.Button, "id103");  // OK closes the edit
  QCOMPARE(chart.ButDown, 0);
}

void UtilityChartTest::rangeSearchJumpsThroughTheValueDialog() {
  MAIN problem;
  ThreeCriteria(problem);
  Workspace w(problem);
  w.OpenEdit(1, 2);
  UTM& chart = *w.frame->Chart(1);
  Press(chart.Button, "id107");
  QCOMPARE(chart.MoreOn, 1);
  QVERIFY(chart.SC && chart.SC->isVisible());
  QVERIFY(!chart.Button->isVisible());
  ModalAnswerer answerer;
  QString shown;
  OnDialog<SetJump>(answerer, "value dialog", [&shown](SetJump& dialog) {
    shown = dialog.windowTitle() + dialog.findChild<QLabel*>("id101")->text();
    Press(&dialog, "id102");
  });
  Press(chart.SC, "id101");  // up to the neighbour: nothing reorders A and B
  QCOMPARE(shown, QString("Increase 0.500"));
  QCOMPARE(problem.Crit[1].UTValue[2], 0.5f);
  Press(chart.SC, "id105");  // Main: back to the control panel, refreshed
  QCOMPARE(chart.MoreOn, 0);
  QVERIFY(chart.Button->isVisible());
  QCOMPARE(TextOf(chart.Button, "id105"), QString("0.500"));
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(UtilityChartTest)
#include "utility_chart_test.moc"
