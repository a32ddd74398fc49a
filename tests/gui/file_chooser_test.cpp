// The file dialogs behind the chooser: where they start, what they show, and
// what comes back when the user confirms or cancels.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "desktop/file_chooser.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"
#include "fake_platform.h"

// Covers two choosers: DialogFileChooser, which opens a real QFileDialog that a ModalAnswerer
// fills in, and ScriptedFileChooser, which takes its replies from a prepared list and records what
// it was asked. The first test follows one dialog from the given path to the returned file. The
// second follows SaveAsking through its overwrite questions and repeated dialogs. Both write
// CARS.KOR and CARS.r01 into the shared folder for each row and create nothing else, so a name
// such as new.kor stays free from row to row.
class FileChooserTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder_;

 private slots:
  void dialogStartsFromTheSpecification_data();
  void dialogStartsFromTheSpecification();
  void overwriteQuestionNamesTheFileAndNoChoosesAgain_data();
  void overwriteQuestionNamesTheFileAndNoChoosesAgain();
};

// An empty typed column cancels the dialog, and chosen is then empty too. Those rows still check
// the folder and the filter the dialog started with.
void FileChooserTest::dialogStartsFromTheSpecification_data() {
  QTest::addColumn<bool>("save");
  QTest::addColumn<QString>("spec");  // relative to the test folder; "." is the current folder
  QTest::addColumn<QString>("firstFilter");
  QTest::addColumn<QString>("typed");  // empty: cancelled
  QTest::addColumn<QString>("chosen");
  // The lower-case pattern must also accept a file in capitals, and the name comes back as typed,
  // without a second extension.
  QTest::newRow("open a problem") << false << "*.kor" << "Problems (*.kor *.KOR)" << "CARS.KOR" << "CARS.KOR";
  // Every ranking of the folder is listed, whatever its name ("?" "?" apart: no trigraph).
  QTest::newRow("open a ranking of CARS") << false << "CARS.r??" << "Rankings (*.r?" "? *.R?" "?)"
                                          << "CARS.r01" << "CARS.r01";
  // The missing extension is added: new, typed for the pattern *.kor, comes back as new.kor.
  QTest::newRow("save a problem without extension") << true << "*.kor" << "Problems (*.kor *.KOR)" << "new"
                                                    << "new.kor";
  // The proposed name's family is listed: every ranking file, CARS.r01 and CARS.r02 taken.
  QTest::newRow("save under the proposed name") << true << "CARS.r03" << "Rankings (*.r?" "? *.R?" "?)" << "" << "";
  QTest::newRow("save a final ranking") << true << "CARS.z01" << "Final rankings (*.z?" "? *.Z?" "?)" << "" << "";
  QTest::newRow("save a problem under its name") << true << "CARS.kor" << "Problems (*.kor *.KOR)" << "" << "";
  // The file exists, yet Save must return it without a question. Asking is the job of SaveAsking,
  // tested below; a message box popping up here would not be part of the prepared answers.
  QTest::newRow("save over an existing file asks nothing") << true << "*.kor" << "Problems (*.kor *.KOR)"
                                                           << "CARS.KOR" << "CARS.KOR";
}

void FileChooserTest::dialogStartsFromTheSpecification() {
  QFETCH(bool, save);
  QFETCH(QString, spec);
  QFETCH(QString, firstFilter);
  QFETCH(QString, typed);
  QFETCH(QString, chosen);
  const QDir dir(folder_.path());
  // Opening accepts only files that exist, so the names typed in the open rows must be on disk
  // first.
  std::ofstream(dir.filePath("CARS.KOR").toStdString()) << "x";
  std::ofstream(dir.filePath("CARS.r01").toStdString()) << "x";

  // Filled in by the answering step, since the dialog can be looked at only while the chooser is
  // still waiting for it.
  QString startedIn, filter;
  ModalAnswerer answerer;
  // Registered before the chooser is called, because Open and Save return only after the dialog
  // has closed.
  answerer.OnWidget("QFileDialog", [&](QWidget* w) {
    auto* dialog = static_cast<QFileDialog*>(w);
    startedIn = dialog->directory().absolutePath();
    // Gives an empty string if there are no filters, so the comparison fails in the ordinary way
    // and nothing is read past the end.
    filter = dialog->nameFilters().value(0);
    if (typed.isEmpty()) {
      dialog->reject();
    } else {
      // Typed into the name field, as a user does.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      name->setText(typed);
      // QFileDialog makes accept protected. Called through the base class, where it is public, the
      // virtual call still reaches the file dialog's own version.
      static_cast<QDialog*>(dialog)->accept();  // the file dialog checks the typed name here
    }
  });
  DialogFileChooser chooser;
  const std::string path = dir.filePath(spec).toStdString();
  const auto result = save ? chooser.Save(nullptr, path) : chooser.Open(nullptr, path);

  // Nothing may be left pending, which shows that the file dialog really appeared and was
  // answered.
  QVERIFY(answerer.Pending().isEmpty());
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(startedIn, dir.absolutePath());
  QCOMPARE(filter, firstFilter);
  if (chosen.isEmpty()) {
    QVERIFY(!result);
  } else {
    QVERIFY(result);
    QCOMPARE(QString::fromStdString(*result), dir.absoluteFilePath(chosen));
  }
}

