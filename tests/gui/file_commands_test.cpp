// The ranking and function file commands of the main window: the names they
// offer, the question before overwriting, and the message of every outcome.
#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "desktop/gui_platform.h"
#include "files/function_file.h"
#include "files/ranking_file.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/notices.h"
#include "support/scripted_file_chooser.h"

namespace {

// The macro is a string literal, so the compiler joins it to the file name. Open copies this file,
// and the tests work on the copy.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";

// Neighbouring entries get different class flags, which puts each alternative in a class of its
// own: {2, 6, 0} gets the flags 0, 1, 0. A failed QVERIFY here leaves this helper only, and the
// calling test runs on.
void SetRanking(Problem& problem, std::initializer_list<int> alternatives) {
  QVERIFY(problem.ranking.Allocate(static_cast<int>(alternatives.size())));
  int k = 0;
  for (int a : alternatives) {
    problem.ranking.alternativeIndex[k] = a;
    problem.ranking.classFlag[k] = k % 2;
    ++k;
  }
}

// The stream is a temporary, destroyed at the end of the statement, so the text is on disk before
// the next line runs. An existing file is replaced, not appended to.
void Write(const std::string& path, const char* text) { std::ofstream(path, std::ios::binary) << text; }

// The button that acknowledges a message, or the answer to a question.
QString ButtonFor(const QString& message, const QString& answer) {
  // Messages carry their kind as a prefix. Only those starting with "Question" take the answer of
  // the row, so a row without a question can leave its answer empty.
  return message.startsWith("Question") ? answer : QString("okButton");
}

}  // namespace

// Every test calls Open before it uses a path, since Beside and InFolder both derive theirs from
// problemPath_. The choosers and answerers are filled before a command runs, because the command
// asks them while it is still running.
class FileCommandsTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  // One folder serves the whole run and is removed with the test object, so tests and rows are
  // kept apart by subfolders inside it.
  QTemporaryDir folder_;
  // Set by Open and replaced at each call.
  std::string problemPath_;

  // A window holding the example problem under the name CARS.KOR in a folder of
  // its own, one for each test and row.
  void Open(MainWindow& window, const char* folder) {
    // The folder is built from the test function and the given name, for example
    // saveRankingOffersTheNextFreeName/two. Sharing one folder would let the CARS.r01 written by
    // one row change the name offered, or the content found, in the next.
    const std::string dir =
        folder_.filePath(QString::fromLatin1(QTest::currentTestFunction()) + "/" + QString::fromLatin1(folder)).toStdString();
    std::filesystem::create_directories(dir);
    problemPath_ = dir + "/CARS.KOR";
    // Without overwrite_existing, copy_file throws when the target is already there.
    std::filesystem::copy_file(kExample, problemPath_, std::filesystem::copy_options::overwrite_existing);
    QVERIFY(window.OpenProblem(problemPath_));
  }
  // Only joins the path. The file need not exist, and the name may contain a folder, as
  // "missing/CARS.r01" does.
  std::string Beside(const char* name) const {
    return std::filesystem::path(problemPath_).parent_path().string() + "/" + name;
  }
  // The messages of a row with <dir> for the folder of the problem: a message names a file by its whole path.
  QStringList InFolder(QStringList messages) const {
    // The list is taken by value and changed in place, so the caller has to assign the result. It
    // needs problemPath_, hence the calls after Open.
    return messages.replaceInStrings("<dir>", QString::fromStdString(std::filesystem::path(problemPath_).parent_path().string()));
  }

 private slots:
  // Qt Test runs a slot ending in _data first and then its partner once for each row, matching the
  // two by name.
  void saveRankingOffersTheNextFreeName_data();
  void saveRankingOffersTheNextFreeName();
  void saveRankingReportsEveryOutcome_data();
  void saveRankingReportsEveryOutcome();
  void loadRankingReportsEveryOutcome_data();
  void loadRankingReportsEveryOutcome();
  void loadFunctionReportsEveryOutcome_data();
  void loadFunctionReportsEveryOutcome();
  void rankingAndFunctionLoadsNeedAProblemFile();
};

