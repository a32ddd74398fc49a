// The main window driven as a user does: its menu, the greying of the solve
// and model commands, the problem file commands with their questions and
// messages, New, Delete ranking and Exit.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <fstream>
#include <initializer_list>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "version.h"
#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "desktop/program_settings.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"

namespace {

// The examples folder is a string literal macro, joined to the name at compile time. Opening this
// path also brings flat.r01 and flat.f01 from beside it, so a test that needs the bare problem
// opens ExampleAlone() instead.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";

// A reference ranking of the given alternatives, one class per entry unless
// two neighbours share a flag.
void SetRanking(Problem& problem, std::initializer_list<int> alternatives, std::initializer_list<int> flags) {
  // The arrays are written by index, so they have to be sized first, and the size comes from the
  // alternatives alone: flags must hold as many entries. Flags {0, 1, 0} make three classes,
  // because only neighbours are compared and no two of them are equal here.
  QVERIFY(problem.ranking.Allocate(static_cast<int>(alternatives.size())));
  int k = 0;
  for (int a : alternatives) problem.ranking.alternativeIndex[k++] = a;
  k = 0;
  for (int f : flags) problem.ranking.classFlag[k++] = f;
}

// A file that is missing or cannot be read gives an empty array, so "still not there" can be
// checked by comparing the bytes before and after.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Separators become "-", so one list comparison checks the grouping of a menu as well as its texts
// and their order.
QStringList ItemsOf(QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return items;
}

}  // namespace

// Drives a real MainWindow without a person at the screen. ScriptedFileChooser stands in for the
// file dialogs and records in offered what each one proposed; ModalAnswerer presses the buttons of
// modal dialogs and records their texts in answered. Replies are set up before the command that
// needs them. Each test builds its own window, and one with a _data function runs once per row
// with a fresh window. The temporary folder, the program settings and the message box switch
// outlive a single test, so their users must keep out of each other's way.
class MainWindowTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  // One folder serves the whole run and goes away with the test object. Files stay in it from test
  // to test, and QFile::copy does not overwrite, so every test needs file names of its own.
  QTemporaryDir folder_;
  QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

 private slots:
  void initTestCase() {
    // Recent files and the window's place go to a settings file of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    // Clearing comes after the switch to test mode, and it removes what an earlier run left
    // behind, so the tests do not start with old recent files.
    ProgramSettings().clear();
  }
  // Qt Test runs the slots in the order declared here and calls a _data slot just before the test
  // of the same name to fill its table.
  void anyFileOpensByItsKind_data();
  void anyFileOpensByItsKind();
  void recentFilesKeepTheLastEightNewestFirst();
  void droppedFileOpens();
  void saveAsAsksForAFile();
  void menuHoldsEveryCommandInItsPlace();
  void acceleratorsRunTheirCommands_data();
  void acceleratorsRunTheirCommands();
  void everyCommandIsAvailableWithAModel();
  void solveAndModelCommandsFollowTheProblem();
  void loadReplacesTheProblemAndShowsItsName_data();
  void loadReplacesTheProblemAndShowsItsName();
  void loadPCImportsAndARefusedFileLeavesTheWork_data();
  void loadPCImportsAndARefusedFileLeavesTheWork();
  void saveAsAsksBeforeOverwriting_data();
  void saveAsAsksBeforeOverwriting();
  void newAsksAndAlwaysClearsTheFileName_data();
  void newAsksAndAlwaysClearsTheFileName();
  void deleteRankingAsksAndInvalidatesTheModel_data();
  void deleteRankingAsksAndInvalidatesTheModel();
  void exitAsksBeforeQuitting_data();
  void exitAsksBeforeQuitting();
  void openWorkspaceKeepsTheFocusUntilItCloses();
  void statusLineRunsAlongTheBottom();
  void aboutShowsNameAndVersion();
};

