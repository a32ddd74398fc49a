// Direct manipulation of a breakpoint in the function workspace: dragging it
// in any chart with the band it can reach drawn, typing its utility in the
// inspector, the arrow and page keys, how the steps of one breakpoint undo at
// once, and the workspace's keys.
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>
#include <cstring>

#include "support/work.h"
#include "support/modal_answerer.h"
#include "workspace_fixture.h"

namespace {

// Two gain criteria; A (5, 0) above B (0, 5) while the inner breakpoint of Y
// (0.2, between 0 and 0.4) stays below that of X (0.3): lifting it past 0.3
// inverts them.
void CrossingModel(Problem& problem) {
  MakeModel(problem, {{"X", 1, {0, 0.3f, 0.6f}}, {"Y", 1, {0, 0.2f, 0.4f}}}, {{5, 0}, {0, 5}}, {0, 1});
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

float Kendall(Problem& problem) {
  problem.ComputeUtilities();
  return problem.ranking.Kendall();
}

QLineEdit* UtilityEdit(FunctionWorkspace& frame) { return InInspector<QLineEdit>(frame, "utilityEdit"); }

// Types text into the inspector's utility and presses Enter.
void TypeUtility(FunctionWorkspace& frame, const QString& text) {
  QLineEdit* edit = UtilityEdit(frame);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class BreakpointDragTest : public QObject {
  Q_OBJECT

 private slots:
  void dragInTheOverviewIsOneStep_data();
  void dragInTheOverviewIsOneStep();
  void dragShowsTheReachableBand();
  void onlyInnerBreakpointsOfAComputedModelDrag();
  void typedUtilities_data();
  void typedUtilities();
  void typingIsAskedByEnterOrADoubleClick();
  void arrowAndPageKeys_data();
  void arrowAndPageKeys();
  void inspectorTakesTheStep();
  void stepsOfOneBreakpointMerge();
  void transferChosenInTheInspector_data();
  void transferChosenInTheInspector();
  void everyWorkspaceKeyRunsOneAction();
  void chartsDescribeThemselves();
};

void BreakpointDragTest::dragInTheOverviewIsOneStep_data() {
  QTest::addColumn<float>("target");   // the utility the mouse is taken to
  QTest::addColumn<float>("expected");  // where the breakpoint ends
  QTest::addColumn<bool>("inverts");    // B passes A: the coefficient falls, one beep
  QTest::newRow("up, A stays above") << 0.25f << 0.25f << false;
  QTest::newRow("up past A") << 0.35f << 0.35f << true;
  QTest::newRow("above the upper neighbour: held at it") << 0.9f << 0.4f << true;
  QTest::newRow("below the axis: held at the lower neighbour") << -0.5f << 0.0f << false;
}

// A drag in the tiled overview, no Modify first, moves the breakpoint under the
// rule of Up and Down: never past a neighbour, a warning (one beep, the Kendall
// reference lowered) when it lowers the coefficient, the inspector following,
// and one undo step that gives the start back exactly.
void BreakpointDragTest::dragInTheOverviewIsOneStep() {
  QFETCH(float, target);
  QFETCH(float, expected);
  QFETCH(bool, inverts);
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  const float start = problem.criteria[1].utilities[1];
  const float startKendall = Kendall(problem);
  UtilityChart& chart = *w.frame->Chart(1);
  QCOMPARE(w.frame->Session().ModifiedChart(), -1);
  const ChartGeometry g = chart.Geometry();
  const auto yOf = [&](float u) { return g.axisY - static_cast<int>(u * static_cast<float>(g.axisHeight - 10)); };
  const QPoint from = PointOf(chart, 1);
  // Several moves on the way, as a hand makes them.
  QList<QPoint> path;
  for (int k = 1; k <= 4; ++k) path << QPoint(from.x(), from.y() + (yOf(target) - from.y()) * k / 4);
  Drag(&chart, from, path);

  const float pixel = 1.0f / static_cast<float>(g.axisHeight - 10);
  QVERIFY2(std::abs(problem.criteria[1].utilities[1] - expected) <= pixel,
           qPrintable(QString::number(problem.criteria[1].utilities[1])));
  QVERIFY(problem.criteria[1].utilities[1] >= problem.criteria[1].utilities[0]);
  QVERIFY(problem.criteria[1].utilities[1] <= problem.criteria[1].utilities[2]);
  const float kendall = Kendall(problem);
  QCOMPARE(kendall < startKendall, inverts);
  QCOMPARE(platform.beeps, inverts ? 1 : 0);
  QCOMPARE(w.frame->statusBar()->currentMessage().isEmpty(), !inverts);
  QCOMPARE(w.frame->Session().KendallReference(), inverts ? kendall : startKendall);
  // The dragged breakpoint stays selected, the inspector showing it.
  QVERIFY(w.frame->Session().Selected(1, 1));
  QCOMPARE(UtilityEdit(*w.frame)->text(), QString::asprintf("%.3f", problem.criteria[1].utilities[1]));
  QCOMPARE(TextOf(w.frame->Inspector(), "kendallValue"), QString::asprintf("%.3f", kendall));

  QCOMPARE(w.frame->FunctionSteps().count(), 1);
  QVERIFY(work.Modified());
  w.frame->FunctionSteps().undo();
  QVERIFY(SameBits(problem.criteria[1].utilities[1], start));
  QVERIFY(SameBits(Kendall(problem), startKendall));
  QCOMPARE(UtilityEdit(*w.frame)->text(), QString::asprintf("%.3f", start));
  // The functions put back are judged from where they are: the reference is their coefficient again.
  QCOMPARE(w.frame->Session().KendallReference(), startKendall);
  QCOMPARE(TextOf(w.frame->Inspector(), "kendallValue"), QString::asprintf("%.3f", startKendall));
  // What the status line said of the drag went with it.
  QCOMPARE(w.frame->statusBar()->currentMessage(), QString());
}

// While the mouse holds a breakpoint, the utilities it can take keeping
// Kendall's coefficient show as a tinted band between its neighbours; the band
// goes with the release.
void BreakpointDragTest::dragShowsTheReachableBand() {
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  const FunctionEditSession& session = w.frame->Session();
  const QColor paper = chart.Style().colours.paper;
  const QPoint from = PointOf(chart, 1);
  SendMouse(&chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
  SendMouse(&chart, QEvent::MouseMove, from + QPoint(0, -5), Qt::LeftButton);
  QVERIFY(session.Dragging());
  // B stays below A while Y's breakpoint stays below 0.3 by the threshold 0.001.
  const UtilityRange band = session.DragBand();
  QCOMPARE(band.low, 0.0f);
  QVERIFY2(band.high > 0.29f && band.high < 0.3f, qPrintable(QString::number(band.high)));
  // Inside the band, away from the function and the grid, the chart is tinted;
  // above it, paper.
  const ChartGeometry g = chart.Geometry();
  const int x = g.axisX + OffsetOfPosition(3, 1, g.breakpointSpan) / 2 + 7;
  const auto yOf = [&](float u) { return g.axisY - static_cast<int>(u * static_cast<float>(g.axisHeight - 10)); };
  const QImage during = chart.grab().toImage();
  QVERIFY(during.pixelColor(x, yOf(0.2f)) != paper);
  QCOMPARE(during.pixelColor(x, yOf(0.35f)), paper);
  SendMouse(&chart, QEvent::MouseButtonRelease, from + QPoint(0, -5), Qt::NoButton);
  QVERIFY(!session.Dragging());
  QCOMPARE(chart.grab().toImage().pixelColor(x, yOf(0.2f)), paper);
  // The inspector tells the range from where the breakpoint now stands: the
  // same up to a pixel of the gap that the search measures in.
  w.frame->Session().Reach();
  const QString reach = TextOf(w.frame->Inspector(), "reachValue");
  QVERIFY2(reach.startsWith("0.000 to 0.29"), qPrintable(reach));
}

// Breakpoint 0 does nothing; the maximum is selected but never dragged; a
// press beside a point does not make it jump; a loaded model drags nothing.
void BreakpointDragTest::onlyInnerBreakpointsOfAComputedModelDrag() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  {
    Workspace w(work);
    const FunctionSnapshot start = FunctionSnapshot::Of(problem);
    const FunctionEditSession& session = w.frame->Session();
    UtilityChart& chart = *w.frame->Chart(1);
    const QPoint up(0, -40);
    Drag(&chart, PointOf(chart, 0), {PointOf(chart, 0) + up});
    QVERIFY(!session.HasSelection());
    Drag(&chart, PointOf(chart, 2), {PointOf(chart, 2) + up});
    QVERIFY(session.Selected(1, 2));
    QVERIFY(FunctionSnapshot::Of(problem) == start);
    // Held a little beside its point, the breakpoint does not jump to the mouse;
    // taken away and back, it is where it was.
    const QPoint beside = PointOf(chart, 1) + QPoint(0, 3);
    Drag(&chart, beside, {beside + QPoint(2, 0), beside + QPoint(2, -30), beside + QPoint(1, 0)});
    QVERIFY(session.Selected(1, 1));
    QVERIFY(FunctionSnapshot::Of(problem) == start);
    QCOMPARE(w.frame->FunctionSteps().count(), 0);
    QCOMPARE(platform.beeps, 0);
  }
  Workspace loaded(work, ModelStatus::Loaded);
  UtilityChart& chart = *loaded.frame->Chart(1);
  const FunctionSnapshot start = FunctionSnapshot::Of(problem);
  Drag(&chart, PointOf(chart, 1), {PointOf(chart, 1) + QPoint(0, -40)});
  QVERIFY(!loaded.frame->Session().HasSelection());
  QVERIFY(FunctionSnapshot::Of(problem) == start);
}

void BreakpointDragTest::typedUtilities_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("result");   // Y's breakpoint after Enter
  QTest::addColumn<QString>("told");   // the status line; empty when applied
  QTest::newRow("within the bounds") << "0.25" << 0.25f << "";
  QTest::newRow("down to the lower neighbour") << "0" << 0.0f << "";
  QTest::newRow("beyond the upper neighbour")
      << "0.45" << 0.2f << "0.450 is not between the neighbours' utilities 0.000 and 0.400: nothing changed.";
  QTest::newRow("past A: Kendall would fall")
      << "0.35" << 0.2f << "0.350 would lower Kendall's coefficient from 1.000 to -1.000: nothing changed.";
  QTest::newRow("level with A: below the threshold")
      << "0.3" << 0.2f << "0.300 would lower Kendall's coefficient from 1.000 to 0.000: nothing changed.";
  QTest::newRow("closer to A than the threshold")
      << "0.2992" << 0.2f
      << "0.299 would take the reference alternatives' utilities beyond their acceptable bounds: nothing changed.";
  QTest::newRow("not a number") << "high" << 0.2f << "\"high\" is not a number: nothing changed.";
}

// Enter applies a typed utility as one undo step; a value beyond the bounds or
// one that breaks the Kendall rule is refused with the reason in the status
// line, the document unchanged.
void BreakpointDragTest::typedUtilities() {
  QFETCH(QString, typed);
  QFETCH(float, result);
  QFETCH(QString, told);
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  const FunctionSnapshot start = FunctionSnapshot::Of(problem);
  QTest::mouseClick(w.frame->Chart(1), Qt::LeftButton, {}, PointOf(*w.frame->Chart(1), 1));
  TypeUtility(*w.frame, typed);
  QCOMPARE(problem.criteria[1].utilities[1], result);
  QCOMPARE(w.frame->statusBar()->currentMessage(), told);
  QCOMPARE(w.frame->FunctionSteps().count(), told.isEmpty() ? 1 : 0);
  QCOMPARE(work.Modified(), told.isEmpty());
  if (!told.isEmpty()) {
    QVERIFY(FunctionSnapshot::Of(problem) == start);
    QCOMPARE(UtilityEdit(*w.frame)->text(), typed);  // kept to be mended
    return;
  }
  QCOMPARE(platform.beeps, 0);
  QCOMPARE(UtilityEdit(*w.frame)->text(), QString::asprintf("%.3f", result));
  w.frame->FunctionSteps().undo();
  QVERIFY(FunctionSnapshot::Of(problem) == start);
}

// Enter in a chart or a double click on a breakpoint takes the keyboard to the
// inspector's utility; the maximum's utility is shown, not typed.
void BreakpointDragTest::typingIsAskedByEnterOrADoubleClick() {
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  QTest::mouseDClick(&chart, Qt::LeftButton, {}, PointOf(chart, 1));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(UtilityEdit(*w.frame)));
  QVERIFY(w.frame->Session().Selected(1, 1));
  QVERIFY(!UtilityEdit(*w.frame)->isReadOnly());
  chart.setFocus();
  QTest::keyClick(&chart, Qt::Key_Right);
  QVERIFY(w.frame->Session().Selected(1, 2));
  QTest::keyClick(&chart, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(UtilityEdit(*w.frame)));
  QVERIFY(UtilityEdit(*w.frame)->isReadOnly());
  QCOMPARE(w.frame->Session().ModifiedChart(), -1);  // a double click on a breakpoint is no Modify
}

void BreakpointDragTest::arrowAndPageKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("shift");
  QTest::addColumn<int>("steps");  // how many steps of one pixel; -1: to the end of the range
  QTest::addColumn<int>("dir");
  QTest::newRow("Up") << int(Qt::Key_Up) << false << 1 << 1;
  QTest::newRow("Down") << int(Qt::Key_Down) << false << 1 << 0;
  QTest::newRow("Shift+Up: ten steps") << int(Qt::Key_Up) << true << 10 << 1;
  QTest::newRow("Shift+Down: ten steps") << int(Qt::Key_Down) << true << 10 << 0;
  QTest::newRow("Page Up: to the range's end") << int(Qt::Key_PageUp) << false << -1 << 1;
  QTest::newRow("Page Down: to the range's end") << int(Qt::Key_PageDown) << false << -1 << 0;
}