void FileCommandsTest::saveRankingOffersTheNextFreeName_data() {
  QTest::addColumn<int>("present");  // .r01 ... .r<present> exist
  QTest::addColumn<QString>("offered");
  QTest::newRow("none") << 0 << "CARS.r01";
  QTest::newRow("two") << 2 << "CARS.r03";
  // With every number up to 99 taken there is no free name, and the last one is offered although
  // it exists.
  QTest::newRow("all") << 99 << "CARS.r99";
}

void FileCommandsTest::saveRankingOffersTheNextFreeName() {
  QFETCH(int, present);
  QFETCH(QString, offered);
  MainWindow window;
  Open(window, QTest::currentDataTag());
  // Two digits are padded with a zero, so n = 2 makes CARS.r02. Only the presence of these files
  // counts, not their content.
  for (int n = 1; n <= present; ++n) Write(Beside(qPrintable(QString::asprintf("CARS.r%02d", n))), "x");
  ScriptedFileChooser chooser;
  // An empty optional stands for a cancelled chooser. The name offered is recorded all the same,
  // which is what this test compares.
  chooser.answers.push_back(std::nullopt);
  window.SaveR();
  QCOMPARE(chooser.offered, std::vector<std::string>{"save " + Beside(qPrintable(offered))});
}

void FileCommandsTest::saveRankingReportsEveryOutcome_data() {
  QTest::addColumn<int>("ranked");
  QTest::addColumn<QString>("target");  // "new", "existing", "unwritable", "cancel"
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("written");
  const QString ask = "Question: CARS.r01 already exists. Overwrite it?";
  const QString saved = "Information: User ranking saved";
  QTest::newRow("saved") << 3 << "new" << "" << QStringList{saved} << true;
  QTest::newRow("over an existing file, Yes") << 3 << "existing" << "yesButton" << QStringList{ask, saved} << true;
  QTest::newRow("over an existing file, No") << 3 << "existing" << "noButton" << QStringList{ask} << false;
  // A single ranked alternative gives nothing to compare, and it is reported as no ranking at all.
  QTest::newRow("too few ranked") << 1 << "new" << "" << QStringList{"Error: No ranking"} << false;
  // The folder "missing" is never created, so opening the file fails and the system's reason ends
  // the message.
  QTest::newRow("folder missing") << 3 << "unwritable" << ""
                                  << QStringList{"Error: Error opening file\n<dir>/missing/CARS.r01\nNo such file or directory"}
                                  << false;
  QTest::newRow("cancelled") << 3 << "cancel" << "" << QStringList{} << false;
}

void FileCommandsTest::saveRankingReportsEveryOutcome() {
  QFETCH(int, ranked);
  QFETCH(QString, target);
  QFETCH(QString, answer);
  QFETCH(QStringList, messages);
  QFETCH(bool, written);
  MainWindow window;
  Open(window, QTest::currentDataTag());
  messages = InFolder(messages);
  if (ranked == 3) SetRanking(window.Document().problem(), {2, 6, 0});
  if (ranked == 1) SetRanking(window.Document().problem(), {2});
  // The cancel row also gets the CARS.r01 path, which lets the check below show that nothing was
  // written there.
  const std::string path = target == "unwritable" ? Beside("missing/CARS.r01") : Beside("CARS.r01");
  if (target == "existing") Write(path, "old");
  ScriptedFileChooser chooser;
  chooser.answers.push_back(target == "cancel" ? std::nullopt : std::optional<std::string>(path));
  ModalAnswerer answerer;
  // The answers are queued before SaveR, which does not return until its dialogs are closed.
  for (const QString& message : DialogsOf(messages)) answerer.Press(message, ButtonFor(message, answer));
  window.SaveR();
  // The expected messages are split in two: those that need an answer are compared here, the one
  // shown in the ribbon on the next line.
  QCOMPARE(answerer.answered, DialogsOf(messages));
  QCOMPARE(window.Ribbon().NoticeText(), NoticeOf(messages));
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that could
  // not be opened gives an empty string, in which the tag is not found, so written must be false.
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A ranking file starts with its tag, a length byte before the text.
  QCOMPARE(content.find(kRankingTag) == 1, written);
  if (target == "existing" && !written) QCOMPARE(content, std::string("old"));
}

