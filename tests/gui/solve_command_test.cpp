// Solve from the main window's menu with the core's solve run: the check
// before it, the solve options, the progress dialog's rows, the result it ends
// on, accepted or discarded, and the user's stop.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "app/solve_bar.h"
#include "app/performance_table_model.h"
#include "app/solve_options_dialog.h"
#include "desktop/gui_platform.h"
#include "model/problem_snapshot.h"
#include "solver/solve_session.h"
#include "support/work.h"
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

// A solve that lasts until it is told to stop, however long the machine takes
// to ask and answer, then runs the session, which sees the stop at its first poll.
SolveReport UntilStopped(const Problem& problem, const SolveOptions& options, const SolveControl& control) {
  while (!control.ShouldStop(true)) QThread::msleep(5);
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

// The progress dialog once its run has ended on the result.
bool ShowsResult(QWidget* w) {
  auto* bar = qobject_cast<SolveProgressDialog*>(w);
  return bar && bar->findChild<QPushButton*>("discardButton")->isVisible();
}

// The first four of them: a ranking solved with another threshold, so to another model.
void RankFour(Problem& problem) {
  RankFive(problem);
  problem.ranking.entryCount = 4;
}

}  // namespace

class SolveCommandTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void solveFillsTheRowsAndEndsWithTheResult();
  void acceptStoresTheModelDiscardKeepsThePrevious_data();
  void acceptStoresTheModelDiscardKeepsThePrevious();
  void leftClickAnsweredYesStopsTheSolve();
  void windowRepaintsAndMovesWhileTheSolveRuns();
  void noSolveAfterAFailedCheckOrCancelledOptions_data();
  void noSolveAfterAFailedCheckOrCancelledOptions();
};

void SolveCommandTest::solveFillsTheRowsAndEndsWithTheResult() {
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  RankFive(window.Document().problem());
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  QAction* solve = window.Command(menu1::kSolve);
  QVERIFY(solve->isEnabled());

  QStringList rows;
  QString captionBefore;
  QString result;
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR",
                [&captionBefore](QWidget* bar) {
                  captionBefore = bar->windowTitle();
                  PressButton(bar, "solveButton");
                })
      .When("the result", ShowsResult, [&](QWidget* w) {
        auto* bar = static_cast<SolveProgressDialog*>(w);
        for (int id : {120, 121, 122, 123, 124}) rows << bar->TextOf(id);
        rows << bar->windowTitle();
        result = bar->findChild<QLabel*>("resultLabel")->text();
        PressButton(bar, "acceptButton");
      });
  solve->trigger();

  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(captionBefore, QString("Press Solve to start"));
  // Options, the progress dialog and its result: the confirmation asks nothing and comes without a box.
  QCOMPARE(answerer.answered.size(), 3);
  QCOMPARE(result, QString("The function found fits your ranking \n"
                           "Kendall 1.000: 0 pairs inverted, 0 ties broken\n"
                           "Sum of errors 0.0000"));
  QCOMPARE(rows.size(), 6);
  QCOMPARE(rows[0], QString("Pass 1"));
  QCOMPARE(rows[1], QString("0.167"));  // 1/(Q+1) with five classes
  QCOMPARE(rows[2], QString("1.000"));
  bool isNumber = false;
  QVERIFY(rows[3].toInt(&isNumber) > 0 && isNumber);
  QCOMPARE(rows[4], QString("Pass 2"));  // the search ended after the first pass
  QCOMPARE(rows[5], QString());
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QCOMPARE(window.Document().Status(), ModelStatus::DefaultThreshold);
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
}

// Accept model (or Enter) stores the run's model with its Utility and Rank
// columns; Discard (or Escape) leaves the problem as it was, with or without
// the model it had.
void SolveCommandTest::acceptStoresTheModelDiscardKeepsThePrevious_data() {
  QTest::addColumn<bool>("hadModel");
  QTest::addColumn<QString>("choice");  // a button's objectName or a key
  QTest::addColumn<bool>("stored");
  QTest::newRow("Accept model, none before") << false << "acceptButton" << true;
  QTest::newRow("Enter, one before") << true << "Enter" << true;
  QTest::newRow("Discard, none before") << false << "discardButton" << false;
  QTest::newRow("Discard, one before") << true << "discardButton" << false;
  QTest::newRow("Escape, one before") << true << "Escape" << false;
  QTest::newRow("Cancel before Solve, one before") << true << "cancelButton" << false;
}

