// Solve from the main window's menu with the core's solve run: the check
// before it, the solve options, the progress dialog's rows, the acceptance and
// the user's stop.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "desktop/gui_platform.h"
#include "solver/solve_session.h"
#include "support/modal_answerer.h"

namespace {

const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";

// Park view flat > Garden flat > Old Town loft > Station apartment > Campus room,
// which the example's criteria reproduce in the first pass.
void RankFive(Problem& problem) {
  const int alternatives[] = {2, 6, 0, 3, 7};
  QVERIFY(problem.ranking.Allocate(5));
  for (int k = 0; k < 5; ++k) {
    problem.ranking.alternativeIndex[k] = alternatives[k];
    problem.ranking.classFlag[k] = k % 2;
  }
}

// A solve that lasts until it is told to stop (at most a few seconds), then
// runs the session, which sees the stop at its first poll.
SolveReport UntilStopped(const Problem& problem, const SolveOptions& options, const SolveControl& control) {
  QElapsedTimer waited;
  waited.start();
  while (!control.ShouldStop(true) && waited.elapsed() < 5000) QThread::msleep(5);
  return SolveSession(problem, options, control).Run();
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

bool Done(QWidget* w) {
  auto* bar = qobject_cast<SolveProgressDialog*>(w);
  return bar && bar->TextOf(107) == "&Done";
}

}  // namespace

class SolveCommandTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void solveFillsTheRowsAndEndsWithTheAcceptance();
  void leftClickAnsweredYesStopsTheSolve();
  void windowRepaintsAndMovesWhileTheSolveRuns();
  void noSolveAfterAFailedCheckOrCancelledOptions_data();
  void noSolveAfterAFailedCheckOrCancelledOptions();
};

void SolveCommandTest::solveFillsTheRowsAndEndsWithTheAcceptance() {
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  RankFive(window.MyProblem);
  window.UpdateCheck();
  QAction* solve = window.Command(menu1::kSolve);
  QVERIFY(solve->isEnabled());

  QStringList rows;
  QString captionBefore;
  bool besideBar = false;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR",
                [&captionBefore](QWidget* bar) {
                  captionBefore = bar->windowTitle();
                  PressButton(bar, "solveButton");
                })
      .When("the acceptance", [](QWidget* w) { return DescribeModal(w) == "Information: The function found fits your ranking "; },
            [&besideBar](QWidget* w) {
              // Beside the progress dialog: its pass table stays in sight.
              besideBar = !w->frameGeometry().intersects(w->parentWidget()->frameGeometry());
              PressButton(w, "okButton");
            })
      .When("the Done button", Done, [&rows](QWidget* w) {
        auto* bar = static_cast<SolveProgressDialog*>(w);
        for (int id : {120, 121, 122, 123, 124}) rows << bar->TextOf(id);
        rows << bar->windowTitle();
        PressButton(bar, "solveButton");
      });
  solve->trigger();

  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(captionBefore, QString("Press Solve to start"));
  QVERIFY(besideBar);
  QCOMPARE(answerer.answered.size(), 4);  // options, progress, acceptance, Done
  QCOMPARE(rows.size(), 6);
  QCOMPARE(rows[0], QString("Pass 1"));
  QCOMPARE(rows[1], QString("0.167"));  // 1/(Q+1) with five classes
  QCOMPARE(rows[2], QString("1.000"));
  bool isNumber = false;
  QVERIFY(rows[3].toInt(&isNumber) > 0 && isNumber);
  QCOMPARE(rows[4], QString("Pass 2"));  // the search ended after the first pass
  QCOMPARE(rows[5], QString());
  QCOMPARE(window.MyProblem.modelAccepted, 1);
  QCOMPARE(window.FUNStatus, ModelStatus::DefaultThreshold);
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
}

