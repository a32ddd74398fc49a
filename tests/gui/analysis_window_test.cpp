// The analysis window on the example problem: the four tabs filled from the
// analyses, which run off the window thread; a disagreement picked reaches the
// performance table's signal, and "Solve without these" puts in a model that
// reproduces the other statements. With KOR_SCREENSHOTS set to a folder, every
// tab is saved there as a picture.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "files/problem_file.h"
#include "analysis/inconsistency.h"
#include "app/main_window.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "model/problem.h"
#include "results/analysis_charts.h"
#include "results/analysis_window.h"
#include "support/fake_platform.h"

namespace {

const QString kExamples = QStringLiteral(KOR_EXAMPLES_DIR);

// The example problem with its ranking file and its function file: the accepted model.
bool LoadExample(Problem& problem) {
  if (!LoadProblem(problem, (kExamples + "/flat.kor").toStdString())) return false;
  RankLoad ranking = RankLoad::kCannotOpen;
  RankingFileReader(&problem, (kExamples + "/flat.r01").toStdString(), &ranking);
  if (ranking != RankLoad::kLoaded) return false;
  FunctionLoad function = FunctionLoad::kCannotOpen;
  FunctionFileReader(&problem, (kExamples + "/flat.f01").toStdString(), &function);
  if (function != FunctionLoad::kLoaded) return false;
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.MarkUsableAlternatives();
  problem.modelAccepted = 1;
  return true;
}

// The model the problem's criteria hold, taken as loaded with the default solve options.
FittedModel LoadedModel(Problem& problem) { return ModelOfProblem(problem, {}, ModelStatus::Loaded); }

// The order no model reaches the acceptance bound for: its best model breaks pairs.
void RankAgainstTheModel(Problem& problem) {
  const int order[] = {0, 6, 1, 8, 4, 7, 3, 2, 5, 9};
  problem.ranking.Allocate(10);
  for (int k = 0; k < 10; ++k) {
    problem.ranking.alternativeIndex[k] = order[k];
    problem.ranking.classFlag[k] = k % 2;
  }
}

bool Analysed(AnalysisWindow& window) {
  QSignalSpy done(&window, &AnalysisWindow::analysed);
  window.Start();
  return done.wait(30000);
}

// The example's problem and model in an analysis window on the screen.
struct ExampleWindow {
  FakePlatform platform;
  Problem problem;
  std::unique_ptr<AnalysisWindow> window;

  bool Open(bool rankedAgainstTheModel = false) {
    if (!LoadExample(problem)) return false;
    if (rankedAgainstTheModel) RankAgainstTheModel(problem);
    window = std::make_unique<AnalysisWindow>(nullptr, problem, LoadedModel(problem));
    window->show();
    return Analysed(*window);
  }
};

void SaveTabs(AnalysisWindow& window, const QString& prefix) {
  const QString folder = qEnvironmentVariable("KOR_SCREENSHOTS");
  if (folder.isEmpty()) return;
  auto* tabs = window.findChild<QTabWidget*>("tabs");
  for (int t = 0; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    QTest::qWait(50);
    window.grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, prefix).arg(t + 1));
  }
}

}  // namespace

class AnalysisWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TheTabsShowTheAnalysesOfTheModel() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    auto* tabs = window.findChild<QTabWidget*>("tabs");
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("&Disagreements"));
    QCOMPARE(window.findChild<QLabel*>("statusLabel")->text(), QStringLiteral("Done"));
    // The accepted model keeps the ranking's order (Kendall 1) ...
    QCOMPARE(window.findChild<QTableWidget*>("disagreementTable")->rowCount(), 0);
    // ... but not its threshold: three statements, any one of which may go.
    auto* tree = window.findChild<QTreeWidget*>("resolutionTree");
    QCOMPARE(tree->topLevelItemCount(), 3);
    for (int k = 0; k < 3; ++k) QCOMPARE(tree->topLevelItem(k)->childCount(), 1);
    const auto& rows = window.findChild<WeightRangeChart*>("weightChart")->Rows();
    QCOMPARE(static_cast<int>(rows.size()), 6);
    for (const auto& r : rows) {
      QVERIFY2(r.min <= r.current + 1e-6 && r.current <= r.max + 1e-6, qPrintable(r.criterion));
      QVERIFY(r.min <= r.average + 1e-6 && r.average <= r.max + 1e-6);
    }
    auto* matrix = window.findChild<PreferenceMatrix*>("preferenceMatrix");
    QCOMPARE(matrix->Count(), 10);
    for (int a = 0; a < 10; ++a) {
      QCOMPARE(matrix->At(a, a), PreferenceMatrix::Cell::Same);
      for (int b = 0; b < 10; ++b)
        if (a != b) QVERIFY(matrix->At(a, b) != PreferenceMatrix::Cell::Never || matrix->At(b, a) != PreferenceMatrix::Cell::Never);
    }
    SaveTabs(window, QStringLiteral("flat"));
    QVERIFY(example.platform.messages.empty());
  }

  void APickedDisagreementNamesItsTwoAlternatives() {
    ExampleWindow example;
    QVERIFY(example.Open(true));
    AnalysisWindow& window = *example.window;
    Problem& problem = example.problem;
    auto* table = window.findChild<QTableWidget*>("disagreementTable");
    QVERIFY(table->rowCount() > 0);
    QSignalSpy picked(&window, &AnalysisWindow::alternativesSelected);
    table->selectRow(0);
    QCOMPARE(picked.count(), 1);
    const auto alternatives = picked.first().first().value<QList<int>>();
    QCOMPARE(alternatives.size(), 2);
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[0]].Name), table->item(0, 0)->text());
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[1]].Name), table->item(0, 2)->text());
    SaveTabs(window, QStringLiteral("broken"));
  }

  void SolvingWithoutASetPutsInAModelThatKeepsTheRest() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    Problem& problem = example.problem;
    auto* tree = window.findChild<QTreeWidget*>("resolutionTree");
    auto* solve = window.findChild<QPushButton*>("solveWithoutButton");
    QVERIFY(!solve->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(0));
    QVERIFY(solve->isEnabled());
    QSignalSpy changed(&window, &AnalysisWindow::modelChanged);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    solve->click();
    QCOMPARE(changed.count(), 1);
    QVERIFY(done.wait(30000));
    // The new model reproduces every other statement exactly.
    AnalysisProblem snapshot;
    QVERIFY(TakeAnalysisProblem(problem, LoadedModel(problem), snapshot));
    const ResolutionReport report = ResolveInconsistency(snapshot);
    std::vector<double> x;
    for (const auto& c : snapshot.criteria) x.insert(x.end(), c.current.begin(), c.current.end());
    std::vector<bool> dropped(snapshot.statements.size(), false);
    for (int s : report.sets[0]) dropped[s] = true;
    QVERIFY(ReproducesStatements(snapshot, x, dropped, 1e-5));
    QCOMPARE(problem.modelAccepted, 1);
  }

  void TheMainWindowsTableSelectsThePickedAlternatives() {
    FakePlatform platform;
    MainWindow main;
    Problem& problem = main.MyProblem;
    QVERIFY(main.OpenProblem((kExamples + "/flat.kor").toStdString()));
    FunctionLoad status = FunctionLoad::kCannotOpen;
    FunctionFileReader(&problem, (kExamples + "/flat.f01").toStdString(), &status);
    QCOMPARE(status, FunctionLoad::kLoaded);
    problem.criteriaInUse = problem.BringCriteriaInUseForward();
    problem.MarkUsableAlternatives();
    problem.modelAccepted = 1;
    RankAgainstTheModel(problem);
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    emit AnalysisWindowsAnnouncer().opened(&window);
    QVERIFY(Analysed(window));
    auto* disagreements = window.findChild<QTableWidget*>("disagreementTable");
    disagreements->selectRow(1);
    PerformanceTableView* table = main.Desk().Table();
    QList<int> selected;
    for (const QModelIndex& row : table->selectionModel()->selectedRows()) selected << table->AlternativeAt(row);
    std::sort(selected.begin(), selected.end());
    QList<int> expected;
    for (int column : {0, 2})
      for (int a = 0; a < problem.alternativeCount; ++a)
        if (QString::fromStdString(problem.alternatives[a].Name) == disagreements->item(1, column)->text()) expected << a;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(expected.size(), 2);
    QCOMPARE(selected, expected);
  }

  void ClosingWhileBusyCancelsAndWaits() {
    FakePlatform platform;
    Problem problem;
    QVERIFY(LoadExample(problem));
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    window.show();
    window.Start();
    window.findChild<QPushButton*>("closeButton")->click();
    QVERIFY(!window.Busy());
    QVERIFY(!window.isVisible());
  }
};

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