// The arrow keys step the selected breakpoint as Up and Down do (Shift ten
// times at once), Page Up and Page Down take it to the end of the range
// search; each key is one undo step.
void BreakpointDragTest::arrowAndPageKeys() {
  QFETCH(int, key);
  QFETCH(bool, shift);
  QFETCH(int, steps);
  QFETCH(int, dir);
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  QTest::mouseClick(&chart, Qt::LeftButton, {}, PointOf(chart, 1));
  // What the buttons and the range search do, on a copy of the model.
  Problem copy;
  CrossingModel(copy);
  FunctionBounds bounds;
  bounds.threshold = 0.001f;
  bounds.kendallReference = Kendall(copy);
  const int height = chart.Geometry().axisHeight - 10;
  const auto pixels = [&] {
    const Criterion& c = copy.criteria[1];
    return std::abs(UtilityHeight(c.utilities[dir == 1 ? 2 : 0], MaximumUtility(c), height + 10) -
                    UtilityHeight(c.utilities[1], MaximumUtility(c), height + 10));
  };
  if (steps > 0) {
    for (int k = 0; k < steps; ++k) StepBreakpoint(copy, bounds, 1, 1, dir, pixels());
  } else {
    float end = 0;
    QVERIFY(FindRange(copy, bounds, 1, 1, dir, pixels(), end));
    copy.criteria[1].utilities[1] = end;
  }
  QTest::keyClick(&chart, static_cast<Qt::Key>(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
  QVERIFY(SameBits(problem.criteria[1].utilities[1], copy.criteria[1].utilities[1]));
  QVERIFY(problem.criteria[1].utilities[1] != 0.2f);
  QCOMPARE(w.frame->FunctionSteps().count(), 1);
  QCOMPARE(platform.beeps, 0);  // none of them passes A
}

// The inspector shows the step of the next press and takes the one the user types.
void BreakpointDragTest::inspectorTakesTheStep() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  w.OpenEdit(1, 1);
  auto* step = InInspector<QDoubleSpinBox>(*w.frame, "stepEdit");
  QVERIFY(step && step->isEnabled());
  const ChartGeometry g = w.frame->Chart(1)->Geometry();
  // One pixel's worth of the gap to the upper neighbour, as Up moves it.
  QVERIFY(std::abs(step->value() - 1.0 / (g.axisHeight - 10)) < 0.0002);
  const float before = problem.criteria[1].utilities[1];
  const double shown = step->value();
  Press(w.frame->Inspector(), "upButton");
  QVERIFY(std::abs(problem.criteria[1].utilities[1] - before - shown) < 0.0002);
  const float stepped = problem.criteria[1].utilities[1];
  step->setValue(0.05);
  Press(w.frame->Inspector(), "upButton");
  Press(w.frame->Inspector(), "upButton");
  QVERIFY(std::abs(problem.criteria[1].utilities[1] - (stepped + 0.1f)) < 1e-5f);
  QCOMPARE(step->value(), 0.05);
  // A typed step still stops at the neighbour.
  for (int i = 0; i < 10; ++i) Press(w.frame->Inspector(), "upButton");
  QCOMPARE(problem.criteria[1].utilities[1], 0.4f);
  for (int i = 0; i < 20; ++i) Press(w.frame->Inspector(), "downButton");
  QCOMPARE(problem.criteria[1].utilities[1], 0.0f);
  // The maximum's step is the fixed transfer, not to be typed.
  QTest::keyClick(w.frame->Chart(1), Qt::Key_Right);
  QVERIFY(w.frame->Session().Selected(1, 2));
  QVERIFY(!step->isEnabled());
  QCOMPARE(step->value(), 0.01);
}

// Presses on one breakpoint are one undo step; a press on another breakpoint
// starts a step of its own.
void BreakpointDragTest::stepsOfOneBreakpointMerge() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"X", 1, {0, 0.2f, 0.4f, 0.6f}}}, {{10}, {0}}, {0, 1});
  Workspace w(work);
  const FunctionSnapshot start = FunctionSnapshot::Of(problem);
  QUndoStack& steps = w.frame->FunctionSteps();
  w.OpenEdit(0, 1);
  UtilityChart& chart = *w.frame->Chart(0);
  for (int i = 0; i < 5; ++i) Press(w.frame->Inspector(), "upButton");
  Press(w.frame->Inspector(), "downButton");
  QCOMPARE(steps.count(), 1);
  const FunctionSnapshot afterFirst = FunctionSnapshot::Of(problem);
  QTest::keyClick(&chart, Qt::Key_Right);  // breakpoint 2
  QVERIFY(w.frame->Session().Selected(0, 2));
  for (int i = 0; i < 3; ++i) QTest::keyClick(&chart, Qt::Key_Down);
  QCOMPARE(steps.count(), 2);
  steps.undo();
  QVERIFY(FunctionSnapshot::Of(problem) == afterFirst);
  steps.undo();
  QVERIFY(FunctionSnapshot::Of(problem) == start);
  steps.redo();
  QVERIFY(FunctionSnapshot::Of(problem) == afterFirst);
}

