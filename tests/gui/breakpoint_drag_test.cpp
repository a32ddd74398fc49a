// Direct manipulation of a breakpoint in the function workspace: dragging it
// with the mouse, typing its utility, the step of the panel and how the
// presses of one breakpoint undo at once; and the workspace's keys.
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QMenu>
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

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Presses on from, moves through every point of path and releases at its end.
void Drag(QWidget* widget, QPoint from, const QList<QPoint>& path) {
  SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (const QPoint& at : path) SendMouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, path.isEmpty() ? from : path.back(), Qt::NoButton);
}

float Kendall(Problem& problem) {
  problem.ComputeUtilities();
  return problem.ranking.Kendall();
}

}  // namespace

class BreakpointDragTest : public QObject {
  Q_OBJECT

 private slots:
  void dragMovesWithinTheNeighbours_data();
  void dragMovesWithinTheNeighbours();
  void dragOnlyInModificationOnAnInnerBreakpoint();
  void doubleClickTypesTheUtility();
  void enterTypesAndEscapeCloses();
  void panelShowsAndTakesTheStep();
  void stepsOfOneBreakpointMerge();
  void everyWorkspaceKeyRunsOneAction();
  void chartsDescribeThemselves();
};

void BreakpointDragTest::dragMovesWithinTheNeighbours_data() {
  QTest::addColumn<float>("target");   // the utility the mouse is taken to
  QTest::addColumn<float>("expected");  // where the breakpoint ends
  QTest::addColumn<bool>("inverts");    // B passes A: the coefficient falls, one beep
  QTest::newRow("up, A stays above") << 0.25f << 0.25f << false;
  QTest::newRow("up past A") << 0.35f << 0.35f << true;
  QTest::newRow("above the upper neighbour: held at it") << 0.9f << 0.4f << true;
  QTest::newRow("below the axis: held at the lower neighbour") << -0.5f << 0.0f << false;
}

// A drag moves the breakpoint under the rule of Up and Down: never past a
// neighbour, a warning (one beep, the Kendall reference lowered) when it
// lowers the coefficient, and one undo step that gives the start back exactly.
void BreakpointDragTest::dragMovesWithinTheNeighbours() {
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
  w.frame->Session().ActChild = 1;
  w.frame->Change();
  UtilityChart& chart = *w.frame->Chart(1);
  const ChartGeometry g = chart.Geometry();
  const auto yOf = [&](float u) { return g.BottomY - static_cast<int>(u * static_cast<float>(g.YSize - 10)); };
  const QPoint from = PointOf(chart, 1);
  // Several moves on the way, as a hand makes them.
  QList<QPoint> path;
  for (int k = 1; k <= 4; ++k) path << QPoint(from.x(), from.y() + (yOf(target) - from.y()) * k / 4);
  Drag(&chart, from, path);

  const float pixel = 1.0f / static_cast<float>(g.YSize - 10);
  QVERIFY2(std::abs(problem.criteria[1].utilities[1] - expected) <= pixel,
           qPrintable(QString::number(problem.criteria[1].utilities[1])));
  QVERIFY(problem.criteria[1].utilities[1] >= problem.criteria[1].utilities[0]);
  QVERIFY(problem.criteria[1].utilities[1] <= problem.criteria[1].utilities[2]);
  const float kendall = Kendall(problem);
  QCOMPARE(kendall < startKendall, inverts);
  QCOMPARE(platform.beeps, inverts ? 1 : 0);
  QCOMPARE(w.frame->Session().Bounds.ActKK, inverts ? kendall : startKendall);
  // The edit stays open on the dragged breakpoint, its panel following.
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 1);
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString::asprintf("%.3f", problem.criteria[1].utilities[1]));
  QCOMPARE(TextOf(chart.Button, "kendallValue"), QString::asprintf("%.3f", kendall));

  QCOMPARE(w.frame->FunctionSteps().count(), 1);
  w.frame->FunctionSteps().undo();
  QVERIFY(SameBits(problem.criteria[1].utilities[1], start));
  QVERIFY(SameBits(Kendall(problem), startKendall));
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString::asprintf("%.3f", start));
  // The functions put back are judged from where they are: the reference is their coefficient again.
  QCOMPARE(w.frame->Session().Bounds.ActKK, startKendall);
  QCOMPARE(TextOf(chart.Button, "kendallValue"), QString::asprintf("%.3f", startKendall));
}

