// Exchanging data from the desktop program: File → Import and Export, the
// final ranking saved as CSV, and the workspace's functions and charts exported.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "app/interchange_menu.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "desktop/gui_platform.h"
#include "files/csv_file.h"
#include "files/problem_file.h"
#include "files/xmcda_file.h"
#include "functions/chart_export.h"
#include "functions/workspace.h"
#include "results/final_ranking_csv.h"
#include "results/final_ranking_dialog.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/notices.h"
#include "support/scripted_file_chooser.h"

namespace {

// The folder is a string literal fixed at compile time, so the examples are found whatever the
// working directory is.
std::string Example(const char* name) { return std::string(KOR_EXAMPLES_DIR) + "/" + name; }

// Reads in binary mode, so that line ends are compared byte for byte and not translated. A file
// that can't be opened gives an empty string.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Runs the commands without a user: a ScriptedFileChooser hands out the paths in its answers list
// and records what was offered, and a ModalAnswerer closes the dialogs. The tests then compare
// both records, the window's notice and the files written.
class InterchangeTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  // Shared by all tests and rows and removed with the test object. Files written here need names
  // of their own, or one test would read what another left behind.
  QTemporaryDir folder_;

  std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }

 private slots:
  void theFileMenuHoldsImportAndExport();
  void importReplacesTheProblem_data();
  void importReplacesTheProblem();
  void importAsksBeforeUnsavedChangesAreDropped();
  void exportWritesWhatTheProblemHolds();
  void aWorkbookGoesOutAndComesBackThroughTheMenus();
  void anExportedModelComesBackFittedAtItsThreshold();
  void theFinalRankingSavesAsCsv();
  void theWorkspaceExportsItsFunctionsAndCharts_data();
  void theWorkspaceExportsItsFunctionsAndCharts();
  void aChartThatCannotBeWrittenNamesTheFileAndTheCause_data();
  void aChartThatCannotBeWrittenNamesTheFileAndTheCause();
};

void InterchangeTest::theFileMenuHoldsImportAndExport() {
  MainWindow window;
  QMenu* file = window.menuBar()->findChild<QMenu*>();
  QVERIFY(file);
  // Both menus are looked up by object name, so the test doesn't depend on where in the window's
  // tree they hang.
  QMenu* import = window.findChild<QMenu*>("importMenu");
  QMenu* exporting = window.findChild<QMenu*>("exportMenu");
  QVERIFY(import && exporting);
  QCOMPARE(import->menuAction()->text(), QString("&Import"));
  QCOMPARE(exporting->menuAction()->text(), QString("E&xport"));
  QStringList items;
  for (QAction* a : import->actions()) items << a->objectName();
  for (QAction* a : exporting->actions()) items << a->objectName();
  // Import's items come first, then Export's, so the comparison fixes the order within each menu
  // as well as the contents.
  QCOMPARE(items, (QStringList{interchange_menu::kImportCsv, interchange_menu::kImportText, interchange_menu::kImportXlsx,
                               interchange_menu::kImportOds, interchange_menu::kImportXmcda, interchange_menu::kExportCsv,
                               interchange_menu::kExportXlsx, interchange_menu::kExportXmcda}));
}

void InterchangeTest::importReplacesTheProblem_data() {
  QTest::addColumn<QString>("file");  // an example, or "bad" for a refused file
  QTest::addColumn<bool>("xmcda");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("alternatives");
  QTest::addColumn<int>("ranked");
  QTest::addColumn<bool>("model");
  QTest::newRow("csv") << "flat.csv" << false << "Information: Problem imported." << 10 << 0 << false;
  QTest::newRow("xmcda with ranking") << "apartments.xml" << true << "Information: Problem and ranking imported." << 6
                                      << 5 << false;
  QTest::newRow("xmcda with model") << "flat.xml" << true << "Information: Problem, ranking and model imported." << 10
                                    << 5 << true;
  // The path is known only when the test runs, so %1 holds its place. One alternative remains,
  // because a refused file leaves the problem that was there.
  QTest::newRow("refused csv") << "bad" << false << "Error!: %1, line 2: 1 cells, but the first row has 2" << 1 << 0
                               << false;
}