void MainWindowTest::menuHoldsEveryCommandInItsPlace() {
  MainWindow window;
  QStringList top;
  for (QAction* action : window.menuBar()->actions()) top << action->text();
  QCOMPARE(top, (QStringList{"&File", "&Edit", "&Problem", "&Ranking", "&Solve", "Fu&nction", "Final ran&king",
                             "&Load function"}));
  // The comparison above leaves the test when it fails, so the indexes 0 to 3 below are known to
  // exist. The item texts are compared to the last blank, padding and shortcut names included.
  const QList<QAction*> popups = window.menuBar()->actions();
  QCOMPARE(ItemsOf(popups[0]->menu()),
           (QStringList{"&Load  ( *.KOR )     F3", "Load  (*.&PC)", "&Save Problem      F2", "Save Problem &As...",
                        "Recent &Files", "-", "&Import", "E&xport", "-", "P&rinter [Font and Line Calibration]     ",
                        "-", "E&xit                      F10"}));
  QCOMPARE(ItemsOf(popups[1]->menu()), (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste"}));
  QCOMPARE(ItemsOf(popups[2]->menu()), (QStringList{"&Edit     F4", "&New"}));
  QCOMPARE(ItemsOf(popups[3]->menu()), (QStringList{"&Define        F5", "Dele&te ", "&Load", "&Save"}));
  // Help sits at the right edge, in the menu bar's corner.
  auto* corner = qobject_cast<QMenuBar*>(window.menuBar()->cornerWidget(Qt::TopRightCorner));
  // The cast gives null when the corner holds something other than a menu bar, and the lines below
  // dereference it.
  QVERIFY(corner);
  QCOMPARE(corner->actions().size(), 1);
  QCOMPARE(corner->actions()[0]->text(), QString("&Help"));
  QCOMPARE(ItemsOf(corner->actions()[0]->menu()), (QStringList{"&Help     F1", "-", "&About"}));
  // Walks the command table itself, so an entry added there without an action in the window fails
  // here and is reported by its text. The object name must be "id" followed by the command's
  // number.
  for (const MenuCommand& command : kMenu1) {
    QAction* action = window.Command(command.id);
    QVERIFY2(action, command.text);
    QCOMPARE(action->objectName(), QStringLiteral("id%1").arg(command.id));
  }
}

void MainWindowTest::acceleratorsRunTheirCommands_data() {
  QTest::addColumn<int>("key");
  // The one visible result of the key: what the file chooser was offered, the text of the dialog
  // answered, the help page or the window closing. An empty text means that nothing happens.
  QTest::addColumn<QString>("effect");
  QTest::newRow("F3 Load") << int(Qt::Key_F3) << "open *.kor";
  QTest::newRow("F2 Save") << int(Qt::Key_F2) << "save *.kor";
  QTest::newRow("F10 Exit, nothing unsaved") << int(Qt::Key_F10) << "closed";
  QTest::newRow("F1 Help") << int(Qt::Key_F1) << "help index";
  // The window has no problem loaded, so Solve is disabled, and a disabled action does not react
  // to its shortcut.
  QTest::newRow("F9 greyed Solve") << int(Qt::Key_F9) << "";
  QTest::newRow("F4 Edit") << int(Qt::Key_F4) << "Edit: ";
  QTest::newRow("F5 Define") << int(Qt::Key_F5) << "User's ranking of reference alternatives: ";
}

void MainWindowTest::acceleratorsRunTheirCommands() {
  QFETCH(int, key);
  QFETCH(QString, effect);
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  // Only the F4 and F5 rows open an editor, so each reply is registered for its own row. The
  // editor is recognised by its exact window title.
  if (key == Qt::Key_F4)
    answerer.When(
        "the list editor", [](QWidget* w) { return w->windowTitle() == "Edit"; },
        [](QWidget* edition) { PressButton(edition, "doneButton"); });
  if (key == Qt::Key_F5)
    answerer.When(
        "the ranking editor", [](QWidget* w) { return w->windowTitle() == "User's ranking of reference alternatives"; },
        [](QWidget* editor) { PressButton(editor, "okButton"); });
  MainWindow window;
  window.show();
  window.activateWindow();
  // A window shortcut fires only while its window is active, so the key has to wait for the
  // activation.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key(key));
  QCoreApplication::processEvents();

  // Four sources are gathered into one list that must hold exactly the expected entry. F3 gives
  // "open *.kor" from the chooser and nothing from the dialogs, the help window or the visibility,
  // so the list matches; a key that also did something else would add a second entry and fail.
  QStringList effects;
  for (const auto& offer : chooser.offered) effects << QString::fromStdString(offer);
  effects << answerer.answered;
  if (auto* help = window.findChild<HelpWindow*>(); help && help->isVisible())
    effects << (help->Browser()->source() == HelpPage(kHelpIndex) ? "help index" : "help elsewhere");
  if (!window.isVisible()) effects << "closed";
  // An empty cell stands for an empty list, not for a list holding one empty text.
  QCOMPARE(effects, effect.isEmpty() ? QStringList{} : QStringList{effect});
  QVERIFY(answerer.unexpected.isEmpty());
}

void MainWindowTest::everyCommandIsAvailableWithAModel() {
  MainWindow window;
  // The flag is set by hand, without a solve, and before TakeAsWork makes the changed problem the
  // document's work. Solve is not among the commands checked below, since this problem has no
  // ranking.
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  for (int id : {menu1::kLoad, menu1::kLoadPC, menu1::kSave, menu1::kPrinter, menu1::kExit, menu1::kEdit, menu1::kNew,
                 menu1::kDefineRanking, menu1::kDeleteRanking, menu1::kLoadRanking, menu1::kSaveRanking,
                 menu1::kFunction, menu1::kFinalRanking, menu1::kLoadFunction, menu1::kHelp, menu1::kAbout})
    QVERIFY2(window.Command(id)->isEnabled(), qPrintable(window.Command(id)->text()));
}

void MainWindowTest::solveAndModelCommandsFollowTheProblem() {
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  answerer.Press("Question: Destroy ranking ?", "yesButton");
  // The runner only has to exist: this test starts no solve, so its empty report is not used.
  MainWindow window;
  // Solve is offered whenever a solve run is part of the program.
  window.SetSolveRunner([](const Problem&, const SolveOptions&, const SolveControl&) { return SolveReport{}; });
  // Reads the three items afresh at each call, in the order Solve, Function, Final ranking, which
  // is the order of the expected lists below.
  const auto state = [&window] {
    return QList<bool>{window.ItemEnabled(menu1::kSolve), window.ItemEnabled(menu1::kFunction),
                       window.ItemEnabled(menu1::kFinalRanking)};
  };
  const QList<bool> none{false, false, false};
  QCOMPARE(state(), none);

  // The copy without its ranking and model is needed here: the plain example would bring both, and
  // the commands would not start greyed.
  chooser.answers.push_back(ExampleAlone());
  window.Load();
  QCOMPARE(state(), none);

  // The commands follow every step of the work, and every undo.
  ProblemDocument& work = window.Document();
  RankAsStep(work, {0}, {0});
  QCOMPARE(state(), none);  // one ranked alternative is not enough
  RankAsStep(work, {0, 3}, {0, 1});
  QCOMPARE(state(), (QList<bool>{true, false, false}));
  QVERIFY(window.Command(menu1::kSolve)->isEnabled());
  AcceptAsStep(work);
  QCOMPARE(state(), (QList<bool>{true, true, true}));
  // Undo takes back the acceptance alone. The ranking of two alternatives was an earlier step and
  // stays, so Solve remains enabled while the two model commands go grey.
  work.Stack().undo();
  QCOMPARE(state(), (QList<bool>{true, false, false}));
  work.Stack().redo();
  QCOMPARE(state(), (QList<bool>{true, true, true}));

  window.ClearRanking();
  QCOMPARE(answerer.answered, QStringList{"Question: Destroy ranking ?"});
  // Deleting the ranking also withdraws the model made from it, so all three commands go grey at
  // once.
  QCOMPARE(work.problem().modelAccepted, 0);
  QCOMPARE(state(), none);
  QVERIFY(!window.Command(menu1::kSolve)->isEnabled());

  // Loading a problem drops the ranking and the model; the unsaved ranking is asked about first.
  RankAsStep(work, {1, 2, 4}, {0, 1, 0});
  AcceptAsStep(work);
  QCOMPARE(state(), (QList<bool>{true, true, true}));
  answerer.Press("Question: The ranking and the model of flat.kor are not saved.", "discardButton");
  chooser.answers.push_back(ExampleAlone());
  window.Load();
  // The two answers are the earlier question about the ranking and the one about unsaved work, so
  // the load asked exactly once.
  QCOMPARE(answerer.answered.size(), 2);
  QCOMPARE(state(), none);
}

void MainWindowTest::loadReplacesTheProblemAndShowsItsName_data() {
  QTest::addColumn<QString>("content");  // empty: the example; "cancel": the dialog is cancelled
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("loaded");
  QTest::newRow("problem file") << "" << QStringList{} << true;
  QTest::newRow("cancelled") << "cancel" << QStringList{} << false;
  // A refused file says what failed, names the file (<path>: its whole path) and says why.
  QTest::newRow("not a problem file")
      << "hello" << QStringList{"Error!: Can't open the file\n<path>\nnot a KOR+ problem file (it does not begin with KOR*1.0)"}
      << false;
  QTest::newRow("cut short in its alternatives")
      << "cut" << QStringList{"Error!: Can't read the alternatives of the file\n<path>\nalternative 10: the file ends inside the record"}
      << false;
}

void MainWindowTest::loadReplacesTheProblemAndShowsItsName() {
  QFETCH(QString, content);
  QFETCH(QStringList, messages);
  QFETCH(bool, loaded);
  // The placeholder is replaced before the replies are registered, because the same list serves
  // both to recognise the boxes and as the expected record at the end.
  messages.replaceInStrings("<path>", Path("bad.kor"));
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  for (const QString& message : messages) answerer.Press(message, "OK");
  std::string path = kExample;
  if (content == "cancel") {
    // An answer of nullopt is a file dialog closed by Cancel.
    chooser.answers.push_back(std::nullopt);
  } else {
    if (content == "cut") {
      path = Path("bad.kor").toStdString();
      const QByteArray whole = Bytes(QString::fromStdString(kExample));
      // Dropping the last 20 bytes ends the file inside the record of its tenth alternative, as
      // the message expects. Binary mode keeps the line endings as they were read, and the unnamed
      // stream closes at the end of the statement, so the file is complete before it is loaded.
      std::ofstream(path, std::ios::binary) << whole.left(whole.size() - 20).toStdString();
    } else if (!content.isEmpty()) {
      path = Path("bad.kor").toStdString();
      std::ofstream(path) << content.toStdString();
    }
    chooser.answers.push_back(path);
  }
  MainWindow window;
  window.Load();
  QCOMPARE(chooser.offered, std::vector<std::string>{"open *.kor"});
  QCOMPARE(answerer.answered, messages);
  // A refused or cancelled load must leave the window as it started: no alternatives, an empty
  // file name and "noname.kor" in the status line.
  QCOMPARE(window.Document().problem().alternativeCount, loaded ? 10 : 0);
  QCOMPARE(window.FileName(), loaded ? kExample : std::string());
  QCOMPARE(window.Ribbon().ShownText(), loaded ? QString::fromStdString(kExample) : QString("noname.kor"));
}

void MainWindowTest::loadPCImportsAndARefusedFileLeavesTheWork_data() {
  QTest::addColumn<QString>("file");  // "pc", "missing" or "cancel"
  QTest::addColumn<QStringList>("messages");
  // The import brings the two cars of the file written by the test; in the other rows the
  // example's ten alternatives must still be there.
  QTest::addColumn<int>("alternatives");
  QTest::newRow("imported") << "pc" << QStringList{} << 2;
  QTest::newRow("missing") << "missing" << QStringList{"Information: Unable to open the file\n<path>: No such file or directory"} << 10;
  QTest::newRow("cancelled") << "cancel" << QStringList{} << 10;
}

void MainWindowTest::loadPCImportsAndARefusedFileLeavesTheWork() {
  QFETCH(QString, file);
  QFETCH(QStringList, messages);
  QFETCH(int, alternatives);
  messages.replaceInStrings("<path>", Path("none.pc"));
  const std::string path = Path("cars.pc").toStdString();
  std::ofstream(path) << "PROBLEM1\nPRICE COMFORT NB.MOR.LINEAIRES\n-3 2\nMAX 300 10\nMIN 100 0\n"
                         "Car A           210 7\nCar B           175 5\n";
  ScriptedFileChooser chooser;
  if (file == "cancel") {
    chooser.answers.push_back(std::nullopt);
  } else {
    chooser.answers.push_back(file == "pc" ? path : Path("none.pc").toStdString());
  }
  ModalAnswerer answerer;
  for (const QString& message : messages) answerer.Press(message, "OK");
  MainWindow window;
  window.SetSolveRunner([](const Problem&, const SolveOptions&, const SolveControl&) { return SolveReport{}; });
  QVERIFY(window.OpenProblem(ExampleAlone()));
  // Two ranked alternatives in two classes are enough for Solve to be enabled, so the last check
  // can tell a dropped ranking from one that was kept.
  SetRanking(window.Document().problem(), {0, 1}, {0, 1});
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  window.LoadPC();
  QCOMPARE(chooser.offered, std::vector<std::string>{"open *.pc"});
  QCOMPARE(answerer.answered, messages);
  QCOMPARE(window.Document().problem().alternativeCount, alternatives);
  QCOMPARE(window.FileName(), file == "pc" ? path : ExampleAlone());
  // An import drops the ranking, and the menu follows; a file refused leaves the work as it was.
  QCOMPARE(window.ItemEnabled(menu1::kSolve), file != "pc");
}

void MainWindowTest::saveAsAsksBeforeOverwriting_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<bool>("cancelled");
  QTest::addColumn<QString>("overwrite");  // the button pressed on the question
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("written");
  const QString ask = "Question: %1 already exists. Overwrite it?";  // the file's name
  QTest::newRow("new file") << false << false << "" << QStringList{} << true;
  QTest::newRow("existing, Yes") << true << false << "yesButton" << QStringList{ask} << true;
  QTest::newRow("existing, No") << true << false << "noButton" << QStringList{ask} << false;
  QTest::newRow("cancelled") << false << true << "" << QStringList{} << false;
}

void MainWindowTest::saveAsAsksBeforeOverwriting() {
  QFETCH(bool, exists);
  QFETCH(bool, cancelled);
  QFETCH(QString, overwrite);
  QFETCH(QStringList, messages);
  QFETCH(bool, written);
  // The row's name makes the file name, as in "existing, Yes.kor", so a file written by one row
  // does not exist yet for the next.
  const QString target = Path(QTest::currentDataTag()) + ".kor";
  if (exists) std::ofstream(target.toStdString()) << "old contents";
  const QByteArray before = Bytes(target);

  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  MainWindow window;
  const std::string example = ExampleAlone();
  QVERIFY(window.OpenProblem(example));
  if (cancelled) {
    chooser.answers.push_back(std::nullopt);
  } else {
    chooser.answers.push_back(target.toStdString());
  }
  for (QString& message : messages) {
    // Filling in the name changes the fetched list itself, which is compared with the recorded
    // answers further down.
    if (message.contains("%1")) message = message.arg(QFileInfo(target).fileName());
    answerer.Press(message, message.startsWith("Question") ? overwrite : QString("okButton"));
  }
  window.SaveAs();

  // Save As proposes the problem's own file; No to the question goes back to the dialog.
  std::vector<std::string> offered{"save " + example};
  // After No the dialog comes back with the refused name as its proposal, so the chooser is
  // offered two files although one answer was scripted, and nothing is written.
  if (overwrite == "noButton") offered.push_back("save " + target.toStdString());
  QCOMPARE(chooser.offered, offered);
  QCOMPARE(answerer.answered, messages);
  // When nothing is written the target is either absent, which reads as empty, or still "old
  // contents"; both differ from the example. The next line then checks that it did not change at
  // all.
  QCOMPARE(Bytes(target) == Bytes(QString::fromStdString(example)), written);
  if (!written) QCOMPARE(Bytes(target), before);
  QCOMPARE(window.FileName(), written ? target.toStdString() : example);
  QCOMPARE(window.Ribbon().ShownText(), QString::fromStdString(window.FileName()));
  // The confirmation asks nothing: it shows in the status line, naming what was written.
  QCOMPARE(window.Ribbon().NoticeText(), written ? "Saved " + QFileInfo(target).fileName() : QString());
}

void MainWindowTest::newAsksAndAlwaysClearsTheFileName_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("alternativesLeft");
  QTest::newRow("Yes") << "&Yes" << 0;
  QTest::newRow("No") << "&No" << 10;
}

