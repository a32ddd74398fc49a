// The function workspace: its frame and menu, modification, sensitivity, saving
// and loading, and how the main window opens it.
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QtTest>

#include "desktop/problem_document.h"
#include "functions/chart_export.h"
#include "results/final_ranking_dialog.h"
#include "support/work.h"
#include "support/recording_printer.h"
#include "workspace_fixture.h"

namespace {
// The texts a widget paints, as a recording device receives them.
QStringList TextsPainted(QWidget& widget) {
  // The widget is rendered into a recording print device, so a test can compare its words as
  // strings instead of reading pixels. The port is declared before the document and so outlives
  // it; the texts are read from the port's first printout.
  RecordingPrinterPort port;
  std::unique_ptr<PrintDocument> document;
  port.Open(PrinterEntry{}, "widget", nullptr, document);
  widget.render(document->Device());
  QStringList texts;
  for (const RecordedText& text : port.printouts.at(0).texts) texts << text.text;
  return texts;
}
// The workspace's commands that end in a confirmation.
enum Command { kSave, kLoad, kChartFiles, kChartPage, kFunctionsXmcda };
}  // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data is not a
// test but fills the table for the test of the same name, which then runs once per row. Each test
// builds its own document or main window, so problems do not leak between tests. The message box
// setting is static and does, which is why the test that changes it puts it back.
class FunctionWorkspaceTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOneTiledChartPerCriterionInUse();
  void aLoadedModelGreysTheComputedCommands();
  void averagingGivesWeightBelowOneHundredth_data();
  void averagingGivesWeightBelowOneHundredth();
  void modifyIconizesTheOthersAndDoneRestoresThem();
  void chartsCloseOnlyWithTheWorkspace();
  void sensitivityShowsZones();
  void saveAsksBeforeOverwriting();
  void loadEndsModificationAndGreys();
  void loadFailuresAreReported_data();
  void loadFailuresAreReported();
  void confirmationsShowInTheStatusLine_data();
  void confirmationsShowInTheStatusLine();
  void rankingNeedsAnAcceptedModel();
  void rankingFollowsTheDocument();
  void mainWindowOpensTheWorkspaceOnce();
};

void FunctionWorkspaceTest::opensOneTiledChartPerCriterionInUse() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  QCOMPARE(w.frame->windowTitle(), QString("Marginal Utility Functions"));
  QCOMPARE(w.frame->Client()->subWindowList().size(), 3);
  // The second criterion has no name, so its window title is empty.
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  // Tiled: the charts share the client area without overlapping.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      QVERIFY(!w.frame->WindowOf(i)->geometry().intersects(w.frame->WindowOf(j)->geometry()));
  QCOMPARE(w.frame->Chart(1)->CritNr, 1);
  // Comparing addresses shows that the chart draws the document's own criterion and not a copy.
  // Other tests rely on this when they change problem.criteria under an open workspace.
  QCOMPARE(w.frame->Chart(1)->DataC, &problem.criteria[1]);
  // Real menus: the file commands at the left with Exit last, every item with an access key.
  const auto menuItems = [&](QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    return texts;
  };
  QStringList menus;
  for (QAction* action : w.frame->menuBar()->actions()) menus << action->text();
  QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Results", "&Window", "&Help"}));
  // The texts are compared exactly, trailing spaces included: "&Modify " and "&Sensitivity on "
  // start with a space at the end.
  const QList<QStringList> expected = {
      {"&Load", "Sa&ve", "&Print", "E&xport", "&Exit"},
      {"&Undo", "&Redo", "&Modify ", "&Sensitivity on ", "Set &values for sensitivity analysis..."},
      {"&Ranking", "A&nalysis"},
      {"&Tile", "&Cascade", "&Arrange icons"},
      {"&Help"}};
  // The comparison of the menu titles above leaves the function on a mismatch, so m stays within
  // the five expected entries.
  for (int m = 0; m < menus.size(); ++m) {
    const QStringList texts = menuItems(w.frame->menuBar()->actions()[m]->menu());
    QCOMPARE(texts, expected[m]);
    // The set is new for each menu, because an access key has to be unique only within its own
    // menu: V serves both "Sa&ve" under File and "Set &values" under Edit. Letters are lowered
    // first, so "&Print" and a "&p" would count as the same key.
    QSet<QChar> keys;
    for (const QString& text : texts) {
      const int at = text.indexOf(QLatin1Char('&'));
      QVERIFY2(at >= 0, qPrintable(text));
      QVERIFY2(!keys.contains(text[at + 1].toLower()), qPrintable(text));
      keys.insert(text[at + 1].toLower());
    }
  }
  // With the default threshold status the session works with 0.001; a loaded model has 0 and a
  // user's threshold is taken from the fit, as other tests here check.
  QCOMPARE(w.frame->Session().Bounds.ActTresh, 0.001f);
}