// A press that does not move changes nothing; the edit's breakpoint then closes
// as a click closes it. Outside modification mode, and on breakpoint 0 or the
// maximum, the mouse drags nothing.
void BreakpointDragTest::dragOnlyInModificationOnAnInnerBreakpoint() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  const FunctionSnapshot start = FunctionSnapshot::Of(problem);
  UtilityChart& chart = *w.frame->Chart(1);
  const QPoint up(0, -40);
  Drag(&chart, PointOf(chart, 1), {PointOf(chart, 1) + up});  // not in modification
  QVERIFY(FunctionSnapshot::Of(problem) == start);
  w.frame->Session().ActChild = 1;
  w.frame->Change();
  Drag(&chart, PointOf(chart, 0), {PointOf(chart, 0) + up});  // breakpoint 0: nothing at all
  QCOMPARE(chart.ButDown, 0);
  // The maximum: its edit opens as a click opens it, and the mouse moves nothing.
  Drag(&chart, PointOf(chart, 2), {PointOf(chart, 2) + up});
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 2);
  QVERIFY(FunctionSnapshot::Of(problem) == start);
  Drag(&chart, PointOf(chart, 1), {});  // a click while an edit is open closes it
  QCOMPARE(chart.ButDown, 0);
  Drag(&chart, PointOf(chart, 1), {});
  QCOMPARE(chart.ButDown, 1);
  QCOMPARE(chart.BreakToMove, 1);
  Drag(&chart, PointOf(chart, 1), {});
  QCOMPARE(chart.ButDown, 0);
  // Held a little beside its point, the breakpoint does not jump to the mouse;
  // taken away and back, it is where it was.
  const QPoint beside = PointOf(chart, 1) + QPoint(0, 3);
  Drag(&chart, beside, {beside + QPoint(2, 0), beside + QPoint(2, -30), beside + QPoint(1, 0)});
  QCOMPARE(chart.ButDown, 1);
  QVERIFY(FunctionSnapshot::Of(problem) == start);
  QCOMPARE(w.frame->FunctionSteps().count(), 0);
  QCOMPARE(platform.beeps, 0);
}

void BreakpointDragTest::doubleClickTypesTheUtility() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  w.frame->Session().ActChild = 1;
  w.frame->Change();
  UtilityChart& chart = *w.frame->Chart(1);
  ModalAnswerer answerer;
  QString range;
  answerer.When("the utility's dialog", [](QWidget* dialog) { return dialog->objectName() == "utilityInput"; },
                [&range](QWidget* dialog) {
                  auto* input = static_cast<QInputDialog*>(dialog);
                  range = QStringLiteral("%1-%2").arg(input->doubleMinimum()).arg(input->doubleMaximum());
                  input->setDoubleValue(0.35);
                  input->accept();
                });
  QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, PointOf(chart, 1));
  QVERIFY2(answerer.Pending().isEmpty(), "the utility was not asked");
  QCOMPARE(range, QString("0-0.4"));  // between the neighbours
  QCOMPARE(problem.criteria[1].utilities[1], 0.35f);
  QCOMPARE(platform.beeps, 1);  // B now above A
  QCOMPARE(w.frame->FunctionSteps().count(), 1);
  QCOMPARE(TextOf(chart.Button, "utilityValue"), QString("0.350"));
  w.frame->FunctionSteps().undo();
  QCOMPARE(problem.criteria[1].utilities[1], 0.2f);
}