void MainWindowTest::newAsksAndAlwaysClearsTheFileName() {
  QFETCH(QString, button);
  QFETCH(int, alternativesLeft);
  ModalAnswerer answerer;
  // This test names the button by its caption with the mnemonic, where others use names such as
  // yesButton.
  answerer.Press("Question: Delete all data from memory?", button);
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  window.ClearProblem();
  QCOMPARE(answerer.answered, QStringList{"Question: Delete all data from memory?"});
  QCOMPARE(window.Document().problem().alternativeCount, alternativesLeft);
  // Both rows expect this: No keeps the ten alternatives, yet the window lets go of the file name
  // all the same.
  QCOMPARE(window.FileName(), std::string());
  QCOMPARE(window.Ribbon().ShownText(), QString("noname.kor"));
  // An empty problem is cleared without a question.
  MainWindow empty;
  // The path is only a name given to the document; no file is opened. The same answerer watches
  // this window too, so a count still at 1 shows that no second question came up.
  TakeAsWork(empty.Document(), ModelStatus::None, {}, "/data/CARS.KOR");
  QCOMPARE(empty.Ribbon().ShownText(), QString("/data/CARS.KOR"));
  empty.ClearProblem();
  QCOMPARE(answerer.answered.size(), 1);
  QCOMPARE(empty.Ribbon().ShownText(), QString("noname.kor"));
}