void FileCommandsTest::loadRankingReportsEveryOutcome_data() {
  QTest::addColumn<QString>("file");  // "saved", "renamed alternative", "garbage", "missing", "cancel"
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<int>("rankedAfter");
  QTest::addColumn<int>("funcOKAfter");
  // A successful load replaces the two entries by the three of the file and withdraws the accepted
  // model. In the other rows both stay as they were, 2 and 1.
  QTest::newRow("loaded") << "saved" << QStringList{"Information: Ranking loaded"} << 3 << 0;
  QTest::newRow("different alternatives")
      << "renamed alternative"
      << QStringList{"Error: Different alternatives!\n<dir>/CARS.r01\nno alternative of the problem is named \"Garden flat\""} << 2
      << 1;
  QTest::newRow("bad format") << "garbage" << QStringList{"Error: Bad file format\n<dir>/CARS.r01\nnot a ranking file"} << 2 << 1;
  QTest::newRow("cannot open") << "missing"
                               << QStringList{"Error: Unable to open a file\n<dir>/CARS.r07: No such file or directory"} << 2 << 1;
  QTest::newRow("cancelled") << "cancel" << QStringList{} << 2 << 1;
}

void FileCommandsTest::loadRankingReportsEveryOutcome() {
  QFETCH(QString, file);
  QFETCH(QStringList, messages);
  QFETCH(int, rankedAfter);
  QFETCH(int, funcOKAfter);
  MainWindow window;
  Open(window, QTest::currentDataTag());
  messages = InFolder(messages);
  const std::string path = Beside("CARS.r01");
  SetRanking(window.Document().problem(), {2, 6, 0});
  // The three entries are saved first and replaced by two afterwards, so the entry count tells
  // whether the file was taken over.
  QVERIFY(SaveRankingFile(window.Document().problem(), path));
  // The text begins at offset 0, where a real ranking file has its length byte.
  if (file == "garbage") Write(path, "KORranking and then nonsense");
  // Renaming after the save leaves the old name in the file. Alternative 6 still exists, so the
  // refusal shows that the file is matched by name and not by index.
  if (file == "renamed alternative") window.Document().problem().alternatives[6].SetName("Somewhere else");
  // The problem now holds another ranking and a valid model.
  SetRanking(window.Document().problem(), {1, 3});
  window.Document().problem().modelAccepted = 1;
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());

  ScriptedFileChooser chooser;
  if (file == "cancel") {
    chooser.answers.push_back(std::nullopt);
  } else {
    chooser.answers.push_back(file == "missing" ? Beside("CARS.r07") : path);
  }
  ModalAnswerer answerer;
  for (const QString& message : DialogsOf(messages)) answerer.Press(message, "okButton");
  window.LoadR();
  // The pattern is offered in every row, the cancelled and failing ones included.
  QCOMPARE(chooser.offered, std::vector<std::string>{"open " + Beside("CARS.r??")});
  QCOMPARE(answerer.answered, DialogsOf(messages));
  QCOMPARE(window.Ribbon().NoticeText(), NoticeOf(messages));
  QCOMPARE(window.Document().problem().ranking.entryCount, rankedAfter);
  QCOMPARE(window.Document().problem().modelAccepted, funcOKAfter);
  // The final ranking needs an accepted model, while Solve on the next line stays enabled because
  // every row ends with at least two ranked alternatives.
  QCOMPARE(window.ItemEnabled(menu1::kFinalRanking), funcOKAfter == 1);
  QVERIFY(window.ItemEnabled(menu1::kSolve));
}