// The answers belong to those chosen files that already exist, in the same order; a new file uses
// up none. In the fourth row CARS.KOR gets No and CARS.r01 gets Yes, so there are two questions
// and two dialogs.
void FileChooserTest::overwriteQuestionNamesTheFileAndNoChoosesAgain_data() {
  QTest::addColumn<QStringList>("chosen");   // the files the dialogs hand in, in order ("" cancels)
  QTest::addColumn<QStringList>("answers");  // the buttons pressed on the questions, in order
  QTest::addColumn<QString>("saved");        // "" when nothing is to be written
  QTest::addColumn<int>("dialogs");
  QTest::newRow("a new file asks nothing") << QStringList{"new.kor"} << QStringList{} << "new.kor" << 1;
  QTest::newRow("an existing file, Yes") << QStringList{"CARS.KOR"} << QStringList{"yesButton"} << "CARS.KOR" << 1;
  QTest::newRow("No goes back to the dialog") << QStringList{"CARS.KOR", "new.kor"} << QStringList{"noButton"}
                                              << "new.kor" << 2;
  QTest::newRow("No, then Yes on another existing file")
      << QStringList{"CARS.KOR", "CARS.r01"} << QStringList{"noButton", "yesButton"} << "CARS.r01" << 2;
  QTest::newRow("No, then cancelled") << QStringList{"CARS.KOR", ""} << QStringList{"noButton"} << "" << 2;
}

void FileChooserTest::overwriteQuestionNamesTheFileAndNoChoosesAgain() {
  QFETCH(QStringList, chosen);
  QFETCH(QStringList, answers);
  QFETCH(QString, saved);
  QFETCH(int, dialogs);
  const QDir dir(folder_.path());
  std::ofstream(dir.filePath("CARS.KOR").toStdString()) << "x";
  std::ofstream(dir.filePath("CARS.r01").toStdString()) << "x";
  ScriptedFileChooser chooser;
  // Collects the chosen files found on disk, from which the expected questions are built below. It
  // is filled before SaveAsking runs.
  QStringList existing;
  for (const QString& name : chosen) {
    // An empty optional is how the scripted chooser reports a cancelled dialog.
    chooser.answers.push_back(name.isEmpty() ? std::nullopt : std::optional(dir.filePath(name).toStdString()));
    if (!name.isEmpty() && QFileInfo::exists(dir.filePath(name))) existing << name;
  }
  FakePlatform platform;
  std::vector<std::string> questions;
  for (int i = 0; i < answers.size(); ++i) {
    // The platform's answer is a number: 1 for Yes and 0 for No.
    platform.answers.push_back(answers[i] == "yesButton" ? 1 : 0);
    questions.push_back(existing.value(i).toStdString() + " already exists. Overwrite it?");
  }

  const std::string spec = dir.filePath("*.kor").toStdString();
  const auto result = chooser.SaveAsking(nullptr, spec);

  // Compares the texts, their number and their order, so an extra question for a new file would
  // fail here too.
  QCOMPARE(platform.Texts(), questions);
  // The chooser notes each dialog it is asked for, so this counts how often the user had to
  // choose.
  QCOMPARE(static_cast<int>(chooser.offered.size()), dialogs);
  QCOMPARE(chooser.offered.front(), "save " + spec);
  // The dialog shown again proposes the file the user refused to replace.
  if (dialogs > 1) QCOMPARE(chooser.offered[1], "save " + dir.filePath(chosen.front()).toStdString());
  // A cancelled save and an empty saved column both turn into an empty string, so one comparison
  // serves all rows.
  QCOMPARE(result ? QString::fromStdString(*result) : QString(), saved.isEmpty() ? QString() : dir.filePath(saved));
}

QTEST_MAIN(FileChooserTest)
#include "file_chooser_test.moc"