void MainWindowTest::deleteRankingAsksAndInvalidatesTheModel_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("asked");
  QTest::addColumn<int>("entriesLeft");
  QTest::addColumn<int>("funcOK");
  const QStringList ask{"Question: Destroy ranking ?"};
  QTest::newRow("Yes") << 3 << "yesButton" << ask << 0 << 0;
  QTest::newRow("No") << 3 << "noButton" << ask << 3 << 1;
  // An empty button name is the row for Esc, which must keep the ranking and the model just as No
  // does.
  QTest::newRow("Esc") << 3 << "" << ask << 3 << 1;
  // With nothing to delete, no question is asked and the accepted model is left alone.
  QTest::newRow("no ranking") << 0 << "" << QStringList{} << 0 << 1;
}

void MainWindowTest::deleteRankingAsksAndInvalidatesTheModel() {
  QFETCH(int, entries);
  QFETCH(QString, button);
  QFETCH(QStringList, asked);
  QFETCH(int, entriesLeft);
  QFETCH(int, funcOK);
  ModalAnswerer answerer;
  for (const QString& question : asked) answerer.Press(question, button);
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  if (entries) SetRanking(window.Document().problem(), {0, 1, 2}, {0, 1, 0});
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  window.ClearRanking();
  QCOMPARE(answerer.answered, asked);
  QCOMPARE(window.Document().problem().ranking.entryCount, entriesLeft);
  QCOMPARE(window.Document().problem().modelAccepted, funcOK);
  QCOMPARE(window.ItemEnabled(menu1::kFinalRanking), funcOK == 1);
}