void SolveCommandTest::leftClickAnsweredYesStopsTheSolve() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.OpenProblem(kExample));
  RankFive(window.MyProblem);
  window.MyProblem.modelAccepted = 1;
  window.UpdateCheck();
  // The solve runs on its own thread: it goes on until the click's question is answered.
  window.SetSolveRunner(UntilStopped);

  QWidget* questionParent = nullptr;
  QString captionAtDone;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR",
                [](QWidget* bar) {
                  // The click waits in the queue until the run is under way.
                  const QPointF at(10, 10);
                  QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                  PressButton(bar, "solveButton");
                })
      .When(
          "Stop calculation?", [](QWidget* w) { return DescribeModal(w) == "Question: Stop calculation?"; },
          [&questionParent](QWidget* w) {
            questionParent = w->parentWidget();
            PressButton(w, "yesButton");
          })
      .When("the Done button", Done, [&captionAtDone](QWidget* w) {
        captionAtDone = w->windowTitle();
        PressButton(w, "solveButton");
      });
  window.Command(menu1::kSolve)->trigger();

  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(answerer.answered.size(), 4);  // no acceptance message after a stop
  QCOMPARE(captionAtDone, QString("Calculation stopped"));
  QCOMPARE(questionParent, &window);
  QCOMPARE(window.MyProblem.modelAccepted, 0);
  QVERIFY(!window.ItemEnabled(menu1::kFunction));
  QVERIFY(!window.ItemEnabled(menu1::kFinalRanking));
  QCOMPARE(window.MyProblem.ranking.entryCount, 5);
}

void SolveCommandTest::noSolveAfterAFailedCheckOrCancelledOptions_data() {
  QTest::addColumn<int>("criteriaInUse");
  QTest::addColumn<QStringList>("dialogs");
  const QString tooFew = "Information: Too small number of activated criteria";
  QTest::newRow("one criterion in use") << 1 << QStringList{tooFew};
  QTest::newRow("no criterion in use") << 0 << QStringList{tooFew};
  QTest::newRow("options cancelled") << 6 << QStringList{"KOR+ - Ordinal regression"};
}

void SolveCommandTest::noSolveAfterAFailedCheckOrCancelledOptions() {
  QFETCH(int, criteriaInUse);
  QFETCH(QStringList, dialogs);
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  for (int j = criteriaInUse; j < window.MyProblem.criterionCount; ++j) window.MyProblem.criteria[j].Active = 0;
  RankFive(window.MyProblem);
  window.MyProblem.modelAccepted = 1;
  window.UpdateCheck();
  QStringList seen;
  ModalAnswerer answerer;
  answerer.When(
      "the first dialog", [](QWidget*) { return true; },
      [&seen](QWidget* w) {
        seen << (qobject_cast<SolveOptionsDialog*>(w) ? w->windowTitle() : DescribeModal(w));
        if (qobject_cast<SolveOptionsDialog*>(w)) {
          PressButton(w, "cancelButton");
        } else {
          PressButton(w, "OK");
        }
      });
  window.StartSolve();
  QCOMPARE(seen, dialogs);
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(window.MyProblem.modelAccepted, 1);
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
}

void SolveCommandTest::windowRepaintsAndMovesWhileTheSolveRuns() {
  MainWindow window;
  window.resize(800, 600);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.OpenProblem(kExample));
  RankFive(window.MyProblem);
  window.UpdateCheck();
  window.SetSolveRunner(UntilStopped);
  PaintCounter counter;
  window.Desk().Table()->viewport()->installEventFilter(&counter);
  int paintsDuringRun = -1;
  bool runningWhenAsked = false;
  QPoint placeDuringRun;
  // While the run waits, the main window is asked to repaint and to move, then the user clicks.
  QTimer during;
  during.setInterval(50);
  int ticks = 0;
  connect(&during, &QTimer::timeout, [&] {
    auto* bar = qobject_cast<SolveProgressDialog*>(QApplication::activeModalWidget());
    if (!bar || !bar->Running()) return;
    ++ticks;
    if (ticks == 1) {
      counter.paints = 0;
      window.Desk().Table()->viewport()->update();
      window.move(window.pos() + QPoint(40, 30));
    } else if (ticks == 3) {
      placeDuringRun = window.pos();
      paintsDuringRun = counter.paints;
      const QPointF at(10, 10);
      QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
  });
  during.start();
  const QPoint before = window.pos();
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "solveButton"); })
      .When(
          "Stop calculation?", [](QWidget* w) { return DescribeModal(w) == "Question: Stop calculation?"; },
          [&runningWhenAsked](QWidget* w) {
            auto* bar = qobject_cast<SolveProgressDialog*>(w->parentWidget()->findChild<SolveProgressDialog*>());
            runningWhenAsked = bar && bar->Running();
            PressButton(w, "yesButton");
          })
      .When("the Done button", Done, [](QWidget* w) { PressButton(w, "solveButton"); });
  window.Command(menu1::kSolve)->trigger();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY2(paintsDuringRun > 0, "the table did not repaint while the solve ran");
  QVERIFY(placeDuringRun != before);
  QVERIFY(runningWhenAsked);
  QCOMPARE(window.MyProblem.modelAccepted, 0);
}

QTEST_MAIN(SolveCommandTest)
#include "solve_command_test.moc"