void FunctionWorkspaceTest::aLoadedModelGreysTheComputedCommands() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  // Tiny's largest utility, 0.005, lies below the 0.01 limit, so the averaging test's default
  // threshold status would raise it. Only the Loaded status keeps it as it is, which the check on
  // utilities[1] below depends on.
  MakeModel(problem, {{"Tiny", 1, {0, 0.005f}}, {"Big", 1, {0, 0.995f}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(work, ModelStatus::Loaded, true);
  for (int id : {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave})
    QVERIFY2(!w.frame->Command(id)->isEnabled(), qPrintable(w.frame->Command(id)->text()));
  for (int id : {menu2::kExit, menu2::kRanking, menu2::kLoad, menu2::kHelp}) QVERIFY(w.frame->Command(id)->isEnabled());
  QCOMPARE(problem.criteria[0].utilities[1], 0.005f);  // no averaging for a loaded model
  QCOMPARE(w.frame->Session().Bounds.ActTresh, 0.0f);
  // A double click is a second way into modification that does not pass through the greyed menu
  // command, so it needs its own refusal: a message, and ChangeOn stays 0.
  w.frame->Chart(0)->DblClk();
  QCOMPARE(platform.Texts(), std::vector<std::string>{"Function loaded, not calculated. Option is not supported."});
  QCOMPARE(w.frame->Session().ChangeOn, 0);
}

void FunctionWorkspaceTest::averagingGivesWeightBelowOneHundredth_data() {
  QTest::addColumn<float>("maximum");
  QTest::addColumn<bool>("raised");
  // The two rows stand on either side of a strict limit: 0.005 is raised, while exactly 0.01 is
  // left alone.
  QTest::newRow("below 0.01") << 0.005f << true;
  QTest::newRow("exactly 0.01") << 0.01f << false;
}

void FunctionWorkspaceTest::averagingGivesWeightBelowOneHundredth() {
  QFETCH(float, maximum);
  QFETCH(bool, raised);
  ProblemDocument work;
  Problem& problem = work.problem();
  // The second criterion takes the rest of the weight, for example 0.995 beside 0.005, so the
  // largest utilities add up to 1 before the workspace opens.
  MakeModel(problem, {{"Small", 1, {0, maximum}}, {"Big", 1, {0, 1.0f - maximum}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(work, ModelStatus::DefaultThreshold, true);
  QCOMPARE(problem.criteria[0].utilities[1] > maximum, raised);
  // What the small criterion gains the big one must lose, so the sum stays 1. QCOMPARE on floats
  // allows a small relative difference, which absorbs rounding.
  QCOMPARE(problem.criteria[0].utilities[1] + problem.criteria[1].utilities[1], 1.0f);
  // The averaging changes the work: one step, which Undo takes back; none when nothing moved.
  QCOMPARE(work.Stack().count(), raised ? 1 : 0);
  QCOMPARE(work.Modified(), raised);
  // The row at exactly 0.01 records no step, so there is nothing to undo.
  if (raised) {
    work.Stack().undo();
    QCOMPARE(problem.criteria[0].utilities[1], maximum);
    QVERIFY(!work.Modified());
  }
}

void FunctionWorkspaceTest::modifyIconizesTheOthersAndDoneRestoresThem() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  // Change() works on the chart whose index is in ActChild. Setting it here stands in for
  // activating the third chart's window.
  w.frame->Session().ActChild = 2;
  w.frame->Change();
  QCOMPARE(w.frame->Session().ChangeOn, 1);
  QCOMPARE(w.frame->Session().CritToChange, 2);
  QVERIFY(w.frame->WindowOf(0)->isMinimized());
  QVERIFY(w.frame->WindowOf(1)->isMinimized());
  QVERIFY(!w.frame->WindowOf(2)->isMinimized());
  QCOMPARE(w.frame->WindowOf(2)->windowTitle(), QString("** Comfort **"));
  QCOMPARE(w.frame->Command(menu2::kModify)->text(), QString("&Done  "));
  // The chart takes the client area but leaves the icons visible.
  const QRect chart = w.frame->WindowOf(2)->geometry();
  QVERIFY(!chart.intersects(w.frame->WindowOf(0)->geometry()));
  // One pixel of slack is allowed in the width.
  QVERIFY(chart.width() >= w.frame->Client()->viewport()->width() - 1);

  // The same call toggles: with ChangeOn at 1 it ends the modification, brings the minimized
  // windows back, removes the asterisks from the title and sets CritToChange to -1, meaning no
  // criterion.
  w.frame->Change();
  QCOMPARE(w.frame->Session().ChangeOn, 0);
  QCOMPARE(w.frame->Session().CritToChange, -1);
  for (int i = 0; i < 3; ++i) QVERIFY(!w.frame->WindowOf(i)->isMinimized());
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  // After the first round the item reads "&Modify" without the trailing space it had when the
  // workspace opened.
  QCOMPARE(w.frame->Command(menu2::kModify)->text(), QString("&Modify"));
}

void FunctionWorkspaceTest::chartsCloseOnlyWithTheWorkspace() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.frame->WindowOf(0)->close();
  QVERIFY(w.frame->WindowOf(0)->isVisible());
  // Closing the frame is refused just as closing a single chart is; Exit() is the call that ends
  // the workspace.
  w.frame->close();
  QVERIFY(w.frame && w.frame->isVisible());
  w.frame->Exit();
  // The frame is not necessarily gone when Exit() returns. QTRY_VERIFY keeps processing events
  // until the pointer reads null or the wait times out.
  QTRY_VERIFY(!w.frame);
}

void FunctionWorkspaceTest::sensitivityShowsZones() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"X", 1, {0, 0.3f}}, {"Y", 1, {0, 0.7f}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(work);
  w.frame->Sensibility();
  QCOMPARE(w.frame->Session().ZoneON, 1);
  QCOMPARE(w.frame->Command(menu2::kSensitivity)->text(), QString("&Sensitivity off"));
  // The zones are distances from the criterion's weight, not absolute utilities. X weighs 0.3, so
  // it can rise by 0.7 to 1 and fall by 0.3 to 0, the two bounds the legend prints. Y weighs 0.7,
  // so its figures are the other way round.
  QCOMPARE(w.frame->Chart(0)->MaxZONE, 0.7f);
  QCOMPARE(w.frame->Chart(0)->MinZONE, 0.3f);
  QCOMPARE(w.frame->Chart(1)->MaxZONE, 0.3f);
  QCOMPARE(w.frame->Chart(1)->MinZONE, 0.7f);
  // The upper mark of the first chart stands at utility 1 at the function's right end.
  const QImage image = w.frame->Chart(0)->grab().toImage();
  const ChartGeometry g = w.frame->Chart(0)->Geometry();
  // Utility 1 lies YSize - 10 pixels above BottomY, which leaves ten pixels free at the top of the
  // plot. The cast drops any fraction, and the pixel read is 7 to the right of the plot's edge.
  const int y = g.BottomY - static_cast<int>(1.0f * static_cast<float>(g.YSize - 10));
  QCOMPARE(image.pixelColor(g.LeftX + g.XSize + 7, y), QColor(Qt::blue));
  // The legend gives the bounds as numbers.
  const QStringList texts = TextsPainted(*w.frame->Chart(0));
  QVERIFY2(texts.contains("U* up to 1.000") && texts.contains("U* down to 0.000"), qPrintable(texts.join(", ")));
  w.frame->Sensibility();
  QCOMPARE(w.frame->Session().ZoneON, 0);
  QCOMPARE(w.frame->Command(menu2::kSensitivity)->text(), QString("&Sensitivity on "));
  // The same pixel is read again with the geometry taken earlier, so this proves the mark is gone
  // only as long as switching sensitivity leaves the chart's geometry unchanged.
  QVERIFY(w.frame->Chart(0)->grab().toImage().pixelColor(g.LeftX + g.XSize + 7, y) != QColor(Qt::blue));
  QVERIFY(!TextsPainted(*w.frame->Chart(0)).contains("U* up to 1.000"));
}

void FunctionWorkspaceTest::saveAsksBeforeOverwriting() {
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("flat.f01");
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  // Each SaveF() takes one path from the chooser's answers, so one has to be queued before every
  // call.
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  QVERIFY(platform.Texts().empty());
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  file.close();
  QVERIFY(saved.size() > 0);

  // The functions must differ from those on disk, or the final comparison would also pass after an
  // overwrite.
  problem.criteria[1].utilities[2] = 0.45f;
  // The answer 0 declines the overwrite question, so the file must keep its first contents.
  platform.answers.push_back(0);
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  QCOMPARE(platform.Texts(), (std::vector<std::string>{"flat.f01 already exists. Overwrite it?"}));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), saved);
}

