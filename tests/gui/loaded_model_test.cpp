// A model loaded from a function file in the main window: the menu follows the
// ranking the file brought, and a solve that does not run leaves the model as loaded.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "desktop/gui_platform.h"
#include "functions/utility_chart.h"
#include "functions/workspace.h"
#include "results/final_ranking_dialog.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/notices.h"
#include "support/on_screen.h"
#include "support/scripted_file_chooser.h"

namespace {

// Adjacent string literals are joined at compile time, so KOR_EXAMPLES_DIR has to be a macro that
// expands to a literal, not a variable.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

void LoadFunction(MainWindow& window) {
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  chooser.answers.push_back(kFunction);
  window.LoadF();
  QCOMPARE(window.Ribbon().NoticeText(), QString("Function and user's ranking loaded."));
  QVERIFY(answerer.answered.isEmpty());
}

}  // namespace

// Each slot builds its own MainWindow, so no model or greying carries over from one test to the
// next.
class LoadedModelTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void loadFunctionBringsSolveWithItsRanking();
  void cancelledSolveKeepsTheLoadedModel();
  void workspaceTakesTheScreenAndFillsIt();
  void finalRankingShowsTheFit();
};

void LoadedModelTest::loadFunctionBringsSolveWithItsRanking() {
  MainWindow window;
  // The problem alone, without the ranking and the model saved beside the example.
  QTemporaryDir folder;
  QVERIFY(window.OpenProblem(CopyOfExample(folder.path(), "flat.kor")));
  QVERIFY(!window.ItemEnabled(menu1::kSolve));
  LoadFunction(window);
  QCOMPARE(window.Document().problem().ranking.entryCount, 5);
  QVERIFY(window.ItemEnabled(menu1::kSolve));
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
  QCOMPARE(window.Document().Status(), ModelStatus::Loaded);
}

void LoadedModelTest::cancelledSolveKeepsTheLoadedModel() {
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  LoadFunction(window);
  ModalAnswerer answerer;
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "cancelButton"); });
  window.StartSolve();
  QVERIFY(answerer.Pending().isEmpty());
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  // So the workspace opens on a loaded model: its computed commands stay greyed.
  QCOMPARE(window.Document().Status(), ModelStatus::Loaded);
}

// With KOR_SCREENSHOT_DIR set, the screen is saved as it shows right after the opening.
void LoadedModelTest::workspaceTakesTheScreenAndFillsIt() {
  MainWindow window;
  window.show();
  QVERIFY(window.OpenProblem(kExample));
  LoadFunction(window);
  window.ShowF();
  auto* frame = qobject_cast<FunctionWorkspace*>(window.Workspace());
  QVERIFY(frame);
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  QTRY_COMPARE(frame->frameGeometry().size(), window.screen()->availableGeometry().size());
  QCoreApplication::sendPostedEvents();
  const QRect area = frame->Client()->viewport()->rect();
  QRect covered;
  for (int i = 0; i < frame->CritNumber(); ++i) covered |= frame->WindowOf(i)->geometry();
  QVERIFY(area.width() - covered.width() < frame->CritNumber());
  QVERIFY(area.height() - covered.height() < 2);
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty())
    window.screen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/workspace_screen.png");
  frame->Exit();
  DeliverDeferredDeletes();
}

void LoadedModelTest::finalRankingShowsTheFit() {
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  LoadFunction(window);
  Problem& problem = window.Document().problem();
  const auto fitLine = [&problem] {
    FinalRankingDialog dialog(nullptr, &problem, 0, kExample);
    return dialog.findChild<QLabel*>("fitLine")->text();
  };
  QCOMPARE(fitLine(), QString("Kendall 1.000: 0 pairs inverted, 0 ties broken"));
  // Campus room (class 3) now heads the ranking: above three better alternatives.
  std::swap(problem.ranking.alternativeIndex[0], problem.ranking.alternativeIndex[3]);
  problem.ComputeUtilities();
  const QString expected = QString::asprintf("Kendall %.3f: ", double(problem.ranking.Kendall())) +
                           "5 pairs inverted, 0 ties broken";
  QCOMPARE(fitLine(), expected);
  problem.modelAccepted = 0;
  QCOMPARE(fitLine(), QString());
}

QTEST_MAIN(LoadedModelTest)
#include "loaded_model_test.moc"