void BreakpointDragTest::transferChosenInTheInspector_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<double>("amount");
  QTest::addColumn<QList<float>>("maxima");  // after it: X's, Y's
  QTest::addColumn<QString>("told");
  QTest::newRow("give 0.1 of X to Y") << "giveButton" << 0.1 << QList<float>{0.5f, 0.5f} << "";
  QTest::newRow("take 0.05 from Y") << "takeButton" << 0.05 << QList<float>{0.65f, 0.35f} << "";
  QTest::newRow("Y cannot give 0.5")
      << "takeButton" << 0.5 << QList<float>{0.6f, 0.4f}
      << "A transfer of 0.500 would take a maximum outside 0 to 1: nothing changed.";
  QTest::newRow("a transfer that puts B above A")
      << "giveButton" << 0.45 << QList<float>{0.6f, 0.4f}
      << "The transfer would lower Kendall's coefficient from 1.000 to -1.000: nothing changed.";
}

// The inspector moves weight between the selected criterion and the one
// chosen in its list, as one undo step; a transfer that breaks the Kendall
// rule or the range of a maximum is refused with the reason.
void BreakpointDragTest::transferChosenInTheInspector() {
  QFETCH(QString, button);
  QFETCH(double, amount);
  QFETCH(QList<float>, maxima);
  QFETCH(QString, told);
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  QTest::mouseClick(w.frame->Chart(0), Qt::LeftButton, {}, PointOf(*w.frame->Chart(0), 1));
  auto* target = InInspector<QComboBox>(*w.frame, "transferTarget");
  QCOMPARE(target->count(), 1);
  QCOMPARE(target->currentText(), QString("Y"));
  InInspector<QDoubleSpinBox>(*w.frame, "transferAmount")->setValue(amount);
  Press(w.frame->Inspector(), button.toLatin1().constData());
  QVERIFY(std::abs(problem.criteria[0].utilities[2] - maxima[0]) < 1e-6f);
  QVERIFY(std::abs(problem.criteria[1].utilities[2] - maxima[1]) < 1e-6f);
  QCOMPARE(w.frame->statusBar()->currentMessage(), told);
  QCOMPARE(w.frame->FunctionSteps().count(), told.isEmpty() ? 1 : 0);
}