void FunctionWorkspaceTest::loadEndsModificationAndGreys() {
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("model.f01");
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  chooser.answers.push_back(path.toStdString());
  w.frame->SaveF();
  // The file holds 0.4 for this utility. Changing it in memory to 0.45 makes the later check for
  // 0.4 prove that the load really replaced the values.
  problem.criteria[1].utilities[2] = 0.45f;
  w.frame->Sensibility();
  // Sensitivity and modification are both on before the load, so the checks that follow show it
  // ending each of them.
  w.OpenEdit(1, 2);
  QCOMPARE(w.frame->Session().ChangeOn, 1);
  chooser.answers.push_back(path.toStdString());
  w.frame->LoadF();
  QVERIFY(platform.Texts().empty());
  QCOMPARE(w.frame->statusBar()->currentMessage(), QString("Function Loaded"));
  QCOMPARE(problem.criteria[1].utilities[2], 0.4f);
  QCOMPARE(w.frame->Session().ChangeOn, 0);
  QCOMPARE(w.frame->Session().ZoneON, 0);
  QCOMPARE(w.frame->Session().CritToChange, -1);
  QCOMPARE(w.frame->Session().FS, ModelStatus::Loaded);
  QVERIFY(!w.frame->Chart(1)->Button);
  QCOMPARE(Titles(*w.frame), (QStringList{"Price", "", "Comfort"}));
  for (int id : {menu2::kModify, menu2::kAdvanced, menu2::kSensitivity, menu2::kSave})
    QVERIFY(!w.frame->Command(id)->isEnabled());
  QCOMPARE(w.frame->Chart(0)->lDblMouse, 0);
}