void MainWindowTest::exitAsksBeforeQuitting_data() {
  QTest::addColumn<bool>("boxes");  // the old message boxes kept
  QTest::addColumn<QStringList>("asked");
  QTest::newRow("nothing unsaved: no question") << false << QStringList{};
  QTest::newRow("the old boxes ask every time")
      << true << QStringList{"Question: Quit the application?", "Question: Quit the application?"};
}

void MainWindowTest::exitAsksBeforeQuitting() {
  QFETCH(bool, boxes);
  QFETCH(QStringList, asked);
  MainWindow::SetUseMessageBoxes(boxes);
  ModalAnswerer answerer;
  // The same question gets two replies, used in this order: No for the first Exit and Yes for the
  // second. Without the boxes neither is used, and answered stays empty.
  answerer.Press("Question: Quit the application?", "noButton").Press("Question: Quit the application?", "yesButton");
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.Exit();
  // With the boxes the first Exit is answered No and the window stays; without them it closes at
  // once. The second Exit must leave it closed in both rows.
  QCOMPARE(window.isVisible(), boxes);
  window.Exit();
  QVERIFY(!window.isVisible());
  // The switch is static and holds for every window, so it is put back for the tests that run
  // after this one.
  MainWindow::SetUseMessageBoxes(false);
  QCOMPARE(answerer.answered, asked);
  QVERIFY(answerer.unexpected.isEmpty());
}