void FileCommandsTest::loadFunctionReportsEveryOutcome_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("modelValid");
  QTest::newRow("loaded") << "saved" << QStringList{"Information: Function and user's ranking loaded."} << true;
  QTest::newRow("different criteria")
      << "renamed criterion"
      << QStringList{"Error: Different criteria!\n<dir>/CARS.f01\nno criterion of the problem is named \"Floor area\""} << false;
  // A function file also carries the ranking, so an unknown alternative refuses it just as an
  // unknown criterion does.
  QTest::newRow("bad alternative")
      << "renamed alternative"
      << QStringList{"Error: Bad alternative used in ranking\n<dir>/CARS.f01\nno alternative of the problem is named \"Garden flat\""}
      << false;
  QTest::newRow("bad format") << "garbage" << QStringList{"Error: Bad file format\n<dir>/CARS.f01\nnot a function file"} << false;
  QTest::newRow("cannot open") << "missing"
                               << QStringList{"Error: Unable to open a file\n<dir>/CARS.f09: No such file or directory"} << false;
  QTest::newRow("cancelled") << "cancel" << QStringList{} << false;
}

void FileCommandsTest::loadFunctionReportsEveryOutcome() {
  QFETCH(QString, file);
  QFETCH(QStringList, messages);
  QFETCH(bool, modelValid);
  MainWindow window;
  Open(window, QTest::currentDataTag());
  messages = InFolder(messages);
  const std::string path = Beside("CARS.f01");
  SetRanking(window.Document().problem(), {2, 6, 0});
  window.Document().problem().PlaceAllBreakpoints();
  QVERIFY(SaveFunctionFile(window.Document().problem(), path));
  if (file == "garbage") Write(path, "KORfunction");
  if (file == "renamed criterion") window.Document().problem().criteria[1].Define("Balcony");
  if (file == "renamed alternative") window.Document().problem().alternatives[6].SetName("Somewhere else");
  // The ranking is dropped after the save, so the three entries expected at the end can only come
  // from the file.
  window.Document().problem().ranking.Destroy();
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());

  ScriptedFileChooser chooser;
  if (file == "cancel") {
    chooser.answers.push_back(std::nullopt);
  } else {
    chooser.answers.push_back(file == "missing" ? Beside("CARS.f09") : path);
  }
  ModalAnswerer answerer;
  for (const QString& message : DialogsOf(messages)) answerer.Press(message, "okButton");
  window.LoadF();
  QCOMPARE(chooser.offered, std::vector<std::string>{"open " + Beside("CARS.f??")});
  QCOMPARE(answerer.answered, DialogsOf(messages));
  QCOMPARE(window.Ribbon().NoticeText(), NoticeOf(messages));
  // A refused or cancelled load must leave no accepted model behind, and both commands that depend
  // on one stay disabled.
  QCOMPARE(window.Document().problem().modelAccepted, modelValid ? 1 : 0);
  QCOMPARE(window.ItemEnabled(menu1::kFunction), modelValid);
  QCOMPARE(window.ItemEnabled(menu1::kFinalRanking), modelValid);
  if (modelValid) {
    // The status was DefaultThreshold before the load, so Loaded proves that the command changed
    // it.
    QCOMPARE(window.Document().Status(), ModelStatus::Loaded);
    QCOMPARE(window.Document().problem().ranking.entryCount, 3);
    QCOMPARE(window.Document().problem().criteriaInUse, 6);
  }
}

void FileCommandsTest::rankingAndFunctionLoadsNeedAProblemFile() {
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  MainWindow window;
  // Without a problem file both commands return before they reach the chooser, and without a
  // message.
  window.LoadR();
  window.LoadF();
  QVERIFY(chooser.offered.empty());
  QVERIFY(answerer.answered.isEmpty());
  // After New the problem has no file any more.
  Open(window, "after new");
  // The button is named by its label here, not by its object name. The test expects the file name
  // to be gone even when the question is answered with No.
  answerer.Press("Question: Delete all data from memory?", "&No");
  window.ClearProblem();
  window.LoadR();
  window.LoadF();
  // The chooser keeps its offers from the start of the test, so this covers all four loads.
  QVERIFY(chooser.offered.empty());
}

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