// Every action of the workspace that has keys runs once when they are pressed,
// with no key shared by two actions: Ctrl+Shift+Z and Ctrl+Y both redo.
void BreakpointDragTest::everyWorkspaceKeyRunsOneAction() {
  QTest::failOnWarning(QRegularExpression("Ambiguous shortcut"));
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  w.frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.frame));
  QList<QAction*> actions;
  for (QAction* action : w.frame->findChildren<QAction*>())
    if (!action->shortcuts().isEmpty() && !action->menu()) actions << action;
  QStringList owners;
  QHash<QKeySequence, QString> keys;
  for (QAction* action : actions)
    for (const QKeySequence& key : action->shortcuts()) {
      QVERIFY2(!keys.contains(key), qPrintable(key.toString() + " " + keys.value(key) + " " + action->text()));
      keys.insert(key, action->text());
    }
  for (const char* key : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+O", "Ctrl+S", "Ctrl+P", "F1"})
    QVERIFY2(keys.contains(QKeySequence(QString::fromLatin1(key))), key);
  QVERIFY(keys.value(QKeySequence("Ctrl+Shift+Z")) == keys.value(QKeySequence("Ctrl+Y")));
  // Pressed with the commands cut off, so that only the dispatch of the keys is seen.
  QHash<QAction*, int> runs;
  for (QAction* action : actions) {
    action->setEnabled(true);
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [&runs, action] { ++runs[action]; });
  }
  for (QAction* action : actions)
    for (const QKeySequence& key : action->shortcuts()) {
      runs.clear();
      QTest::keySequence(w.frame, key);
      QCOMPARE(runs.value(action), 1);
      QCOMPARE(runs.size(), 1);
    }
}

// A chart tells assistive tools its criterion and its breakpoints with their
// utilities, as they are after a change; Tab reaches it.
void BreakpointDragTest::chartsDescribeThemselves() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  UtilityChart& chart = *w.frame->Chart(1);
  QCOMPARE(chart.accessibleName(), QString("Marginal utility of Y"));
  QCOMPARE(chart.accessibleDescription(), QString("Breakpoints and utilities: 0.00: 0.000; 5.00: 0.200; 10.00: 0.400."));
  QVERIFY(chart.focusPolicy() & Qt::TabFocus);
  w.OpenEdit(1, 1);
  Press(w.frame->Inspector(), "upButton");
  chart.repaint();
  QVERIFY2(chart.accessibleDescription().startsWith(QStringLiteral("Breakpoints and utilities: 0.00: 0.000; 5.00: %1;")
                                                       .arg(problem.criteria[1].utilities[1], 0, 'f', 3)),
           qPrintable(chart.accessibleDescription()));
  QVERIFY(chart.accessibleDescription().endsWith("Editing breakpoint 1."));
}

QTEST_MAIN(BreakpointDragTest)
#include "breakpoint_drag_test.moc"