void MainWindowTest::openWorkspaceKeepsTheFocusUntilItCloses() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* workspace = new QWidget;
  // The widget is deleted once it closes, so the pointer must not be used after the close() below.
  workspace->setAttribute(Qt::WA_DeleteOnClose);
  window.AttachWorkspace(workspace);
  QVERIFY(window.Workspace());
  QVERIFY(QTest::qWaitForWindowActive(workspace));

  window.activateWindow();
  // Activation is settled through the event loop, so the check is repeated until the workspace has
  // the focus back or the time runs out.
  QTRY_COMPARE(QApplication::activeWindow(), workspace);
  QVERIFY(window.Workspace());

  workspace->close();  // Exit: the workspace deletes itself
  QTRY_VERIFY(!window.Workspace());
  window.activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
  QVERIFY(!window.Workspace());
}

void MainWindowTest::statusLineRunsAlongTheBottom() {
  MainWindow window;
  window.resize(640, 480);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QWidget* client = window.centralWidget();
  // The line reaches one pixel past the client area on the left, right and bottom, which puts
  // those edges out of sight. In a client area 640 by 440 it starts at x -1 with width 642, and at
  // y 421 with height 20, so its last row is 440 while the last visible one is 439.
  QCOMPARE(window.Ribbon().geometry(), QRect(-1, client->height() - 19, client->width() + 2, 20));
  window.resize(500, 300);
  QCoreApplication::processEvents();
  QCOMPARE(window.Ribbon().geometry(), QRect(-1, client->height() - 19, client->width() + 2, 20));
  QCOMPARE(client->palette().color(QPalette::Window), QColor(128, 128, 128));
  // Qt shows its mark for unsaved changes in place of [*]; windowTitle() returns the text with the
  // placeholder still in it.
  QCOMPARE(window.windowTitle(), QString("KOR+ method[*]"));
}

