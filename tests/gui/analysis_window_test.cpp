// The analysis window on the example problem: the six tabs filled from the
// analyses, which run off the window thread, each saying what it ranges over;
// a disagreement picked reaches the performance table's signal; on a ranking
// that states a dominated alternative better, "Solve without these" puts in a
// model that keeps the other statements; tables copy and save, charts export.
// With KOR_SCREENSHOTS set to a folder, every tab is saved there as a picture.
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <memory>

#include "analysis/acceptability.h"
#include "analysis/compatible_models.h"
#include "analysis/consistency.h"
#include "analysis/fitting_models.h"
#include "files/problem_file.h"
#include "analysis/inconsistency.h"
#include "app/main_window.h"
#include "desktop/problem_document.h"
#include "app/performance_table_view.h"
#include "app/problem_desk.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "model/problem.h"
#include "results/analysis_charts.h"
#include "results/analysis_window.h"
#include "support/fake_platform.h"
#include "support/modal_answerer.h"
#include "support/work.h"

namespace {

// KOR_EXAMPLES_DIR has to be defined by the build as a string literal, since QStringLiteral takes
// nothing else.
const QString kExamples = QStringLiteral(KOR_EXAMPLES_DIR);

// The example problem with its ranking file and its function file: the accepted model.
bool LoadExample(Problem& problem) {
  // The alternatives and criteria have to be there before the ranking and the functions that refer
  // to them, so the problem file is loaded first. The first failure stops the rest and leaves the
  // problem partly filled; callers give up on false.
  if (!LoadProblem(problem, (kExamples + "/flat.kor").toStdString())) return false;
  if (!LoadRankingFile(problem, (kExamples + "/flat.r01").toStdString())) return false;
  if (!LoadFunctionFile(problem, (kExamples + "/flat.f01").toStdString())) return false;
  // The state that goes with an accepted model is set by hand here: the count of criteria in use,
  // the marks on usable alternatives and the accepted flag.
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.MarkUsableAlternatives();
  problem.modelAccepted = 1;
  return true;
}

// The model the problem's criteria hold, taken as loaded with the default solve options.
FittedModel LoadedModel(Problem& problem) { return ModelOfProblem(problem, {}, ModelStatus::Loaded); }

// The order no model reaches the acceptance bound for: its best model breaks pairs.
void RankAgainstTheModel(Problem& problem) {
  // Each number is an alternative's index, best first: alternative 0 leads, then 6, then 1. The
  // class flag flips at each entry (0, 1, 0, 1, ...), so no two neighbours are tied.
  const int order[] = {0, 6, 1, 8, 4, 7, 3, 2, 5, 9};
  problem.ranking.Allocate(10);
  for (int k = 0; k < 10; ++k) {
    problem.ranking.alternativeIndex[k] = order[k];
    problem.ranking.classFlag[k] = k % 2;
  }
}

// Five alternatives on three gain criteria, ranked in their order, where the
// third dominates the second: the statement "second > third" is the one to give up.
// With a second inversion the fifth dominates the fourth too, and both
// statements have to go together.
FittedModel PlantedInversion(Problem& problem, bool secondInversion = false) {
  // The third row {8, 6, 4} equals the second {4, 6, 4} except for 8 against 4 on the first
  // criterion, so with gain criteria no model can put the second ahead. The last row {0, 0, 2} is
  // the weakest and breaks nothing.
  float values[5][3] = {{10, 2, 6}, {4, 6, 4}, {8, 6, 4}, {2, 10, 8}, {0, 0, 2}};
  if (secondInversion) {
    // The fifth row becomes {3, 10, 8} against the fourth's {2, 10, 8}: better on the first
    // criterion and equal on the others, while the ranking still puts the fourth ahead.
    values[4][0] = 3;
    values[4][1] = 10;
    values[4][2] = 8;
  }
  for (int j = 0; j < 3; ++j) {
    problem.AppendCriterion("criterion " + std::to_string(j + 1));
    problem.criteria[j].SetBreaks(3);
    problem.criteria[j].SetDirection(1);
  }
  for (int i = 0; i < 5; ++i) {
    problem.AppendAlternative("alternative " + std::to_string(i + 1));
    for (int j = 0; j < 3; ++j) problem.alternatives[i][j] = values[i][j];
  }
  // The ranges are taken from the values just filled in, and the breakpoints are placed within
  // those ranges, so these two calls keep this order and come after the loop.
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.ranking.Allocate(5);
  for (int k = 0; k < 5; ++k) {
    problem.ranking.alternativeIndex[k] = k;
    problem.ranking.classFlag[k] = k % 2;
  }
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.MarkUsableAlternatives();
  SolveOptions options;
  options.mode = ThresholdMode::UserThreshold;
  options.threshold = 0.05f;
  // This model carries the solve options into the snapshot while the problem has no solved
  // functions yet. SolveWithout with an empty set gives up no statement, AdoptModel writes the
  // solution into the problem, and the returned model combines these options with the functions
  // now in the problem.
  const FittedModel unfitted = ModelOfProblem(problem, options, ModelStatus::Loaded);
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, unfitted, snapshot);
  AdoptModel(problem, snapshot, SolveWithout(snapshot, {}));
  problem.modelAccepted = 1;
  return ModelWithFunctionsOf(unfitted, problem);
}