void InterchangeTest::importReplacesTheProblem() {
  QFETCH(QString, file);
  QFETCH(bool, xmcda);
  QFETCH(QString, message);
  QFETCH(int, alternatives);
  QFETCH(int, ranked);
  QFETCH(bool, model);
  MainWindow window;
  // Gives the window something to lose: after a good import these are gone, after a refused one
  // the single alternative must still be there.
  window.Document().problem().AppendCriterion("Mine");
  window.Document().problem().AppendAlternative("Kept");
  std::string path = Example(file.toLatin1().constData());
  if (file == "bad") {
    path = Path("bad.csv");
    // The header has two cells and the second line one, which is the mismatch the message reports.
    // The stream is a temporary, so the file is closed before the import reads it.
    std::ofstream(path) << "name,Price\nA\n";
    message = message.arg(QString::fromStdString(path));
  }
  ScriptedFileChooser chooser;
  chooser.answers.push_back(path);
  ModalAnswerer answerer;
  // The error box of a refused file has an OK button; a confirmation shows in the status line.
  for (const QString& dialog : DialogsOf({message})) answerer.Press(dialog, "OK");
  xmcda ? ImportXmcdaCommand(window) : ImportCsvCommand(window);
  QCOMPARE(chooser.offered, std::vector<std::string>{xmcda ? "open *.xml" : "open *.csv"});
  // The expected message is split by kind: DialogsOf gives the part that must come as a box,
  // NoticeOf the part for the status line. Checking both shows that it appeared in the right
  // place.
  QCOMPARE(answerer.answered, DialogsOf({message}));
  QCOMPARE(window.Ribbon().NoticeText(), NoticeOf({message}));
  QVERIFY(answerer.Pending().isEmpty());
  QCOMPARE(window.Document().problem().alternativeCount, alternatives);
  QCOMPARE(window.Document().problem().ranking.entryCount, ranked);
  QCOMPARE(window.Document().problem().modelAccepted, model ? 1 : 0);
  QCOMPARE(window.ItemEnabled(602), model);  // Final ranking
  // Solve needs at least two ranked alternatives, so an import without a ranking leaves it
  // disabled.
  QCOMPARE(window.ItemEnabled(507), ranked > 1);  // Solve
  // A refused file must not become the window's file; the name stays empty as in a new window.
  QCOMPARE(window.FileName(), file == "bad" ? std::string() : path);
}

void InterchangeTest::importAsksBeforeUnsavedChangesAreDropped() {
  MainWindow window;
  QVERIFY(window.OpenProblem(Example("flat.kor")));
  // Made through the edits, not on the problem directly, so that the document counts as changed
  // and the question is asked.
  QVERIFY(window.Desk().Edits().RenameAlternative(0, "Old Town attic"));
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  answerer.Press("Question: The problem of flat.kor is not saved.", "cancelButton");
  ImportXmcdaCommand(window);
  QVERIFY(answerer.Pending().isEmpty());
  // The question comes before the file chooser: after Cancel no file was even asked for.
  QVERIFY(chooser.offered.empty());
  QCOMPARE(window.Document().problem().alternatives[0].Name, std::string("Old Town attic"));
}

void InterchangeTest::anExportedModelComesBackFittedAtItsThreshold() {
  MainWindow window;
  const std::string xml = Path("fitted.xml");
  ScriptedFileChooser chooser;
  // Used up in this order: the example to import, the target of the export, and the same file
  // again for the second window.
  chooser.answers = {Example("flat.xml"), xml, xml};
  ModalAnswerer answerer;
  ImportXmcdaCommand(window);
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  QVERIFY(!window.Document().Fit().hasThreshold);  // the example keeps no threshold
  // As a solve's automatic search would have fitted it.
  window.Document().RecordModel("Fit", [](FittedModel& fit) {
    fit.status = ModelStatus::DefaultThreshold;
    fit.threshold = 0.0125f;
    fit.ideal = true;
  });
  ExportXmcdaCommand(window);
  QCOMPARE(window.Ribbon().NoticeText(), QString("Problem, ranking and model exported."));
  // A second window shares no document with the first, so what it shows must have come from the
  // file.
  MainWindow other;
  SolveOptions next;  // the next solve's, not the file's model's
  next.mode = ThresholdMode::UserThreshold;
  // Deliberately different from the model's 0.0125: if the import took the threshold from the
  // options, 0.3 would turn up below.
  next.threshold = 0.3f;
  other.Document().SetOptions(next);
  ImportXmcdaCommand(other);
  QVERIFY(answerer.answered.isEmpty());
  QCOMPARE(other.Document().problem().modelAccepted, 1);
  QCOMPARE(other.Document().Fit().threshold, 0.0125f);
  QVERIFY(other.Document().Fit().hasThreshold);
  QVERIFY(other.Document().Fit().ideal);
  // Only the ideal flag was set before the export, so the two flags must not be mixed up or both
  // be switched on.
  QVERIFY(!other.Document().Fit().antiIdeal);
}