void MainWindowTest::aboutShowsNameAndVersion() {
  ModalAnswerer answerer;
  QString caption;
  // The title is read before the button is pressed, while the dialog is still open. An empty
  // Pending() afterwards proves that the dialog did appear.
  answerer.OnWidget("D_ABOUT", [&caption](QWidget* about) {
    caption = about->windowTitle();
    PressButton(about, "okButton");
  });
  MainWindow window;
  window.Ab();
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY(caption.contains("KOR+"));
  QVERIFY(caption.contains(QString::fromLatin1(kor::kVersion)));
}

void MainWindowTest::anyFileOpensByItsKind_data() {
  QTest::addColumn<QString>("file");
  // A 0 here does not mean an empty problem: it asks for any count above zero.
  QTest::addColumn<int>("alternatives");
  QTest::addColumn<int>("ranked");
  QTest::addColumn<int>("model");
  QTest::addColumn<QString>("notice");
  // A problem file brings the ranking and the model saved beside it.
  QTest::newRow("problem") << "flat.kor" << 10 << 5 << 1 << "Opened flat.kor with flat.r01 and flat.f01";
  QTest::newRow("problem alone") << "alone/flat.kor" << 10 << 0 << 0 << "";
  QTest::newRow("PC problem") << "cars.pc" << 0 << 0 << 0 << "Problem imported.";
  QTest::newRow("CSV problem") << "flat.csv" << 10 << 0 << 0 << "Problem imported.";
  QTest::newRow("XMCDA problem") << "flat.xml" << 10 << 5 << 1 << "Problem, ranking and model imported.";
  // The problem is opened first and brings its saved model, so the 0 for the model shows that
  // loading a ranking drops the model that was there.
  QTest::newRow("ranking, beside its problem") << "flat.r01" << 10 << 5 << 0 << "Ranking loaded";
  QTest::newRow("function, beside its problem") << "flat.f01" << 10 << 5 << 1 << "Function and user's ranking loaded.";
  QTest::newRow("function alone brings its problem") << "alone/flat.f01" << 10 << 5 << 1
                                                     << "Function and user's ranking loaded.";
}

void MainWindowTest::anyFileOpensByItsKind() {
  QFETCH(QString, file);
  QFETCH(int, alternatives);
  QFETCH(int, ranked);
  QFETCH(int, model);
  QFETCH(QString, notice);
  MainWindow window;
  // Sorts the rows by name: "alone/flat.f01" is the function without an open problem, "flat.r01"
  // and "flat.f01" need flat.kor open first, and "alone/flat.kor" matches neither test because of
  // its k.
  const bool alone = file.startsWith("alone/flat.f");
  const bool beside = alone || file.startsWith("flat.r") || file.startsWith("flat.f");
  std::string path = KOR_EXAMPLES_DIR "/" + file.toStdString();
  if (file == "alone/flat.kor") {
    path = ExampleAlone();
  } else if (alone) {
    // Copies in a folder of their own: the problem opens from beside the function.
    QDir(folder_.path()).mkpath("alone");
    QFile::copy(KOR_EXAMPLES_DIR "/flat.kor", Path("alone/flat.kor"));
    QFile::copy(KOR_EXAMPLES_DIR "/flat.f01", Path("alone/flat.f01"));
    path = Path("alone/flat.f01").toStdString();
  } else if (beside) {
    QVERIFY(window.OpenProblem(KOR_EXAMPLES_DIR "/flat.kor"));
  }
  QVERIFY(window.OpenAnyFile(path));
  if (alternatives > 0) QCOMPARE(window.Document().problem().alternativeCount, alternatives);
  if (alternatives == 0) QVERIFY(window.Document().problem().alternativeCount > 0);
  if (ranked >= 0) QCOMPARE(window.Document().problem().ranking.entryCount, ranked);
  if (model >= 0) QCOMPARE(window.Document().problem().modelAccepted, model);
  QCOMPARE(window.Ribbon().NoticeText(), notice);
  // A problem becomes the window's file; a ranking or a function joins it.
  QCOMPARE(QString::fromStdString(window.FileName()).endsWith(beside ? "flat.kor" : QFileInfo(file).fileName()), true);
  // The ending alone would also fit the example's own folder; the full path shows that the problem
  // came from beside the function.
  if (alone) QCOMPARE(QString::fromStdString(window.FileName()), Path("alone/flat.kor"));
}

