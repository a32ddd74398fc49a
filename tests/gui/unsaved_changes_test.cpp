// The question before unsaved work is dropped: Load, Load (*.PC), New and Exit
// each ask it once the problem has been edited, naming what is unsaved, and
// each answer does what it says: Save writes the work in place first, Discard
// drops the changes, Cancel leaves everything as it was.
#include <QUndoStack>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "files/problem_file.h"
#include "app/main_window.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "desktop/gui_platform.h"
#include "model/problem.h"
#include "support/work.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"

namespace {

const QString kExample = KOR_EXAMPLES_DIR "/flat.kor";
const QString kPcExample = KOR_EXAMPLES_DIR "/cars.pc";
const QString kQuestion = "Question: The problem of flat.kor is not saved.";
const std::string kEdited = "Old Town attic";

// The name of the first alternative as the problem file holds it now.
std::string FirstNameOnDisk(const QString& path) {
  Problem problem;
  return LoadProblem(problem, path.toStdString()) ? problem.alternatives[0].Name : std::string();
}

}  // namespace

class UnsavedChangesTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void askedBeforeTheProblemIsReplaced_data();
  void askedBeforeTheProblemIsReplaced();
  void noQuestionWithoutChanges();
};

void UnsavedChangesTest::askedBeforeTheProblemIsReplaced_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("answer");
  for (const char* command : {"Load", "LoadPC", "New", "Exit"}) {
    for (const char* answer : {"saveButton", "discardButton", "cancelButton"})
      QTest::addRow("%s, %s", command, answer) << command << answer;
  }
}

void UnsavedChangesTest::askedBeforeTheProblemIsReplaced() {
  QFETCH(QString, command);
  QFETCH(QString, answer);
  QTemporaryDir dir;
  const QString path = dir.filePath("flat.kor");
  QVERIFY(QFile::copy(kExample, path));
  MainWindow window;
  window.show();
  QVERIFY(window.OpenProblem(path.toStdString()));
  QVERIFY(window.Desk().Edits().RenameAlternative(0, QString::fromStdString(kEdited)));
  QVERIFY(window.isWindowModified());

  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  answerer.Press(kQuestion, answer);
  // Save writes the named problem in place: no file dialog, no overwrite question.
  const bool save = answer == "saveButton", goOn = answer != "cancelButton";
  if (goOn && command == "Load") chooser.answers.push_back(kExample.toStdString());
  if (goOn && command == "LoadPC") chooser.answers.push_back(kPcExample.toStdString());
  if (goOn && command == "New") answerer.Press("Question: Delete all data from memory?", "&Yes");

  bool closed = false;
  if (command == "Load") window.Load();
  if (command == "LoadPC") window.LoadPC();
  if (command == "New") window.ClearProblem();
  if (command == "Exit") closed = window.close();

  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QVERIFY(chooser.answers.empty());
  QCOMPARE(FirstNameOnDisk(path), save ? kEdited : std::string("Old Town loft"));
  if (command == "Exit") QCOMPARE(closed, goOn);
  if (!goOn) {
    // Cancel: the edited problem stays, still marked as changed.
    QCOMPARE(window.Document().problem().alternatives[0].Name, kEdited);
    QVERIFY(window.isWindowModified());
  } else if (command != "Exit") {
    QVERIFY(window.Document().problem().alternativeCount == 0 || window.Document().problem().alternatives[0].Name != kEdited);
    QVERIFY(!window.isWindowModified());
  }
}

void UnsavedChangesTest::noQuestionWithoutChanges() {
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample.toStdString()));
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  chooser.answers.push_back(std::nullopt);
  window.Load();
  // An edit undone is no change either: Exit asks nothing and closes.
  window.Desk().Edits().RenameAlternative(0, "Loft");
  window.Document().Stack().undo();
  QVERIFY(window.close());
  QVERIFY(answerer.answered.isEmpty());
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(UnsavedChangesTest)
#include "unsaved_changes_test.moc"