void InterchangeTest::exportWritesWhatTheProblemHolds() {
  MainWindow window;
  // The problem alone: the XMCDA file holds no ranking then.
  const std::string alone = ExampleAlone();
  QVERIFY(window.OpenProblem(alone));
  const std::string csv = Path("flat.csv"), xml = Path("flat.xml");
  ScriptedFileChooser chooser;
  chooser.answers = {csv, xml};
  ModalAnswerer answerer;
  ExportCsvCommand(window);
  QCOMPARE(window.Ribbon().NoticeText(), QString("Problem exported."));
  ExportXmcdaCommand(window);
  // Cuts off the four characters of the extension. The name offered for saving is then the
  // problem's own path with the new extension.
  const std::string stem = alone.substr(0, alone.size() - 4);
  QCOMPARE(chooser.offered, (std::vector<std::string>{"save " + stem + ".csv", "save " + stem + ".xml"}));
  QVERIFY(answerer.answered.isEmpty());
  // Byte for byte equal to the example, line ends included.
  QCOMPARE(Content(csv), Content(Example("flat.csv")));
  Problem back;
  QVERIFY(ImportXmcda(back, {xml}));
  QCOMPARE(back.alternativeCount, 10);
  QCOMPARE(back.ranking.entryCount, 0);
}

// The Excel items of Export and Import, and a workbook opened as any file is
// (dropped or recent), carry the problem through a workbook unchanged.
void InterchangeTest::aWorkbookGoesOutAndComesBackThroughTheMenus() {
  MainWindow window;
  QVERIFY(window.OpenProblem(Example("flat.kor")));
  const std::string workbook = Path("flat.xlsx");
  ScriptedFileChooser chooser;
  // The same path twice: the first window saves the workbook, the second one opens it.
  chooser.answers = {workbook, workbook};
  ModalAnswerer answerer;
  QAction* exportItem = window.findChild<QAction*>(interchange_menu::kExportXlsx);
  QVERIFY(exportItem);
  QCOMPARE(exportItem->text(), QString("Excel &workbook (.xlsx)..."));
  exportItem->trigger();
  QCOMPARE(window.Ribbon().NoticeText(), QString("Problem exported."));
  MainWindow other;
  other.findChild<QAction*>(interchange_menu::kImportXlsx)->trigger();
  // The offered name lies beside the opened example, but the chooser's answer sends the file to
  // the temporary folder.
  QCOMPARE(chooser.offered, (std::vector<std::string>{"save " + Example("flat.xlsx"), "open *.xlsx"}));
  QVERIFY(answerer.answered.isEmpty());
  QCOMPARE(other.FileName(), workbook);
  // Saving in the program's own format gives one text that covers the whole problem, so comparing
  // the bytes shows whether the trip through the workbook changed anything saved there.
  QVERIFY(SaveProblem(other.Document().problem(), Path("back.kor")));
  QCOMPARE(Content(Path("back.kor")), Content(Example("flat.kor")));
  MainWindow third;
  QVERIFY(third.OpenAnyFile(workbook));
  QCOMPARE(third.Document().problem().alternativeCount, 10);
}

void InterchangeTest::theFinalRankingSavesAsCsv() {
  ProblemDocument work;
  Problem& problem = work.problem();
  QVERIFY(ImportXmcda(problem, {Example("flat.xml")}));
  const std::string target = Path("ranking.csv");
  ScriptedFileChooser chooser;
  chooser.answers.push_back(target);
  // The last argument only supplies the name to suggest, flat-ranking.csv for flat.kor; no such
  // file has been written.
  FinalRankingDialog dialog(nullptr, &problem, 0, Path("flat.kor"));
  auto* button = dialog.findChild<QPushButton*>(kSaveCsvButtonName);
  QVERIFY(button);
  QCOMPARE(button->text(), QString("Save as &CSV"));
  button->click();
  QCOMPARE(chooser.offered, std::vector<std::string>{"save " + Path("flat-ranking.csv")});
  const std::string text = Content(target);
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins: the header, a CR LF, then rank 1.
  QVERIFY(text.rfind(std::string(kFinalRankingCsvHeader) + "\r\n1,", 0) == 0);
  // One line for the header and one for each of the 10 alternatives, the last one ended by a line
  // break too.
  QCOMPARE(static_cast<int>(std::count(text.begin(), text.end(), '\n')), 1 + 10);
}

void InterchangeTest::theWorkspaceExportsItsFunctionsAndCharts_data() {
  // The format travels as an int, which needs no metatype declaration, and is cast back in the
  // test.
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("page");
  QTest::newRow("svg per criterion") << static_cast<int>(ChartImageFormat::kSvg) << false;
  QTest::newRow("png per criterion") << static_cast<int>(ChartImageFormat::kPng) << false;
  QTest::newRow("svg page") << static_cast<int>(ChartImageFormat::kSvg) << true;
  QTest::newRow("png page") << static_cast<int>(ChartImageFormat::kPng) << true;
}