void SolveCommandTest::acceptStoresTheModelDiscardKeepsThePrevious() {
  QFETCH(bool, hadModel);
  QFETCH(QString, choice);
  QFETCH(bool, stored);
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  ModalAnswerer answerer;
  const auto solveAndThen = [&](const std::function<void(QWidget*)>& choose) {
    answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
        .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "solveButton"); })
        .When("the result", ShowsResult, choose);
    window.Command(menu1::kSolve)->trigger();
  };
  if (hadModel) {
    // A model of another ranking, accepted: the second solve's would replace it.
    RankFour(window.Document().problem());
    TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
    solveAndThen([](QWidget* bar) { PressButton(bar, "acceptButton"); });
    QCOMPARE(window.Document().problem().modelAccepted, 1);
  }
  RankFive(window.Document().problem());
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  // The check before every solve finds the criteria's value ranges; after it the choice alone decides.
  QVERIFY(CheckSolvable(window.Document().problem()));
  const ProblemSnapshot before = ProblemSnapshot::Of(window.Document().problem());
  const ModelStatus statusBefore = window.Document().Status();
  if (choice == "cancelButton") {
    // Cancel before the run: nothing was solved, so nothing changes.
    answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
        .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "cancelButton"); });
    window.Command(menu1::kSolve)->trigger();
  } else {
    solveAndThen([choice](QWidget* bar) {
      if (choice == "Enter" || choice == "Escape")
        QTest::keyClick(bar->focusWidget() ? bar->focusWidget() : bar,
                        choice == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
      else
        PressButton(bar, choice);
    });
  }
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));

  const bool hasModel = stored || hadModel;
  QCOMPARE(window.Document().problem().modelAccepted, hasModel ? 1 : 0);
  QCOMPARE(ProblemSnapshot::Of(window.Document().problem()) == before, !stored);
  if (!stored) QCOMPARE(window.Document().Status(), statusBefore);
  QCOMPARE(window.ItemEnabled(menu1::kFunction), hasModel);
  QCOMPARE(window.ItemEnabled(menu1::kFinalRanking), hasModel);
  PerformanceTableModel* table = window.Desk().Table()->TableModel();
  QCOMPARE(table->RankColumn() > 0, hasModel);
  QCOMPARE(table->UtilityColumn() > 0, hasModel);
  if (stored) {
    // The model fits the ranking it was solved for, and the Rank column follows it.
    window.Document().problem().ComputeUtilities();
    QCOMPARE(window.Document().problem().ranking.Kendall(), 1.0f);
    const auto rank = [&](int row) { return table->index(row, table->RankColumn()).data().toInt(); };
    QVERIFY(rank(2) < rank(6) && rank(6) < rank(0) && rank(0) < rank(3) && rank(3) < rank(7));
  }
}

void SolveCommandTest::leftClickAnsweredYesStopsTheSolve() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.OpenProblem(ExampleAlone()));
  RankFive(window.Document().problem());
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  // The solve runs on its own thread: it goes on until the click's question is answered.
  window.SetSolveRunner(UntilStopped);

  QWidget* questionParent = nullptr;
  QString captionAtDone;
  bool acceptOffered = true;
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
      .When("the result", ShowsResult, [&](QWidget* w) {
        captionAtDone = w->windowTitle();
        acceptOffered = w->findChild<QPushButton*>("acceptButton")->isEnabled();
        PressButton(w, "discardButton");
      });
  window.Command(menu1::kSolve)->trigger();

  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(answerer.answered.size(), 4);  // no acceptance message after a stop
  QCOMPARE(captionAtDone, QString("Calculation stopped"));
  QVERIFY(!acceptOffered);
  QCOMPARE(questionParent, &window);
  // The stopped run offered nothing: the model accepted before it stays.
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
  QCOMPARE(window.Document().problem().ranking.entryCount, 5);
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
  QVERIFY(window.OpenProblem(ExampleAlone()));
  for (int j = criteriaInUse; j < window.Document().problem().criterionCount; ++j) window.Document().problem().criteria[j].Active = 0;
  RankFive(window.Document().problem());
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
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
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
}

void SolveCommandTest::windowRepaintsAndMovesWhileTheSolveRuns() {
  MainWindow window;
  window.resize(800, 600);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.OpenProblem(ExampleAlone()));
  RankFive(window.Document().problem());
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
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
      .When("the result", ShowsResult, [](QWidget* w) { PressButton(w, "discardButton"); });
  window.Command(menu1::kSolve)->trigger();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY2(paintsDuringRun > 0, "the table did not repaint while the solve ran");
  QVERIFY(placeDuringRun != before);
  QVERIFY(runningWhenAsked);
  QCOMPARE(window.Document().problem().modelAccepted, 0);
}

QTEST_MAIN(SolveCommandTest)
#include "solve_command_test.moc"