void FunctionWorkspaceTest::loadFailuresAreReported_data() {
  QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
  QTest::addColumn<bool>("folder");       // a folder of the file's name instead
  QTest::addColumn<QString>("message");
  // The temporary folder differs on every run, so the rows write <path> and the test puts the real
  // path in before comparing.
  QTest::newRow("missing") << QByteArray() << false << "Unable to open a file\n<path>: No such file or directory";
  QTest::newRow("a folder") << QByteArray() << true << "Unable to open a file\n<path> is a folder, not a file.";
  // The length 7 is given explicitly because the second byte is zero and would otherwise end the
  // string after one byte.
  QTest::newRow("bad tag") << QByteArray("\x05\x00XXXXX", 7) << false << "Bad file format\n<path>\nnot a function file";
}

void FunctionWorkspaceTest::loadFailuresAreReported() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, folder);
  QFETCH(QString, message);
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  const QString path = dir.filePath("bad.f01");
  // Empty bytes create no file, which gives the missing case and also leaves the name free for
  // mkdir in the folder case. The QFile closes at the end of this block, so the bytes are on disk
  // before LoadF() reads them.
  if (!bytes.isEmpty()) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  if (folder) QVERIFY(QDir(dir.path()).mkdir("bad.f01"));
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  // Modification is opened first so that the test can tell a load that leaves the mode alone from
  // one that ends it.
  w.OpenEdit(1, 2);
  chooser.answers.push_back(path.toStdString());
  w.frame->LoadF();
  QCOMPARE(platform.Texts(), std::vector<std::string>{message.replace("<path>", path).toStdString()});
  QCOMPARE(w.frame->Session().ChangeOn, 1);  // a failed load leaves the mode and the status
  QCOMPARE(w.frame->Session().FS, ModelStatus::DefaultThreshold);
  QVERIFY(w.frame->Command(menu2::kModify)->isEnabled());
}