void InterchangeTest::theWorkspaceExportsItsFunctionsAndCharts() {
  QFETCH(int, format);
  QFETCH(bool, page);
  const auto kind = static_cast<ChartImageFormat>(format);
  ProblemDocument work;
  Problem& problem = work.problem();
  QVERIFY(ImportXmcda(problem, {Example("flat.xml")}));
  auto* frame = OpenWorkspace(work, ModelStatus::Loaded, {}, Path("flat.kor"));
  frame->show();
  const char* extension = kind == ChartImageFormat::kSvg ? ".svg" : ".png";
  // The row's name is part of the file name, so the four rows don't overwrite each other's files.
  const std::string base = Path(QTest::currentDataTag()) + extension;
  ScriptedFileChooser chooser;
  const std::string functions = Path(QTest::currentDataTag()) + "-functions.xml";
  // The charts are exported first and the functions second, and the answers stand in that order.
  chooser.answers = {base, functions};
  ModalAnswerer answerer;
  ExportCharts(*frame, kind, page);
  QCOMPARE(frame->statusBar()->currentMessage(), QString(page ? "Charts exported." : "6 charts exported."));
  ExportFunctionsXmcda(*frame);
  QCOMPARE(frame->statusBar()->currentMessage(), QString("Functions exported."));
  QVERIFY(answerer.unexpected.isEmpty());

  const std::vector<const Criterion*> charted = ChartedCriteria(problem);
  QCOMPARE(static_cast<int>(charted.size()), 6);
  // A page is one file under the chosen name. Otherwise each criterion gets its own, with its name
  // put before the extension, as in "-Rent.svg".
  const std::vector<std::string> files = page ? std::vector<std::string>{base} : ChartFileNames(base, charted);
  if (!page) QCOMPARE(files.front(), Path(QTest::currentDataTag()) + "-Rent" + extension);
  for (const std::string& path : files) {
    const QByteArray bytes = QByteArray::fromStdString(Content(path));
    if (kind == ChartImageFormat::kSvg) {
      pugi::xml_document svg;
      QVERIFY2(svg.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())), path.c_str());
      QCOMPARE(QString(svg.document_element().name()), QString("svg"));
      QVERIFY(bytes.contains("<polyline") || bytes.contains("<path"));
    } else {
      QImage image;
      QVERIFY2(image.loadFromData(bytes, "PNG"), path.c_str());
      // Each chart is 360 by 280 pixels. The page sets the six out in three columns and two rows,
      // which makes 1080 by 560.
      QCOMPARE(image.size(), page ? QSize(3 * 360, 2 * 280) : QSize(360, 280));
    }
  }
  // The functions read back give every alternative the utility it had.
  Problem back;
  QVERIFY(ImportXmcda(back, {functions}));
  for (int i = 0; i < problem.alternativeCount; ++i) QCOMPARE(back.UtilityOf(i), problem.UtilityOf(i));
  frame->Exit();
  // Gives the event loop a turn after Exit, while the document the frame was opened on still
  // exists.
  QTest::qWait(1);
}

void InterchangeTest::aChartThatCannotBeWrittenNamesTheFileAndTheCause_data() {
  QTest::addColumn<bool>("page");
  QTest::addColumn<QString>("refused");  // the file named, in the missing folder
  QTest::newRow("the page") << true << "gone/charts.svg";
  // None of the charts can be written, yet only the first is named: the export is expected to stop
  // there and not to report every file.
  QTest::newRow("the first chart") << false << "gone/charts-Rent.svg";
}

void InterchangeTest::aChartThatCannotBeWrittenNamesTheFileAndTheCause() {
  QFETCH(bool, page);
  QFETCH(QString, refused);
  ProblemDocument work;
  Problem& problem = work.problem();
  QVERIFY(ImportXmcda(problem, {Example("flat.xml")}));
  auto* frame = OpenWorkspace(work, ModelStatus::Loaded, {}, Path("flat.kor"));
  frame->show();
  ScriptedFileChooser chooser;
  // The folder "gone" is never created, so opening the file fails with the system's "No such file
  // or directory".
  chooser.answers = {Path("gone/charts.svg")};
  ModalAnswerer answerer;
  answerer.Press("Error!: Can't write " + folder_.filePath(refused) + ": No such file or directory", "okButton");
  ExportCharts(*frame, ChartImageFormat::kSvg, page);
  // The error and nothing else: no confirmation follows a failed export.
  QCOMPARE(answerer.unexpected, QStringList());
  // Exactly one box, also when a file per criterion was asked for.
  QCOMPARE(answerer.answered.size(), 1);
  frame->Exit();
  QTest::qWait(1);
}

QTEST_MAIN(InterchangeTest)
#include "interchange_test.moc"