// The example's flats with two of them ranked, "Park view flat > Campus room",
// and the least-error model at the threshold 0.05: the compatible models
// leave the other eight much room.
FittedModel TwoRanked(Problem& problem) {
  // If the example does not load, an empty model is returned and the problem is not ranked; the
  // tests notice through the counts and names they check afterwards.
  if (!LoadProblem(problem, (kExamples + "/flat.kor").toStdString())) return {};
  problem.ranking.Allocate(2);
  problem.ranking.alternativeIndex[0] = 2;
  problem.ranking.alternativeIndex[1] = 7;
  problem.ranking.classFlag[0] = 0;
  problem.ranking.classFlag[1] = 1;
  // Only the problem file was loaded, without a function file, so ranges and breakpoints are
  // worked out here before the solve.
  problem.FindValueRanges();
  problem.PlaceAllBreakpoints();
  problem.criteriaInUse = problem.BringCriteriaInUseForward();
  problem.MarkUsableAlternatives();
  SolveOptions options;
  options.mode = ThresholdMode::UserThreshold;
  options.threshold = 0.05f;
  const FittedModel unfitted = ModelOfProblem(problem, options, ModelStatus::Loaded);
  AnalysisProblem snapshot;
  TakeAnalysisProblem(problem, unfitted, snapshot);
  AdoptModel(problem, snapshot, SolveWithout(snapshot, {}));
  problem.modelAccepted = 1;
  return ModelWithFunctionsOf(unfitted, problem);
}

// Starts the analyses and runs the event loop until the window reports them finished. The spy is
// connected before Start so that the signal cannot be missed; after 30 seconds without it the
// result is false.
bool Analysed(AnalysisWindow& window) {
  QSignalSpy done(&window, &AnalysisWindow::analysed);
  window.Start();
  return done.wait(30000);
}

// The example's problem and model in an analysis window on the screen.
struct ExampleWindow {
  // Members are destroyed in reverse order: the window goes first, then the problem it works on,
  // then the platform. Moving the window above the problem would leave it with a dangling
  // reference while it closes.
  FakePlatform platform;
  Problem problem;
  std::unique_ptr<AnalysisWindow> window;

  // The ranking is replaced before the window is built, so the model and the analyses start from
  // the changed order. A false result means a file did not load or the analyses did not finish in
  // time.
  bool Open(bool rankedAgainstTheModel = false) {
    if (!LoadExample(problem)) return false;
    if (rankedAgainstTheModel) RankAgainstTheModel(problem);
    window = std::make_unique<AnalysisWindow>(nullptr, problem, LoadedModel(problem));
    window->show();
    return Analysed(*window);
  }
};