void MainWindowTest::recentFilesKeepTheLastEightNewestFirst() {
  // The files opened by earlier tests were recorded too, so the list is emptied again here.
  ProgramSettings().remove("recentFiles");
  MainWindow window;
  QStringList written;
  for (int i = 0; i < 10; ++i) {
    const QString path = Path(qPrintable(QString("p%1.kor").arg(i)));
    QVERIFY(QFile::copy(KOR_EXAMPLES_DIR "/flat.kor", path));
    QVERIFY(window.OpenProblem(path.toStdString()));
    written.prepend(path);
  }
  // The ten files leave p9 to p0 in the expected list. Opening p3 again moves it to the front
  // without a second entry, and with eight kept the result is p3, p9, p8, p7, p6, p5, p4, p2.
  QVERIFY(window.OpenProblem(Path("p3.kor").toStdString()));  // opened again: to the top, once
  written.removeAll(Path("p3.kor"));
  written.prepend(Path("p3.kor"));
  QCOMPARE(window.RecentFiles(), written.mid(0, kRecentFiles));
  QStringList items = ItemsOf(window.RecentMenu());
  QCOMPARE(items.size(), kRecentFiles);
  QCOMPARE(items.first(), QString("&1 p3.kor"));
  // A new window lists them too, and an item opens its file.
  MainWindow again;
  QCOMPARE(ItemsOf(again.RecentMenu()), items);
  // The second item, p9.kor, is used because the first one was the last file opened.
  again.RecentMenu()->actions().at(1)->trigger();
  QCOMPARE(QString::fromStdString(again.FileName()), written.at(1));
}

void MainWindowTest::droppedFileOpens() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // The drag and drop events only point to this data and do not own it, so it must live until the
  // last event is sent and is deleted by the test.
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(KOR_EXAMPLES_DIR "/flat.kor")});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  // Waits instead of checking once, so the file may be opened after the drop event has returned.
  QTRY_COMPARE(window.Document().problem().alternativeCount, 10);
  // A file of no kind the program reads is refused at the door.
  auto* other = new QMimeData;
  other->setUrls({QUrl::fromLocalFile(Path("notes.odt"))});
  QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, other, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &refused);
  QVERIFY(!refused.isAccepted());
  delete data;
  delete other;
}

void MainWindowTest::saveAsAsksForAFile() {
  MainWindow window;
  QVERIFY(window.OpenProblem(KOR_EXAMPLES_DIR "/flat.kor"));
  ScriptedFileChooser chooser;
  const QString target = Path("copy.kor");
  chooser.answers.push_back(target.toStdString());
  // Goes through the menu action instead of calling SaveAs() directly, so the link from the
  // command to its method is tested as well.
  window.Command(menu1::kSaveAs)->trigger();
  QCOMPARE(chooser.offered, std::vector<std::string>{"save " + std::string(KOR_EXAMPLES_DIR "/flat.kor")});
  QCOMPARE(Bytes(target), Bytes(KOR_EXAMPLES_DIR "/flat.kor"));
  QCOMPARE(QString::fromStdString(window.FileName()), target);
  // The example was opened with its ranking and model, so saving under a new name writes three
  // files, all named after the target.
  QCOMPARE(window.Ribbon().NoticeText(), QString("Saved copy.kor, copy.r01 and copy.f01"));
}

// The macro creates the application before the test object, so platform_ and the windows find it
// in place. The moc output is included below because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