void FunctionWorkspaceTest::confirmationsShowInTheStatusLine_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("boxes");  // the user keeps the old information boxes
  QTest::addColumn<QString>("confirmation");
  // The column is an int, and Qt Test requires each value to have its column's type, hence the
  // casts from the enum.
  QTest::newRow("save") << int(kSave) << false << "Function saved";
  QTest::newRow("load") << int(kLoad) << false << "Function Loaded";
  // The count is the number of charts, one for each of the three criteria.
  QTest::newRow("a file per chart") << int(kChartFiles) << false << "3 charts exported.";
  QTest::newRow("the page of charts") << int(kChartPage) << false << "Charts exported.";
  QTest::newRow("the functions as XMCDA") << int(kFunctionsXmcda) << false << "Functions exported.";
  QTest::newRow("save, with boxes") << int(kSave) << true << "Function saved";
  QTest::newRow("the page of charts, with boxes") << int(kChartPage) << true << "Charts exported.";
}

void FunctionWorkspaceTest::confirmationsShowInTheStatusLine() {
  QFETCH(int, command);
  QFETCH(bool, boxes);
  QFETCH(QString, confirmation);
  MainWindow::SetUseMessageBoxes(boxes);
  // The setting is static and outlives this test. The guard resets it on every way out, including
  // the early return of a failed QVERIFY or QCOMPARE.
  const auto keepBoxesOff = qScopeGuard([] { MainWindow::SetUseMessageBoxes(false); });
  FakePlatform platform;
  ScriptedFileChooser chooser;
  QTemporaryDir dir;
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  const std::string functions = dir.filePath("model.f01").toStdString();
  const std::string charts = dir.filePath("charts.svg").toStdString();
  switch (command) {
    case kSave:
      chooser.answers = {functions};
      w.frame->SaveF();
      break;
    case kLoad:
      // Loading needs a file, so the first answer is used to save one and the second to load it
      // back.
      chooser.answers = {functions, functions};
      QVERIFY(w.frame->SaveFunctions());
      // The line is cleared so that the text found at the end can only come from LoadF().
      w.frame->statusBar()->clearMessage();
      w.frame->LoadF();
      break;
    case kChartFiles:
    case kChartPage:
      chooser.answers = {charts};
      // The last argument chooses between one page holding all the charts and a file for each
      // chart.
      ExportCharts(*w.frame, ChartImageFormat::kSvg, command == kChartPage);
      break;
    default:
      chooser.answers = {dir.filePath("model.xml").toStdString()};
      ExportFunctionsXmcda(*w.frame);
  }
  // No answer may be left over, which shows that the command asked for a file as often as the case
  // expects.
  QVERIFY(chooser.answers.empty());
  const std::vector<std::string> boxed = boxes ? std::vector<std::string>{confirmation.toStdString()} : std::vector<std::string>{};
  // A confirmation appears in one place only: with boxes on it is the single box and the status
  // line stays empty, with boxes off it is the other way round.
  QCOMPARE(platform.Texts(), boxed);
  QCOMPARE(w.frame->statusBar()->currentMessage(), boxes ? QString() : confirmation);
}

void FunctionWorkspaceTest::rankingNeedsAnAcceptedModel() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  problem.modelAccepted = 0;
  ModalAnswerer answerer(500);
  w.frame->Ranking();  // opens nothing
  QVERIFY(answerer.unexpected.isEmpty());
  problem.modelAccepted = 1;
  QStringList lines;
  // The handler has to be registered before Ranking() is called, because the dialog is modal and
  // the call returns only once the handler has pressed OK. The lines are therefore collected while
  // the dialog is still open.
  answerer.OnWidget("FinalRankingDialog", [&lines](QWidget* dialog) {
    for (const std::string& line : qobject_cast<FinalRankingDialog*>(dialog)->Lines())
      lines << QString::fromStdString(line);
    Press(dialog, "okButton");
  });
  w.frame->Ranking();
  QCOMPARE(lines, (QStringList{"r.  1. U=1.000    A", "r.  2. U=0.000    B"}));
}