// Does nothing unless KOR_SCREENSHOTS is set, so an ordinary run writes no pictures. Files are
// numbered from 1: with the prefix "flat", the tab at index 0 becomes flat_1.png.
void SaveTabs(AnalysisWindow& window, const QString& prefix) {
  const QString folder = qEnvironmentVariable("KOR_SCREENSHOTS");
  if (folder.isEmpty()) return;
  auto* tabs = window.findChild<QTabWidget*>("tabs");
  for (int t = 0; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    // Running the event loop for a moment lets the newly chosen tab lay itself out and paint
    // before it is grabbed.
    QTest::qWait(50);
    window.grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, prefix).arg(t + 1));
  }
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test it is named after. Tests share no fixture: each builds its own problem and window, so a
// model adopted in one cannot reach another. The class is declared in a .cpp file, which is why
// the generated .moc is included at the end.
class AnalysisWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TheTabsShowTheAnalysesOfTheModel() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    auto* tabs = window.findChild<QTabWidget*>("tabs");
    QCOMPARE(tabs->count(), 7);
    // In a tab text a single & marks the shortcut letter and && stands for a visible ampersand, so
    // this one reads "Consistency & resolutions" and answers to Alt+C.
    QCOMPARE(tabs->tabText(0), QStringLiteral("&Consistency && resolutions"));
    QCOMPARE(tabs->tabText(5), QStringLiteral("&Pairwise winning"));
    QCOMPARE(tabs->tabText(6), QStringLiteral("Ran&k next"));
    QCOMPARE(window.findChild<QLabel*>("statusLabel")->text(), QStringLiteral("Done"));
    // What every tab ranges over, stated above them.
    const QString compatible = window.findChild<QLabel*>("compatibleLabel")->text();
    QVERIFY2(compatible.contains(QStringLiteral("compatible models")) && compatible.contains(QStringLiteral("0.0010")),
             qPrintable(compatible));
    // The accepted model keeps the ranking (Kendall 1), and the ranking is
    // consistent: nothing to give up.
    QCOMPARE(window.findChild<QTableWidget*>("disagreementTable")->rowCount(), 0);
    QCOMPARE(window.findChild<QTreeWidget*>("resolutionTree")->topLevelItemCount(), 0);
    const QString consistency = window.findChild<QLabel*>("consistencyNote")->text();
    QVERIFY2(consistency.contains(QStringLiteral("every statement can be reproduced, with gaps up to")),
             qPrintable(consistency));
    const auto& rows = window.findChild<WeightRangeChart*>("weightChart")->Rows();
    QCOMPARE(static_cast<int>(rows.size()), 6);
    for (const auto& r : rows) {
      // The current and the average weight have to lie within the range the compatible models
      // allow; the slack of 1e-6 absorbs rounding in the solver.
      QVERIFY2(r.min <= r.current + 1e-6 && r.current <= r.max + 1e-6, qPrintable(r.criterion));
      QVERIFY(r.min <= r.average + 1e-6 && r.average <= r.max + 1e-6);
    }
    QCOMPARE(window.findChild<QTableWidget*>("weightTable")->rowCount(), 6);
    auto* matrix = window.findChild<PreferenceMatrix*>("preferenceMatrix");
    QCOMPARE(matrix->Count(), 10);
    for (int a = 0; a < 10; ++a) {
      QCOMPARE(matrix->At(a, a), PreferenceMatrix::Cell::Same);
      // In a given model one of two alternatives is at least as good as the other, so "never"
      // cannot hold in both directions. One direction alone may be "never".
      for (int b = 0; b < 10; ++b)
        if (a != b) QVERIFY(matrix->At(a, b) != PreferenceMatrix::Cell::Never || matrix->At(b, a) != PreferenceMatrix::Cell::Never);
    }
    const auto& ranks = window.findChild<RankRangeChart*>("rankChart")->Rows();
    QCOMPARE(static_cast<int>(ranks.size()), 10);
    auto* map = window.findChild<ShareMatrix*>("acceptabilityMap");
    QCOMPARE(map->Rows(), 10);
    for (int a = 0; a < 10; ++a) {
      // Ranks count from 1 while the map's columns count from 0, hence the r + 1 below: a flat
      // with best rank 3 and worst rank 5 may have shares only in columns 2 to 4. Each sampled
      // model gives a flat one rank, so its shares add up to 1.
      QVERIFY(1 <= ranks[a].best && ranks[a].best <= ranks[a].worst && ranks[a].worst <= 10);
      double sum = 0;
      for (int r = 0; r < 10; ++r) {
        sum += map->At(a, r);
        // The sampled models keep within the extreme ranks.
        if (r + 1 < ranks[a].best || r + 1 > ranks[a].worst) QCOMPARE(map->At(a, r), 0.0);
      }
      QVERIFY(std::abs(sum - 1.0) < 1e-9);
    }
    QVERIFY(map->HoverText(0, ranks[0].best - 1).contains(QStringLiteral("of the sampled models")));
    auto* winning = window.findChild<ShareMatrix*>("winningMatrix");
    QCOMPARE(winning->Rows(), 10);
    // A cell holds the share of models that put the row's alternative before the column's, so a
    // cell and its mirror image add up to 1.
    QVERIFY(std::abs(winning->At(0, 1) + winning->At(1, 0) - 1.0) < 1e-9);
    SaveTabs(window, QStringLiteral("flat"));
    QVERIFY(example.platform.messages.empty());
  }

  void TheRanksTableCopiesAndTheChartTabsOfferTheExport() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    auto* tabs = window.findChild<QTabWidget*>("tabs");
    tabs->setCurrentIndex(4);
    // The button copies the table of the current tab, so tab 4 has to be chosen first.
    // SaveTableCsv and SaveChart below take the tab as an argument and do not depend on the
    // current one.
    window.findChild<QPushButton*>("copyButton")->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);  // the header and one line per alternative
    QVERIFY(lines[0].startsWith(QStringLiteral("Alternative\tBest rank\tWorst rank\tRank 1")));
    const QList<QStringList> table = window.TabTable(4);
    QCOMPARE(table.size(), 11);
    // Thirteen columns: the name, the best rank, the worst rank and one share for each of the ten
    // ranks.
    QCOMPARE(table[0].size(), 13);
    // The table as CSV, the charts as SVG and PNG.
    QTemporaryDir dir;
    QVERIFY(window.SaveTableCsv(4, dir.filePath("ranks.csv")));
    QFile csv(dir.filePath("ranks.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Splitting at LF leaves an empty piece after the final line end, so 11 lines give 12 pieces.
    const QList<QByteArray> csvLines = csv.readAll().split('\n');
    QCOMPARE(csvLines.size(), 12);  // eleven lines, each ended by CR LF
    QVERIFY(csvLines[0].startsWith("Alternative,Best rank,Worst rank,Rank 1"));
    QVERIFY(window.SaveChart(5, dir.filePath("winning.svg")));
    QFile svg(dir.filePath("winning.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QVERIFY(window.SaveChart(2, dir.filePath("weights.png")));
    QVERIFY(QImage(dir.filePath("weights.png")).width() > 0);
    // The consistency tab has no chart, so the export has to return false, and the check after it
    // makes sure this raises no message.
    QVERIFY(!window.SaveChart(0, dir.filePath("none.png")));
    QVERIFY(example.platform.messages.empty());
    // Every tab with a chart has the export; the consistency tab has none.
    QVERIFY(window.TabChart(0) == nullptr);
    for (int t = 2; t < 6; ++t) QVERIFY(window.TabChart(t) != nullptr);
    // The export button follows the current tab: disabled on tab 0, enabled again on tab 5.
    tabs->setCurrentIndex(0);
    QVERIFY(!window.findChild<QPushButton*>("exportChartButton")->isEnabled());
    tabs->setCurrentIndex(5);
    QVERIFY(window.findChild<QPushButton*>("exportChartButton")->isEnabled());
    // The window fits the screen it opens on.
    const QSize room = window.screen()->availableSize();
    QVERIFY(window.width() <= room.width() && window.height() <= room.height());
  }

  void AnInconsistentRankingOffersTheStatementToGiveUp() {
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* tree = window.findChild<QTreeWidget*>("resolutionTree");
    // One statement is enough to restore consistency, so the tree holds a single set with a single
    // child. The children of a set are the statements to give up together.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("alternative 2 > alternative 3"));
    QVERIFY(window.findChild<QLabel*>("consistencyNote")->text().contains(QStringLiteral("inconsistent")));
    // The dominating alternative comes first in every sampled model.
    QCOMPARE(window.findChild<ShareMatrix*>("winningMatrix")->At(2, 1), 1.0);
  }

  void ASetToGiveUpCountsItsStatements_data() {
    QTest::addColumn<bool>("secondInversion");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("statements");
    // The two rows cover the singular and the plural of the caption; the last column is the number
    // of children expected under the first set.
    QTest::newRow("one") << false << "Set 1: give up 1 statement" << 1;
    QTest::newRow("two") << true << "Set 1: give up 2 statements" << 2;
  }

  void ASetToGiveUpCountsItsStatements() {
    QFETCH(bool, secondInversion);
    QFETCH(QString, caption);
    QFETCH(int, statements);
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem, secondInversion);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* tree = window.findChild<QTreeWidget*>("resolutionTree");
    // The number of sets is left open here; only the first one is checked, for its caption and its
    // statements.
    QVERIFY(tree->topLevelItemCount() >= 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), caption);
    QCOMPARE(tree->topLevelItem(0)->childCount(), statements);
  }

  void AdoptingTheRepresentativeModelCanBeUndone() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    Problem& problem = example.problem;
    // One utility value serves as the probe for the whole model: it has to move when the
    // representative model is adopted and come back after the undo.
    const float before = problem.criteria[2].utilities.Row[2];
    auto* adopt = window.findChild<QPushButton*>("adoptRepresentativeButton");
    auto* undo = window.findChild<QPushButton*>("undoAdoptButton");
    QVERIFY(adopt->isEnabled());
    QVERIFY(!undo->isEnabled());
    QSignalSpy changed(&window, &AnalysisWindow::modelChanged);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    adopt->click();
    // The click only starts a new analysis, so the test waits for it before looking at the
    // buttons. The same spy serves twice, because each wait needs a signal emitted after it
    // begins.
    QVERIFY(done.wait(30000));
    QCOMPARE(changed.count(), 1);
    QVERIFY(problem.criteria[2].utilities.Row[2] != before);
    QVERIFY(undo->isEnabled());
    undo->click();
    QVERIFY(done.wait(30000));
    // Undo announces a changed model as well, so listeners get two signals in all. The value is
    // compared with a tolerance rather than exactly.
    QCOMPARE(changed.count(), 2);
    QVERIFY(std::abs(problem.criteria[2].utilities.Row[2] - before) < 1e-6);
  }

  void AThresholdGivenIsTheOneTheModelsAreHeldTo() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    // Changing the box alone is not what is tested: the value counts once Analyse has run, and the
    // label then shows it with four decimals, 0.05 as 0.0500.
    window.findChild<QDoubleSpinBox*>("thresholdSpin")->setValue(0.05);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    window.findChild<QPushButton*>("analyseButton")->click();
    QVERIFY(done.wait(30000));
    QVERIFY(window.findChild<QLabel*>("compatibleLabel")->text().contains(QStringLiteral("threshold 0.0500")));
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
    // The signal is emitted during the selection itself, so no wait is needed. It carries indexes
    // into the problem's alternatives, in the order in which the row names them in columns 0 and
    // 2.
    QCOMPARE(picked.count(), 1);
    const auto alternatives = picked.first().first().value<QList<int>>();
    QCOMPARE(alternatives.size(), 2);
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[0]].Name), table->item(0, 0)->text());
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[1]].Name), table->item(0, 2)->text());
    SaveTabs(window, QStringLiteral("broken"));
  }

  void SolvingWithoutASetPutsInAModelThatKeepsTheRest() {
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* tree = window.findChild<QTreeWidget*>("resolutionTree");
    auto* solve = window.findChild<QPushButton*>("solveWithoutButton");
    // There is nothing to solve without until a set is chosen, so the button starts disabled.
    // Choosing the set's top-level item is enough; its statements need not be selected.
    QVERIFY(!solve->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(0));
    QVERIFY(solve->isEnabled());
    QSignalSpy changed(&window, &AnalysisWindow::modelChanged);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    solve->click();
    // The model is replaced during the click, before the new analysis ends, which is why this
    // count is checked ahead of the wait.
    QCOMPARE(changed.count(), 1);
    QVERIFY(done.wait(30000));
    // The new model keeps every other statement.
    AnalysisProblem snapshot;
    // The snapshot is taken again with the functions now in the problem; the model made before the
    // click still holds the old ones.
    QVERIFY(TakeAnalysisProblem(problem, ModelWithFunctionsOf(model, problem), snapshot));
    std::vector<bool> dropped(snapshot.statements.size(), false);
    // Statements follow the ranking from 0: "alternative 1 > alternative 2" is 0 and "alternative
    // 2 > alternative 3" is 1, the one given up. The others have to hold within 1e-5.
    dropped[1] = true;
    QVERIFY(ReproducesStatements(snapshot, CurrentModel(snapshot), dropped, 1e-5));
    QCOMPARE(problem.modelAccepted, 1);
  }

  // What the user picks in the window, and the names of the alternatives it shows
  // for it, which the main window's table is to select.
  void TheMainWindowsTableSelectsThePickedAlternatives_data() {
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The column is -1 because a disagreement is picked by its row alone; the two matrix rows need
    // both numbers to find a cell.
    QTest::newRow("a disagreement") << "disagreementTable" << 1 << -1;
    QTest::newRow("a pairwise winning cell") << "winningMatrix" << 3 << 1;
    QTest::newRow("a rank row") << "acceptabilityMap" << 2 << 1;
  }

  void TheMainWindowsTableSelectsThePickedAlternatives() {
    QFETCH(QString, pick);
    QFETCH(int, row);
    QFETCH(int, column);
    FakePlatform platform;
    MainWindow main;
    // This is a reference to the document's own problem, so the functions, flags and ranking set
    // below are seen by the main window too.
    Problem& problem = main.Document().problem();
    QVERIFY(main.OpenProblem((kExamples + "/flat.kor").toStdString()));
    QVERIFY(LoadFunctionFile(problem, (kExamples + "/flat.f01").toStdString()));
    problem.criteriaInUse = problem.BringCriteriaInUseForward();
    problem.MarkUsableAlternatives();
    problem.modelAccepted = 1;
    // A ranking that the model breaks is needed here, or the disagreement table would have no row
    // to pick.
    RankAgainstTheModel(problem);
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    // The window is built directly and not through the main window's Analysis, so its opening has
    // to be announced by hand before anything is picked in it.
    emit AnalysisWindowsAnnouncer().opened(&window);
    window.show();
    QVERIFY(Analysed(window));
    QStringList expected;
    // The lookup is by name and type: it gives null when the pick names a matrix, and the other
    // branch then handles the click.
    if (auto* disagreements = window.findChild<QTableWidget*>(pick)) {
      QVERIFY(disagreements->rowCount() > row);
      expected << disagreements->item(row, 0)->text() << disagreements->item(row, 2)->text();
      disagreements->selectRow(row);
    } else {
      auto* matrix = window.findChild<ShareMatrix*>(pick);
      QVERIFY(matrix && matrix->Rows() > row && matrix->Columns() > column);
      auto* tabs = window.findChild<QTabWidget*>("tabs");
      // A matrix on a hidden tab cannot take a real mouse click, so the tab that contains it is
      // brought to the front first.
      for (int t = 0; t < tabs->count(); ++t)
        if (tabs->widget(t)->isAncestorOf(matrix)) tabs->setCurrentIndex(t);
      QVERIFY(matrix->isVisible());
      // The hover text names the row's alternative first, the column's second.
      const QString hover = matrix->HoverText(row, column);
      // For the winning matrix the text up to " in " is split at " before ": "A before B in ..."
      // gives A and B. For the rank map everything ahead of " at rank " is the one name expected.
      if (pick == "winningMatrix")
        expected = hover.section(QStringLiteral(" in "), 0, 0).split(QStringLiteral(" before "));
      else
        expected << hover.section(QStringLiteral(" at rank "), 0, 0);
      // The pixels are scanned from the top left until CellAt names the wanted cell, and the click
      // lands one pixel further in, off the cell's edge. A negative x means not found yet, which
      // also ends both loops once a pixel matches.
      QPoint cell(-1, -1);
      for (int y = 0; y < matrix->height() && cell.x() < 0; ++y)
        for (int x = 0; x < matrix->width() && cell.x() < 0; ++x)
          if (matrix->CellAt({x, y}) == std::pair{row, column}) cell = {x + 1, y + 1};
      QVERIFY2(cell.x() >= 0, "the cell is on the window");
      QTest::mouseClick(matrix, Qt::LeftButton, {}, cell);
    }
    PerformanceTableView* table = main.Desk().Table();
    QStringList selected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
      selected << QString::fromStdString(problem.alternatives[table->AlternativeAt(index)].Name);
    // The order of selection in the table need not be the order of the pick, so both lists are
    // sorted before they are compared.
    selected.sort();
    expected.sort();
    // Without this count, an empty expectation would match an empty selection and the test would
    // prove nothing.
    QCOMPARE(expected.size(), pick == "acceptabilityMap" ? 1 : 2);
    QCOMPARE(selected, expected);
  }

  // The unranked flats the models agree on least, the least agreed first,
  // each with the ranks it can take; picking one asks for the ranking editor
  // with it, and the window closes for it.
  void TheRankNextTabListsTheUnrankedFlatsTheModelsAgreeOnLeast() {
    FakePlatform platform;
    Problem problem;
    const FittedModel model = TwoRanked(problem);
    AnalysisWindow window(nullptr, problem, model);
    window.OfferRankingEditor(true);
    window.show();
    QVERIFY(Analysed(window));
    auto* table = window.findChild<QTableWidget*>("rankNextTable");
    // Ten flats less the two ranked ones leave eight.
    QCOMPARE(table->rowCount(), 8);
    // Starting from infinity lets the first row pass; after that the value in column 3 may only
    // stay equal or fall, which puts the least agreed flat on top.
    double previous = HUGE_VAL;
    for (int row = 0; row < table->rowCount(); ++row) {
      const QString name = table->item(row, 0)->text();
      QVERIFY2(name != QStringLiteral("Park view flat") && name != QStringLiteral("Campus room"), qPrintable(name));
      QVERIFY(table->item(row, 1)->text().toInt() <= table->item(row, 2)->text().toInt());
      const double entropy = table->item(row, 3)->text().toDouble();
      QVERIFY(entropy <= previous + 1e-9);
      previous = entropy;
    }
    // Descending order alone would also hold if all values were zero, so the top one has to show
    // real disagreement.
    QVERIFY(table->item(0, 3)->text().toDouble() > 0.5);
    SaveTabs(window, QStringLiteral("two_ranked"));
    auto* button = window.findChild<QPushButton*>("rankNextButton");
    QVERIFY(!button->isEnabled());
    table->selectRow(0);
    QVERIFY(button->isEnabled());
    QSignalSpy asked(&window, &AnalysisWindow::rankNextRequested);
    button->click();
    QCOMPARE(asked.count(), 1);
    // The signal carries the alternative's index, not the table row, so it is turned into a name
    // before it is compared with the picked row.
    const int alternative = asked.first().first().toInt();
    QCOMPARE(QString::fromStdString(problem.alternatives[alternative].Name), table->item(0, 0)->text());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), static_cast<int>(QDialog::Accepted));
  }

  // Analysis from the main window; Rank next opens the ranking editor with
  // the flat picked selected among the unranked ones.
  void RankNextOpensTheRankingEditorOnThePickedFlat() {
    FakePlatform platform;
    MainWindow main;
    QVERIFY(main.OpenProblem((kExamples + "/flat.kor").toStdString()));
    const FittedModel fit = TwoRanked(main.Document().problem());
    // The fitted model is made the document's current work first, so that Analysis has an accepted
    // model to open with.
    TakeAsWork(main.Document(), fit.status, fit, main.FileName());
    QString picked, selected;
    // Analysis blocks in modal windows, so the answers are registered beforehand and run as each
    // window appears: first the analysis window, then the ranking editor it leads to.
    ModalAnswerer answerer(30000);
    answerer
        .OnWidget("AnalysisWindow",
                  [&picked](QWidget* w) {
                    auto* window = static_cast<AnalysisWindow*>(w);
                    // The table is filled only when the analyses are done, so the answer waits for
                    // a report and for the window to be idle.
                    QTest::qWaitFor([window] { return window->Report() && !window->Busy(); }, 30000);
                    auto* table = window->findChild<QTableWidget*>("rankNextTable");
                    // With nothing to pick the window is closed, so the test cannot hang in it;
                    // picked then stays empty and fails the check below. The comma with void()
                    // makes the returned expression void, as the lambda requires.
                    if (table->rowCount() == 0) return PressButton(window, "closeButton"), void();
                    table->selectRow(1);
                    picked = table->item(1, 0)->text();
                    window->findChild<QPushButton*>("rankNextButton")->click();
                  })
        .OnWidget("RankingEditor", [&selected](QWidget* editor) {
          // The current item is read before Cancel closes the editor, as the list is gone
          // afterwards.
          auto* unranked = editor->findChild<QListWidget*>("unrankedList");
          if (unranked->currentItem()) selected = unranked->currentItem()->text();
          PressButton(editor, "cancelButton");
        });
    main.Analysis();
    // An answer still pending means its window never appeared, which catches an analysis that
    // closes without opening the editor.
    QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join(", ")));
    QVERIFY(!picked.isEmpty());
    QCOMPARE(selected, picked);
    QVERIFY(answerer.unexpected.isEmpty());
  }

  // The sample in words, and a warning once its chains disagree.
  void TheSamplingNoteWarnsWhenTheChainsDisagree_data() {
    QTest::addColumn<double>("rhat");
    QTest::addColumn<bool>("warned");
    QTest::newRow("agree") << 1.01 << false;
    // The bound itself still counts as agreement: 1.05 gives no warning, 1.2 does.
    QTest::newRow("at the bound") << 1.05 << false;
    QTest::newRow("disagree") << 1.2 << true;
    // NaN compares false with every number, so a plain "greater than 1.05" test would pass it
    // silently; an unknown value has to warn.
    QTest::newRow("unknown") << std::nan("") << true;
  }

  void TheSamplingNoteWarnsWhenTheChainsDisagree() {
    QFETCH(double, rhat);
    QFETCH(bool, warned);
    // The report is filled by hand, so the wording and the bound are tested without running an
    // analysis or opening a window.
    AcceptabilityReport sample;
    sample.status = AnalysisStatus::Done;
    sample.samples = 4000;
    sample.sampling.chains = 4;
    sample.sampling.effectiveSamples = 812;
    sample.sampling.maxRhat = rhat;
    const QString note = SamplingNoteText(sample);
    QVERIFY2(note.contains(QStringLiteral("4000 models")) && note.contains(QStringLiteral("as good as 812 independent")),
             qPrintable(note));
    QCOMPARE(note.contains(QStringLiteral("Warning: the chains disagree")), warned);
    QCOMPARE(SamplingDisagrees(sample), warned);
  }

  void TheWindowSaysWhatTheSampleIsWorth() {
    ExampleWindow example;
    QVERIFY(example.Open());
    const QString note = example.window->findChild<QLabel*>("samplingNote")->text();
    QVERIFY2(note.contains(QStringLiteral("models drawn evenly over")) && note.contains(QStringLiteral("R-hat")),
             qPrintable(note));
    // A real run on the example has to end with chains that agree, so the note gives the R-hat
    // without a warning.
    QVERIFY(!note.contains(QStringLiteral("Warning")));
  }

  void ClosingWhileBusyCancelsAndWaits() {
    FakePlatform platform;
    Problem problem;
    // Problem and window are declared in this order so that the window is destroyed first, while
    // the problem its analyses read still exists.
    QVERIFY(LoadExample(problem));
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    window.show();
    window.Start();
    // Close is clicked without waiting for the analyses. The click may return only after the
    // background work has ended, because Busy is checked straight after it with no event loop in
    // between.
    window.findChild<QPushButton*>("closeButton")->click();
    QVERIFY(!window.Busy());
    QVERIFY(!window.isVisible());
  }
};

// The macro supplies a main that creates the QApplication, which has to exist before any widget is
// built, and then runs the slots above.
QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
