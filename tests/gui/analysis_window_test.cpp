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
#include <QPainter>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTest>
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
#include "analysis/analysis_run.h"
#include "results/analysis_tables.h"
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

const QString kExamples = QStringLiteral(KOR_EXAMPLES_DIR);

// The example problem with its ranking file and its function file: the accepted model.
bool LoadExample(Problem& problem) {
  if (!LoadProblem(problem, (kExamples + "/flat.kor").toStdString())) return false;
  if (!LoadRankingFile(problem, (kExamples + "/flat.r01").toStdString())) return false;
  if (!LoadFunctionFile(problem, (kExamples + "/flat.f01").toStdString())) return false;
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

// Five alternatives on three gain criteria, ranked in their order, where the
// third dominates the second: the statement "second > third" is the one to give up.
// With a second inversion the fifth dominates the fourth too, and both
// statements have to go together.
FittedModel PlantedInversion(Problem& problem, bool secondInversion = false) {
  float values[5][3] = {{10, 2, 6}, {4, 6, 4}, {8, 6, 4}, {2, 10, 8}, {0, 0, 2}};
  if (secondInversion) {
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
  if (!LoadProblem(problem, (kExamples + "/flat.kor").toStdString())) return {};
  problem.ranking.Allocate(2);
  problem.ranking.alternativeIndex[0] = 2;
  problem.ranking.alternativeIndex[1] = 7;
  problem.ranking.classFlag[0] = 0;
  problem.ranking.classFlag[1] = 1;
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

// A cell of a tab's table as the view shows it, sorted as the user sorted it.
QString Cell(const QTableView* view, int row, int column) { return view->model()->index(row, column).data().toString(); }
int RowsOf(const QTableView* view) { return view->model()->rowCount(); }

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
    QCOMPARE(tabs->count(), 7);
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
    QCOMPARE(RowsOf(window.findChild<QTableView*>("disagreementTable")), 0);
    QCOMPARE(RowsOf(window.findChild<QTableView*>("resolutionTable")), 0);
    const QString consistency = window.findChild<QLabel*>("consistencyNote")->text();
    QVERIFY2(consistency.contains(QStringLiteral("every statement can be reproduced, with gaps up to")),
             qPrintable(consistency));
    const auto& rows = window.findChild<WeightRangeChart*>("weightChart")->Rows();
    QCOMPARE(static_cast<int>(rows.size()), 6);
    for (const auto& r : rows) {
      QVERIFY2(r.min <= r.current + 1e-6 && r.current <= r.max + 1e-6, qPrintable(r.criterion));
      QVERIFY(r.min <= r.average + 1e-6 && r.average <= r.max + 1e-6);
    }
    QCOMPARE(RowsOf(window.findChild<QTableView*>("weightTable")), 6);
    auto* matrix = window.findChild<PreferenceMatrix*>("preferenceMatrix");
    QCOMPARE(matrix->Count(), 10);
    for (int a = 0; a < 10; ++a) {
      QCOMPARE(matrix->At(a, a), PreferenceMatrix::Cell::Same);
      for (int b = 0; b < 10; ++b)
        if (a != b) QVERIFY(matrix->At(a, b) != PreferenceMatrix::Cell::Never || matrix->At(b, a) != PreferenceMatrix::Cell::Never);
    }
    const auto& ranks = window.findChild<RankRangeChart*>("rankChart")->Rows();
    QCOMPARE(static_cast<int>(ranks.size()), 10);
    auto* map = window.findChild<ShareMatrix*>("acceptabilityMap");
    QCOMPARE(map->Rows(), 10);
    for (int a = 0; a < 10; ++a) {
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
    window.findChild<QPushButton*>("copyButton")->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);  // the header and one line per alternative
    QVERIFY(lines[0].startsWith(QStringLiteral("Alternative\tBest rank\tWorst rank\tRank 1")));
    const QList<QStringList> table = window.TabTable(4);
    QCOMPARE(table.size(), 11);
    QCOMPARE(table[0].size(), 13);
    // The table as CSV, the charts as SVG and PNG.
    QTemporaryDir dir;
    QVERIFY(window.SaveTableCsv(4, dir.filePath("ranks.csv")));
    QFile csv(dir.filePath("ranks.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> csvLines = csv.readAll().split('\n');
    QCOMPARE(csvLines.size(), 12);  // eleven lines, each ended by CR LF
    QVERIFY(csvLines[0].startsWith("Alternative,Best rank,Worst rank,Rank 1"));
    QVERIFY(window.SaveChart(5, dir.filePath("winning.svg")));
    QFile svg(dir.filePath("winning.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QVERIFY(window.SaveChart(2, dir.filePath("weights.png")));
    QVERIFY(QImage(dir.filePath("weights.png")).width() > 0);
    QVERIFY(!window.SaveChart(0, dir.filePath("none.png")));
    QVERIFY(example.platform.messages.empty());
    // Every tab with a chart has the export; the consistency tab has none.
    QVERIFY(window.TabChart(0) == nullptr);
    for (int t = 2; t < 6; ++t) QVERIFY(window.TabChart(t) != nullptr);
    tabs->setCurrentIndex(0);
    QVERIFY(!window.findChild<QPushButton*>("exportChartButton")->isEnabled());
    tabs->setCurrentIndex(5);
    QVERIFY(window.findChild<QPushButton*>("exportChartButton")->isEnabled());
    // The window fits the screen it opens on.
    const QSize room = window.screen()->availableSize();
    QVERIFY(window.width() <= room.width() && window.height() <= room.height());
  }

  // Every tab's table model keeps the rules views rely on, through the resets
  // of two runs, and its header sorts it by the numbers its cells show.
  void EveryTabsModelKeepsTheRules() {
    FakePlatform platform;
    Problem problem;
    QVERIFY(LoadExample(problem));
    RankAgainstTheModel(problem);
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (int tab = 0; tab < 7; ++tab)
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          const_cast<AnalysisTableModel*>(window.TabModel(tab)), QAbstractItemModelTester::FailureReportingMode::QtTest));
    for (QTableView* view : window.findChildren<QTableView*>())
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    window.show();
    QVERIFY(Analysed(window));
    QVERIFY(Analysed(window));
    // The tables hold what the report holds, and what Copy and CSV write.
    const AnalysisReport& report = *window.Report();
    QCOMPARE(window.TabModel(1)->rowCount(), static_cast<int>(report.disagreements.size()));
    QCOMPARE(window.TabModel(2)->rowCount(), static_cast<int>(report.weights.ranges.size()));
    QCOMPARE(window.TabModel(3)->rowCount(), report.preferences.alternatives);
    QCOMPARE(window.TabModel(4)->columnCount(), 3 + report.acceptability.alternatives);
    QCOMPARE(window.TabModel(5)->rowCount(), report.acceptability.alternatives);
    QCOMPARE(window.TabTable(2).size(), 1 + static_cast<int>(report.weights.ranges.size()));
    // The weights sorted by their least value, as numbers: 0.1 before 0.05 never.
    auto* weights = window.findChild<QTableView*>("weightTable");
    weights->sortByColumn(1, Qt::DescendingOrder);
    for (int row = 1; row < RowsOf(weights); ++row)
      QVERIFY(Cell(weights, row - 1, 1).toDouble() >= Cell(weights, row, 1).toDouble());
    // Every tab shows its table.
    for (const char* name : {"resolutionTable", "disagreementTable", "weightTable", "preferenceTable", "rankTable",
                             "winningTable", "rankNextTable"})
      QVERIFY2(window.findChild<QTableView*>(name), name);
  }

  // An exported chart carries its tab's title, fills its canvas with no empty
  // room below, and keeps its labels whole: on white paper whatever the screen.
  void ExportedChartsCarryATitleAndFitTheirCanvas() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    QTemporaryDir dir;
    for (int tab : {2, 3, 4, 5}) {
      const QString path = dir.filePath(QStringLiteral("chart%1.png").arg(tab));
      QVERIFY(window.SaveChart(tab, path));
      const QImage image(path);
      if (const QString shots = qEnvironmentVariable("KOR_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QStringLiteral("%1/analysis_chart%2.png").arg(shots).arg(tab));
      QCOMPARE(image.size(), window.ChartImageSize(tab));
      QCOMPARE(image.text("Title"), (QStringList{"Weight ranges", "Necessary & possible", "Ranks", "Pairwise winning"}[tab - 2]));
      // Something drawn in the lowest tenth of the canvas: the picture reaches its foot.
      bool inked = false;
      for (int y = image.height() * 9 / 10; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixelColor(x, y) != QColor(Qt::white);
      QVERIFY2(inked, qPrintable(QString::number(tab)));
      // The title band at the top holds dark text.
      bool title = false;
      for (int y = 0; y < 20 && !title; ++y)
        for (int x = image.width() / 3; x < image.width() * 2 / 3 && !title; ++x)
          title = image.pixelColor(x, y).lightness() < 100;
      QVERIFY(title);
    }
    // A size chosen in pixels or millimetres is the image's.
    ImageOptions options;
    options.size = QSize(500, 300);
    options.dpi = 192;
    QVERIFY(window.SaveChart(2, dir.filePath("small.png"), options));
    QCOMPARE(QImage(dir.filePath("small.png")).size(), QSize(1000, 600));
  }

  // In a dark palette the weight chart's marks stand out from its dark paper as
  // they do from white: the average model's triangle is drawn in the text's colour.
  void TheWeightMarksKeepTheirContrastInADarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    // The same chart with the average model at 0.3 and at 0.9: where the two
    // differ near 0.3 stands the average's mark.
    const auto drawn = [&dark](double average) {
      WeightRangeChart chart;
      chart.SetRows({{QStringLiteral("Rent"), 0.2, 0.95, std::nan(""), average}});
      QImage image(600, chart.ContentHeight(600, chart.font()), QImage::Format_RGB32);
      image.fill(dark.color(QPalette::Base));
      QPainter painter(&image);
      chart.Draw(painter, image.rect(), dark, chart.font());
      return image;
    };
    const QImage low = drawn(0.3), high = drawn(0.9);
    int mark = 0, light = 0;
    for (int y = 0; y < low.height(); ++y)
      for (int x = 0; x < low.width() / 2; ++x)
        if (low.pixel(x, y) != high.pixel(x, y)) {
          ++mark;
          if (low.pixelColor(x, y).lightness() > 150) ++light;
        }
    // The mark is light inside its thin dark outline.
    QVERIFY(mark > 10);
    QVERIFY2(light >= 8, qPrintable(QStringLiteral("%1 of %2").arg(light).arg(mark)));
    // Nothing of the legend or the labels is black on the dark paper.
    for (int y = 0; y < low.height(); ++y)
      for (int x = 0; x < low.width(); ++x) QVERIFY(low.pixelColor(x, y) != QColor(Qt::black));
  }

  void AnInconsistentRankingOffersTheStatementToGiveUp() {
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* table = window.findChild<QTableView*>("resolutionTable");
    QCOMPARE(RowsOf(table), 1);
    QCOMPARE(QStringList({Cell(table, 0, 0), Cell(table, 0, 1), Cell(table, 0, 2), Cell(table, 0, 3)}),
             QStringList({"1", "alternative 2", ">", "alternative 3"}));
    QVERIFY(window.findChild<QLabel*>("consistencyNote")->text().contains(QStringLiteral("inconsistent")));
    // The dominating alternative comes first in every sampled model.
    QCOMPARE(window.findChild<ShareMatrix*>("winningMatrix")->At(2, 1), 1.0);
  }

  void ASetToGiveUpCountsItsStatements_data() {
    QTest::addColumn<bool>("secondInversion");
    QTest::addColumn<int>("statements");
    QTest::newRow("one") << false << 1;
    QTest::newRow("two") << true << 2;
  }

  void ASetToGiveUpCountsItsStatements() {
    QFETCH(bool, secondInversion);
    QFETCH(int, statements);
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem, secondInversion);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* table = window.findChild<QTableView*>("resolutionTable");
    int inFirst = 0;
    for (int row = 0; row < RowsOf(table); ++row) inFirst += Cell(table, row, 0) == QStringLiteral("1") ? 1 : 0;
    QCOMPARE(inFirst, statements);
  }

  void AdoptingTheRepresentativeModelCanBeUndone() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
    Problem& problem = example.problem;
    const float before = problem.criteria[2].utilities.elements[2];
    auto* adopt = window.findChild<QPushButton*>("adoptRepresentativeButton");
    auto* undo = window.findChild<QPushButton*>("undoAdoptButton");
    QVERIFY(adopt->isEnabled());
    QVERIFY(!undo->isEnabled());
    QSignalSpy changed(&window, &AnalysisWindow::modelChanged);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    adopt->click();
    QVERIFY(done.wait(30000));
    QCOMPARE(changed.count(), 1);
    QVERIFY(problem.criteria[2].utilities.elements[2] != before);
    QVERIFY(undo->isEnabled());
    undo->click();
    QVERIFY(done.wait(30000));
    QCOMPARE(changed.count(), 2);
    QVERIFY(std::abs(problem.criteria[2].utilities.elements[2] - before) < 1e-6);
  }

  void AThresholdGivenIsTheOneTheModelsAreHeldTo() {
    ExampleWindow example;
    QVERIFY(example.Open());
    AnalysisWindow& window = *example.window;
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
    auto* table = window.findChild<QTableView*>("disagreementTable");
    QVERIFY(RowsOf(table) > 1);
    // Sorted by the gap, the smallest first: the pick follows the row shown.
    table->sortByColumn(6, Qt::AscendingOrder);
    QVERIFY(Cell(table, 0, 6).toDouble() <= Cell(table, RowsOf(table) - 1, 6).toDouble());
    QSignalSpy picked(&window, &AnalysisWindow::alternativesSelected);
    table->selectRow(0);
    QCOMPARE(picked.count(), 1);
    const auto alternatives = picked.first().first().value<QList<int>>();
    QCOMPARE(alternatives.size(), 2);
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[0]].Name), Cell(table, 0, 0));
    QCOMPARE(QString::fromStdString(problem.alternatives[alternatives[1]].Name), Cell(table, 0, 2));
    SaveTabs(window, QStringLiteral("broken"));
  }

  void SolvingWithoutASetPutsInAModelThatKeepsTheRest() {
    FakePlatform platform;
    Problem problem;
    const FittedModel model = PlantedInversion(problem);
    AnalysisWindow window(nullptr, problem, model);
    window.show();
    QVERIFY(Analysed(window));
    auto* table = window.findChild<QTableView*>("resolutionTable");
    auto* solve = window.findChild<QPushButton*>("solveWithoutButton");
    QVERIFY(!solve->isEnabled());
    table->selectRow(0);
    QVERIFY(solve->isEnabled());
    QSignalSpy changed(&window, &AnalysisWindow::modelChanged);
    QSignalSpy done(&window, &AnalysisWindow::analysed);
    solve->click();
    QCOMPARE(changed.count(), 1);
    QVERIFY(done.wait(30000));
    // The new model keeps every other statement.
    AnalysisProblem snapshot;
    QVERIFY(TakeAnalysisProblem(problem, ModelWithFunctionsOf(model, problem), snapshot));
    std::vector<bool> dropped(snapshot.statements.size(), false);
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
    Problem& problem = main.Document().problem();
    QVERIFY(main.OpenProblem((kExamples + "/flat.kor").toStdString()));
    QVERIFY(LoadFunctionFile(problem, (kExamples + "/flat.f01").toStdString()));
    problem.criteriaInUse = problem.BringCriteriaInUseForward();
    problem.MarkUsableAlternatives();
    problem.modelAccepted = 1;
    RankAgainstTheModel(problem);
    AnalysisWindow window(nullptr, problem, LoadedModel(problem));
    emit AnalysisWindowsAnnouncer().opened(&window);
    window.show();
    QVERIFY(Analysed(window));
    QStringList expected;
    if (auto* disagreements = window.findChild<QTableView*>(pick)) {
      QVERIFY(RowsOf(disagreements) > row);
      expected << Cell(disagreements, row, 0) << Cell(disagreements, row, 2);
      disagreements->selectRow(row);
    } else {
      auto* matrix = window.findChild<ShareMatrix*>(pick);
      QVERIFY(matrix && matrix->Rows() > row && matrix->Columns() > column);
      auto* tabs = window.findChild<QTabWidget*>("tabs");
      for (int t = 0; t < tabs->count(); ++t)
        if (tabs->widget(t)->isAncestorOf(matrix)) tabs->setCurrentIndex(t);
      QVERIFY(matrix->isVisible());
      // The hover text names the row's alternative first, the column's second.
      const QString hover = matrix->HoverText(row, column);
      if (pick == "winningMatrix")
        expected = hover.section(QStringLiteral(" in "), 0, 0).split(QStringLiteral(" before "));
      else
        expected << hover.section(QStringLiteral(" at rank "), 0, 0);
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
    selected.sort();
    expected.sort();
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
    auto* table = window.findChild<QTableView*>("rankNextTable");
    QCOMPARE(RowsOf(table), 8);
    double previous = HUGE_VAL;
    for (int row = 0; row < RowsOf(table); ++row) {
      const QString name = Cell(table, row, 0);
      QVERIFY2(name != QStringLiteral("Park view flat") && name != QStringLiteral("Campus room"), qPrintable(name));
      QVERIFY(Cell(table, row, 1).toInt() <= Cell(table, row, 2).toInt());
      const double entropy = Cell(table, row, 3).toDouble();
      QVERIFY(entropy <= previous + 1e-9);
      previous = entropy;
    }
    QVERIFY(Cell(table, 0, 3).toDouble() > 0.5);
    SaveTabs(window, QStringLiteral("two_ranked"));
    auto* button = window.findChild<QPushButton*>("rankNextButton");
    QVERIFY(!button->isEnabled());
    table->selectRow(0);
    QVERIFY(button->isEnabled());
    QSignalSpy asked(&window, &AnalysisWindow::rankNextRequested);
    button->click();
    QCOMPARE(asked.count(), 1);
    const int alternative = asked.first().first().toInt();
    QCOMPARE(QString::fromStdString(problem.alternatives[alternative].Name), Cell(table, 0, 0));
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
    TakeAsWork(main.Document(), fit.status, fit, main.FileName());
    QString picked, selected;
    ModalAnswerer answerer(30000);
    answerer
        .OnWidget("AnalysisWindow",
                  [&picked](QWidget* w) {
                    auto* window = static_cast<AnalysisWindow*>(w);
                    QTest::qWaitFor([window] { return window->Report() && !window->Busy(); }, 30000);
                    auto* table = window->findChild<QTableView*>("rankNextTable");
                    if (RowsOf(table) == 0) return PressButton(window, "closeButton"), void();
                    table->selectRow(1);
                    picked = Cell(table, 1, 0);
                    window->findChild<QPushButton*>("rankNextButton")->click();
                  })
        .OnWidget("RankingEditor", [&selected](QWidget* editor) {
          auto* unranked = editor->findChild<QListWidget*>("unrankedList");
          if (unranked->currentItem()) selected = unranked->currentItem()->text();
          PressButton(editor, "cancelButton");
        });
    main.Analysis();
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
    QTest::newRow("at the bound") << 1.05 << false;
    QTest::newRow("disagree") << 1.2 << true;
    QTest::newRow("unknown") << std::nan("") << true;
  }

  void TheSamplingNoteWarnsWhenTheChainsDisagree() {
    QFETCH(double, rhat);
    QFETCH(bool, warned);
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
    QVERIFY(!note.contains(QStringLiteral("Warning")));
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