// From the keyboard: Enter types the edited breakpoint's utility, Escape closes the edit.
void BreakpointDragTest::enterTypesAndEscapeCloses() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  w.OpenEdit(1, 1);
  UtilityChart& chart = *w.frame->Chart(1);
  ModalAnswerer answerer;
  answerer.When("the utility's dialog", [](QWidget* dialog) { return dialog->objectName() == "utilityInput"; },
                [](QWidget* dialog) {
                  auto* input = static_cast<QInputDialog*>(dialog);
                  input->setDoubleValue(0.1);
                  input->accept();
                });
  QTest::keyClick(&chart, Qt::Key_Return);
  QVERIFY(answerer.Pending().isEmpty());
  QCOMPARE(problem.criteria[1].utilities[1], 0.1f);
  QCOMPARE(platform.beeps, 0);
  QTest::keyClick(&chart, Qt::Key_Escape);
  QCOMPARE(chart.ButDown, 0);
  QVERIFY(!chart.Button);
}

// The panel shows the step of the next press and takes the one the user types.
void BreakpointDragTest::panelShowsAndTakesTheStep() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  CrossingModel(problem);
  Workspace w(work);
  w.OpenEdit(1, 1);
  UtilityChart& chart = *w.frame->Chart(1);
  auto* step = chart.Button->findChild<QDoubleSpinBox*>("stepEdit");
  QVERIFY(step);
  QVERIFY(chart.Button->findChild<QLabel*>("stepLabel"));
  const ChartGeometry g = chart.Geometry();
  // One pixel's worth of the gap to the upper neighbour, as Up moves it.
  QVERIFY(std::abs(step->value() - 1.0 / (g.YSize - 10)) < 0.0002);
  const float before = problem.criteria[1].utilities[1];
  const double shown = step->value();
  Press(chart.Button, "upButton");
  QVERIFY(std::abs(problem.criteria[1].utilities[1] - before - shown) < 0.0002);
  const float stepped = problem.criteria[1].utilities[1];
  step->setValue(0.05);
  Press(chart.Button, "upButton");
  Press(chart.Button, "upButton");
  QVERIFY(std::abs(problem.criteria[1].utilities[1] - (stepped + 0.1f)) < 1e-5f);
  QCOMPARE(step->value(), 0.05);
  // A typed step still stops at the neighbour.
  for (int i = 0; i < 10; ++i) Press(chart.Button, "upButton");
  QCOMPARE(problem.criteria[1].utilities[1], 0.4f);
  for (int i = 0; i < 20; ++i) Press(chart.Button, "downButton");
  QCOMPARE(problem.criteria[1].utilities[1], 0.0f);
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
  for (int i = 0; i < 5; ++i) chart.MoveUp();
  chart.MoveDown();
  QCOMPARE(steps.count(), 1);
  const FunctionSnapshot afterFirst = FunctionSnapshot::Of(problem);
  QTest::keyClick(&chart, Qt::Key_Right);  // breakpoint 2
  QCOMPARE(chart.BreakToMove, 2);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&chart, Qt::Key_Down);
  QCOMPARE(steps.count(), 2);
  steps.undo();
  QVERIFY(FunctionSnapshot::Of(problem) == afterFirst);
  steps.undo();
  QVERIFY(FunctionSnapshot::Of(problem) == start);
  steps.redo();
  QVERIFY(FunctionSnapshot::Of(problem) == afterFirst);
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
  Press(chart.Button, "upButton");
  chart.repaint();
  QVERIFY2(chart.accessibleDescription().startsWith(QStringLiteral("Breakpoints and utilities: 0.00: 0.000; 5.00: %1;")
                                                       .arg(problem.criteria[1].utilities[1], 0, 'f', 3)),
           qPrintable(chart.accessibleDescription()));
  QVERIFY(chart.accessibleDescription().endsWith("Editing breakpoint 1."));
}

QTEST_MAIN(BreakpointDragTest)
#include "breakpoint_drag_test.moc"