void FunctionWorkspaceTest::rankingFollowsTheDocument() {
  MainWindow window;
  window.show();
  ProblemDocument& work = window.Document();
  ThreeCriteria(work.problem());
  // The problem is filled in before it is taken as the document's work, and both come before
  // ShowF(), which opens the workspace on that work.
  TakeAsWork(work, ModelStatus::DefaultThreshold);
  window.ShowF();
  QPointer<FunctionWorkspace> frame = qobject_cast<FunctionWorkspace*>(window.Workspace());
  QVERIFY(frame);
  QStringList before, after;
  ModalAnswerer answerer;
  answerer.OnWidget("FinalRankingDialog", [&](QWidget* dialog) {
    auto* ranking = qobject_cast<FinalRankingDialog*>(dialog);
    for (const std::string& line : ranking->Lines()) before << QString::fromStdString(line);
    // Another window puts in a model that ranks B first.
    Problem& problem = work.problem();
    // The change goes through the document's Record() and nothing is told to the dialog directly,
    // so new lines can only come from the dialog following the document.
    work.Record("Swap", [&] {
      // Only the evaluations change places, not the names, so B takes over A's values on every
      // criterion in use. ComputeUtilities() must follow, since the ranking is by utility: B then
      // gets 1.000 and A 0.000.
      for (int j = 0; j < problem.criteriaInUse; ++j) std::swap(problem.alternatives[0][j], problem.alternatives[1][j]);
      problem.ComputeUtilities();
    });
    for (const std::string& line : ranking->Lines()) after << QString::fromStdString(line);
    Press(dialog, "okButton");
  });
  frame->Ranking();
  QVERIFY(answerer.unexpected.isEmpty());
  QCOMPARE(before, (QStringList{"r.  1. U=1.000    A", "r.  2. U=0.000    B"}));
  QCOMPARE(after, (QStringList{"r.  1. U=1.000    B", "r.  2. U=0.000    A"}));
  frame->Exit();
  QTRY_VERIFY(!frame);
}

void FunctionWorkspaceTest::mainWindowOpensTheWorkspaceOnce() {
  MainWindow window;
  window.show();
  ThreeCriteria(window.Document().problem());
  FittedModel fit;
  // A threshold other than the default 0.001 shows that the workspace takes the fitted value when
  // the status is UserThreshold.
  fit.threshold = 0.05f;
  TakeAsWork(window.Document(), ModelStatus::UserThreshold, fit);
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  window.ShowF();
  QPointer<FunctionWorkspace> frame = qobject_cast<FunctionWorkspace*>(window.Workspace());
  QVERIFY(frame);
  QCOMPARE(frame->Session().Bounds.ActTresh, 0.05f);
  // A second ShowF() with the workspace open must not create another; findChildren searches the
  // whole window, so a stray one would be counted.
  window.ShowF();
  QCOMPARE(window.findChildren<FunctionWorkspace*>().size(), 1);
  // No command of the main window may change the problem under the charts.
  QVERIFY(!window.menuBar()->isEnabled());
  // Nor any key: every command of the window is greyed, its keys with it.
  for (QAction* action : window.actions()) QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
  frame->Exit();
  // The menu bar is checked only after the workspace is really gone, since Exit() may finish its
  // work later in the event loop.
  QTRY_VERIFY(!frame);
  QVERIFY(window.menuBar()->isEnabled());
  QVERIFY(window.Command(menu1::kLoad)->isEnabled());
  QVERIFY(window.Command(menu1::kFunction)->isEnabled());
  // SetF() leaves the window without a workspace; ShowF() is what opens one, and it must work
  // again after an earlier workspace has been closed.
  window.SetF();
  QVERIFY(!window.Workspace());
  window.ShowF();
  QVERIFY(qobject_cast<FunctionWorkspace*>(window.Workspace()));
  qobject_cast<FunctionWorkspace*>(window.Workspace())->Exit();
}

// The macro supplies main() with a QApplication, which the widgets need. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(FunctionWorkspaceTest)
#include "function_workspace_test.moc"
