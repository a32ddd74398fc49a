// The work as one piece: a ranking defined, solved, accepted and saved comes
// back when the problem is opened again; Save writes a named problem in place;
// closing asks once, naming what is unsaved; accepting a model is a step that
// Undo takes back; leaving the ranking editor without confirming leaves no
// step; the focus comes back to the main window after the editor's question.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <vector>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "app/ribbon.h"
#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "desktop/gui_platform.h"
#include "dialog_probes.h"
#include "files/xmcda_file.h"
#include "model/problem.h"
#include "ranking/ranking_editor.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"
#include "support/work.h"

namespace {

// The reference alternatives a user ranks first in the flat example, best first.
const QStringList kReference = {"Park view flat", "Garden flat", "Old Town loft", "Campus room"};

// The ranking by names and class flags, as a ranking file keeps it.
QStringList RankingOf(const Problem& problem) {
  QStringList entries;
  const ReferenceRanking& ranking = problem.ranking;
  for (int k = 0; k < ranking.entryCount; ++k)
    entries << QString::fromStdString(problem.alternatives[size_t(ranking.alternativeIndex[k])].Name) + "/" +
                   QString::number(ranking.classFlag[k]);
  return entries;
}

// The functions of the criteria in use, by name, bit for bit.
std::vector<std::pair<std::string, std::vector<float>>> FunctionsOf(const Problem& problem) {
  std::vector<std::pair<std::string, std::vector<float>>> functions;
  for (int j = 0; j < problem.criteriaInUse; ++j) {
    const Criterion& c = problem.criteria[size_t(j)];
    functions.emplace_back(c.CritName, std::vector<float>(c.utilities.Row, c.utilities.Row + c.utilities.VarNumber));
  }
  return functions;
}

// Steps that move the reference alternatives into the ranking and confirm.
void DefineInTheEditor(ModalAnswerer& answerer, QMessageBox::StandardButton confirm) {
  OnDialog<RankingEditor>(answerer, "the ranking editor", [](RankingEditor& editor) {
    auto* unranked = editor.findChild<QListWidget*>("unrankedList");
    for (const QString& name : kReference) {
      unranked->setCurrentItem(unranked->findItems(name, Qt::MatchExactly).value(0));
      editor.findChild<QPushButton*>("insertButton")->click();
    }
    editor.findChild<QPushButton*>("okButton")->click();
  });
  OnDialog<QMessageBox>(answerer, "Update ranking?", [confirm](QMessageBox& box) { box.button(confirm)->click(); });
}

// Steps that solve with the options as they stand and press Accept model.
void SolveAndAccept(ModalAnswerer& answerer) {
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "solveButton"); })
      .When(
          "the result",
          [](QWidget* w) {
            auto* accept = w->objectName() == "D_SOLVEBAR" ? w->findChild<QPushButton*>("acceptButton") : nullptr;
            return accept && accept->isVisible();
          },
          [](QWidget* bar) { PressButton(bar, "acceptButton"); });
}

// The window on screen and active, so that its keys reach their commands.
bool ShowActive(MainWindow& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// Whether a window manager runs: it puts a frame around the windows it manages.
bool WindowManagerRuns() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  QWidget probe;
  probe.resize(200, 100);
  probe.show();
  if (!QTest::qWaitForWindowExposed(&probe)) return false;
  QTest::qWait(300);
  return probe.frameGeometry() != probe.geometry();
}

}  // namespace

class DocumentWorkTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;
  QTemporaryDir state_;

 private slots:
  void initTestCase() {
    // The tests' own settings, and recovery copies in a scratch folder.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
  }
  void aSavedWorkComesBackWhole();
  void saveWritesANamedWorkInPlace_data();
  void saveWritesANamedWorkInPlace();
  void anImportSavesAsAProblemFile_data();
  void anImportSavesAsAProblemFile();
  void closingAsksOnceNamingWhatIsUnsaved_data();
  void closingAsksOnceNamingWhatIsUnsaved();
  void undoAfterAcceptBringsThePreviousModelBack();
  void leavingTheRankingEditorUnconfirmedLeavesNoStep_data();
  void leavingTheRankingEditorUnconfirmedLeavesNoStep();
  void theEditorOpensWithoutTheAlternativesOutOfUse();
  void aLargeSolveEndsInTheDialogWithAcceptModel();
  void focusReturnsToTheMainWindowAfterTheEditorsQuestion();
};

// The walk of a new user: define a ranking, solve, Accept model, Ctrl+S, quit,
// open the problem again.
void DocumentWorkTest::aSavedWorkComesBackWhole() {
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor");
  QStringList ranking;
  std::vector<std::pair<std::string, std::vector<float>>> functions;
  {
    MainWindow window;
    QVERIFY(window.OpenProblem(path));
    QVERIFY(ShowActive(window));
    ScriptedFileChooser chooser;
    ModalAnswerer answerer;
    DefineInTheEditor(answerer, QMessageBox::Yes);
    QTest::keyClick(&window, Qt::Key_F5);
    // The focus is back on the main window: its keys work at once.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SolveAndAccept(answerer);
    QTest::keyClick(&window, Qt::Key_F9);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
    QCOMPARE(window.Document().problem().modelAccepted, 1);
    QVERIFY(window.isWindowModified());
    ranking = RankingOf(window.Document().problem());
    functions = FunctionsOf(window.Document().problem());
    QCOMPARE(ranking.size(), kReference.size());

    QTest::keySequence(&window, QKeySequence::Save);
    // A named problem saves at once: no file dialog, no question.
    QVERIFY(chooser.offered.empty());
    QVERIFY(answerer.answered.size() == 5);
    QCOMPARE(window.Ribbon().NoticeText(), QString("Saved flat.kor, flat.r01 and flat.f01"));
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.close());
    QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  }
  MainWindow again;
  QVERIFY(again.OpenProblem(path));
  const Problem& back = again.Document().problem();
  QCOMPARE(RankingOf(back), ranking);
  QCOMPARE(back.modelAccepted, 1);
  QVERIFY(FunctionsOf(back) == functions);
  QVERIFY(!again.isWindowModified());
  QCOMPARE(QFileInfo(QString::fromStdString(again.Document().RankingFile())).fileName(), QString("flat.r01"));
  QCOMPARE(QFileInfo(QString::fromStdString(again.Document().ModelFile())).fileName(), QString("flat.f01"));
}

// Save writes a named work into its own files at once: a problem file with its
// ranking and model beside it, under the names they came from; an XMCDA file
// whole, problem, ranking and model in one.
void DocumentWorkTest::saveWritesANamedWorkInPlace_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("notice");
  QTest::newRow("problem file") << "flat.kor" << "Saved flat.kor, flat.r01 and flat.f01";
  QTest::newRow("XMCDA file") << "flat.xml" << "Saved flat.xml";
}

void DocumentWorkTest::saveWritesANamedWorkInPlace() {
  QFETCH(QString, file);
  QFETCH(QString, notice);
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), qPrintable(file), {"flat.r01", "flat.f01"});
  MainWindow window;
  QVERIFY(window.OpenProblem(path));
  QCOMPARE(window.Document().problem().ranking.entryCount, 5);
  QCOMPARE(window.Document().problem().modelAccepted, 1);
  // An edit of a name keeps the model; the ranking loses one entry.
  ProblemDocument& work = window.Document();
  QVERIFY(window.Desk().Edits().RenameAlternative(0, "Old Town attic"));
  work.Record("Shorter ranking", [&work] { work.problem().ranking.entryCount = 4; });
  QVERIFY(ShowActive(window));
  ScriptedFileChooser chooser;
  ModalAnswerer answerer;
  QTest::keySequence(&window, QKeySequence::Save);
  QVERIFY(chooser.offered.empty());
  QVERIFY2(answerer.answered.isEmpty(), qPrintable(answerer.answered.join("; ")));
  QCOMPARE(window.Ribbon().NoticeText(), notice);
  QVERIFY(!window.isWindowModified());
  // What the files hold now, read by another window.
  MainWindow reader;
  QVERIFY(reader.OpenProblem(path));
  const Problem& back = reader.Document().problem();
  QCOMPARE(back.alternatives[0].Name, std::string("Old Town attic"));
  QCOMPARE(RankingOf(back), RankingOf(work.problem()));
  QCOMPARE(back.modelAccepted, 1);
  QVERIFY(FunctionsOf(back) == FunctionsOf(work.problem()));
}

// A problem imported from a file KOR+ does not save back (PC, CSV, a folder of
// XMCDA files) is saved as a problem file: Save asks where, proposing one.
void DocumentWorkTest::anImportSavesAsAProblemFile_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("proposed");
  QTest::newRow("PC problem") << "cars.pc" << "cars.kor";
  QTest::newRow("CSV table") << "flat.csv" << "flat.kor";
  QTest::newRow("a folder of XMCDA files") << "xmcda-run/in" << "xmcda-run/in.kor";
}

void DocumentWorkTest::anImportSavesAsAProblemFile() {
  QFETCH(QString, file);
  QFETCH(QString, proposed);
  MainWindow window;
  QVERIFY(window.OpenAnyFile(KOR_EXAMPLES_DIR "/" + file.toStdString()));
  QVERIFY(!window.Document().SavesInPlace());
  ScriptedFileChooser chooser;
  chooser.answers.push_back(std::nullopt);
  QVERIFY(!window.SaveProblem());
  QCOMPARE(chooser.offered, std::vector<std::string>{"save " KOR_EXAMPLES_DIR "/" + proposed.toStdString()});
}

void DocumentWorkTest::closingAsksOnceNamingWhatIsUnsaved_data() {
  QTest::addColumn<bool>("editValue");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  const QString ranking = "Question: The ranking of flat.kor is not saved.";
  QTest::newRow("a ranking, Cancel keeps the window") << false << ranking << "cancelButton" << false << false;
  QTest::newRow("a ranking, Save writes it and closes") << false << ranking << "saveButton" << true << true;
  QTest::newRow("a value and a ranking, Discard closes")
      << true << "Question: The problem and the ranking of flat.kor are not saved." << "discardButton" << true << false;
}

void DocumentWorkTest::closingAsksOnceNamingWhatIsUnsaved() {
  QFETCH(bool, editValue);
  QFETCH(QString, question);
  QFETCH(QString, answer);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  QTemporaryDir folder;
  const std::string path = CopyOfExample(folder.path(), "flat.kor");
  MainWindow window;
  QVERIFY(window.OpenProblem(path));
  QVERIFY(ShowActive(window));
  if (editValue) QVERIFY(window.Desk().Edits().SetValue(0, 0, "1200"));
  RankAsStep(window.Document(), {1, 2, 3}, {0, 1, 0});
  ModalAnswerer answerer;
  answerer.Press(question, answer);
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Q));
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(answerer.answered.size(), 1);
  QCOMPARE(!window.isVisible(), closed);
  QCOMPARE(window.isWindowModified(), !saved);
  QCOMPARE(QFileInfo::exists(folder.filePath("flat.r01")), saved);
}

// Accepting a model is a step: Undo brings back the model it replaced, with
// how that one came about, and Redo the accepted one.
void DocumentWorkTest::undoAfterAcceptBringsThePreviousModelBack() {
  QTemporaryDir folder;
  MainWindow window;
  QVERIFY(window.OpenProblem(CopyOfExample(folder.path(), "flat.kor", {"flat.r01", "flat.f01"})));
  ProblemDocument& work = window.Document();
  QCOMPARE(work.Status(), ModelStatus::Loaded);
  const auto loaded = FunctionsOf(work.problem());
  const QStringList loadedRanking = RankingOf(work.problem());
  QVERIFY(ShowActive(window));
  ModalAnswerer answerer;
  SolveAndAccept(answerer);
  QTest::keyClick(&window, Qt::Key_F9);
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QCOMPARE(work.Status(), ModelStatus::DefaultThreshold);
  const auto accepted = FunctionsOf(work.problem());
  QVERIFY(accepted != loaded);
  QVERIFY(window.isWindowModified());
  QCOMPARE(work.Stack().undoText(), QString("Accept model"));

  QTest::keySequence(&window, QKeySequence::Undo);
  QVERIFY(FunctionsOf(work.problem()) == loaded);
  QCOMPARE(work.Status(), ModelStatus::Loaded);
  QCOMPARE(RankingOf(work.problem()), loadedRanking);
  QVERIFY(!window.isWindowModified());
  QVERIFY(window.ItemEnabled(menu1::kFinalRanking));
  work.Stack().redo();
  QVERIFY(FunctionsOf(work.problem()) == accepted);
  QCOMPARE(work.Status(), ModelStatus::DefaultThreshold);
}

// Escape, Cancel and No in the ranking editor change nothing: no step to
// undo, no unsaved mark.
void DocumentWorkTest::leavingTheRankingEditorUnconfirmedLeavesNoStep_data() {
  QTest::addColumn<bool>("edit");
  QTest::addColumn<QString>("leave");  // Escape, cancelButton, or okButton answered No
  QTest::newRow("Escape without changes") << false << "Escape";
  QTest::newRow("Escape with changes, No") << true << "Escape";
  QTest::newRow("Cancel with changes") << true << "cancelButton";
  QTest::newRow("OK with changes, No") << true << "okButton";
}

void DocumentWorkTest::leavingTheRankingEditorUnconfirmedLeavesNoStep() {
  QFETCH(bool, edit);
  QFETCH(QString, leave);
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  QVERIFY(ShowActive(window));
  ModalAnswerer answerer;
  OnDialog<RankingEditor>(answerer, "the ranking editor", [edit, leave](RankingEditor& editor) {
    if (edit) editor.findChild<QPushButton*>("insertButton")->click();
    if (leave == "Escape")
      QTest::keyClick(&editor, Qt::Key_Escape);
    else
      editor.findChild<QPushButton*>(leave)->click();
  });
  if (edit && leave != "cancelButton")
    OnDialog<QMessageBox>(answerer, "Update ranking?", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  QTest::keyClick(&window, Qt::Key_F5);
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(window.Document().Stack().count(), 0);
  QVERIFY(!window.isWindowModified());
  QCOMPARE(window.Document().problem().ranking.entryCount, 0);
}

// The editor works on the alternatives in use: ranked ones out of use leave
// its copy of the ranking, and the user is told; the work itself is not touched
// until a ranking is confirmed.
void DocumentWorkTest::theEditorOpensWithoutTheAlternativesOutOfUse() {
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  ProblemDocument& work = window.Document();
  // Rents above 1000 are out of use: Old Town loft (1150) among them.
  QVERIFY(work.Record("Use range", [&work] { work.problem().criteria[0].SetMaxInUse(1000.0f); }));
  RankAsStep(work, {0, 1, 2}, {0, 1, 0});
  const int steps = work.Stack().count();
  QVERIFY(ShowActive(window));
  int ranked = -1;
  ModalAnswerer answerer;
  answerer.Press("Information: I must delete (1) not used alternatives in ranking.", "OK");
  OnDialog<RankingEditor>(answerer, "the ranking editor", [&ranked](RankingEditor& editor) {
    ranked = editor.findChild<QListWidget*>("rankingList")->count();
    QTest::keyClick(&editor, Qt::Key_Escape);
  });
  QTest::keyClick(&window, Qt::Key_F5);
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ") + " / " + answerer.unexpected.join("; ")));
  QCOMPARE(ranked, 2);
  QCOMPARE(work.problem().ranking.entryCount, 3);
  QCOMPARE(work.Stack().count(), steps);
}

// A solve of thousands of alternatives whose model does not fit the ranking
// exactly asks no question of its own: it ends in the dialog, with Accept model.
void DocumentWorkTest::aLargeSolveEndsInTheDialogWithAcceptModel() {
  MainWindow window;
  ProblemDocument& work = window.Document();
  Problem& problem = work.problem();
  for (const char* name : {"Price", "Space", "Light"}) QVERIFY(problem.AppendCriterion(name));
  problem.criteria[0].CrKind = 0;
  constexpr int kAlternatives = 4000;
  for (int i = 0; i < kAlternatives; ++i) {
    QVERIFY(problem.AppendAlternative("Flat " + std::to_string(i + 1)));
    // Spread over the scales without ties; the first twenty each better than the next on every criterion.
    const float x = static_cast<float>(std::fmod(i * 0.618034, 1.0));
    const float y = static_cast<float>(std::fmod(i * 0.414214, 1.0));
    problem.alternatives[size_t(i)][0] = i < 20 ? 100.0f + i : 200.0f + 100.0f * x;
    problem.alternatives[size_t(i)][1] = i < 20 ? 300.0f - i : 100.0f + 100.0f * y;
    problem.alternatives[size_t(i)][2] = i < 20 ? 30.0f - i : 10.0f * x * y;
  }
  // The first twenty in order, but for the first pair the wrong way round: no
  // additive model ranks a dominated flat first, so the fit falls short of 1.
  QVERIFY(problem.ranking.Allocate(20));
  for (int k = 0; k < 20; ++k) {
    problem.ranking.alternativeIndex[k] = k;
    problem.ranking.classFlag[k] = k % 2;
  }
  std::swap(problem.ranking.alternativeIndex[0], problem.ranking.alternativeIndex[1]);
  TakeAsWork(work);
  QVERIFY(window.ItemEnabled(menu1::kSolve));
  QString result;
  bool acceptable = false;
  ModalAnswerer answerer(30000);
  answerer.OnWidget("SolveOptionsDialog", [](QWidget* options) { PressButton(options, "okButton"); })
      .OnWidget("D_SOLVEBAR", [](QWidget* bar) { PressButton(bar, "solveButton"); })
      .When(
          "the result",
          [](QWidget* w) {
            auto* accept = w->objectName() == "D_SOLVEBAR" ? w->findChild<QPushButton*>("acceptButton") : nullptr;
            return accept && accept->isVisible();
          },
          [&](QWidget* bar) {
            result = bar->findChild<QLabel*>("resultLabel")->text();
            acceptable = bar->findChild<QPushButton*>("acceptButton")->isEnabled();
            PressButton(bar, "acceptButton");
          });
  window.StartSolve();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  // No box of its own: the options, the progress dialog, nothing else.
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join("; ")));
  QCOMPARE(answerer.answered.size(), 3);
  QVERIFY2(result.contains("Kendall's coeff."), qPrintable(result));
  QVERIFY2(!result.contains("Do you accept"), qPrintable(result));
  QVERIFY(acceptable);
  QCOMPARE(problem.modelAccepted, 1);
  QCOMPARE(work.Stack().undoText(), QString("Accept model"));
}

// With a window manager, closing the editor right after its question leaves no
// window of the program active unless the main window takes the focus back:
// F5 and F9 must work at once, without a click.
void DocumentWorkTest::focusReturnsToTheMainWindowAfterTheEditorsQuestion() {
  if (!WindowManagerRuns()) QSKIP("needs a window manager: run it on a display that has one");
  MainWindow window;
  QVERIFY(window.OpenProblem(ExampleAlone()));
  // As the program starts: maximised, and the window manager's to activate.
  window.showMaximized();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  ModalAnswerer answerer;
  OnDialog<RankingEditor>(answerer, "the ranking editor", [](RankingEditor& editor) {
    auto* unranked = editor.findChild<QListWidget*>("unrankedList");
    for (const QString& name : kReference) {
      unranked->setCurrentItem(unranked->findItems(name, Qt::MatchExactly).value(0));
      editor.findChild<QPushButton*>("insertButton")->click();
    }
    editor.findChild<QPushButton*>("okButton")->click();
  });
  // Yes by its key, as the user answers, once the question has the focus.
  OnDialog<QMessageBox>(answerer, "Update ranking?", [](QMessageBox& box) {
    if (QTest::qWaitForWindowActive(&box))
      QTest::keyClick(&box, Qt::Key_Y, Qt::AltModifier);
    else
      box.button(QMessageBox::Yes)->click();
  });
  QTest::keyClick(&window, Qt::Key_F5);
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join("; ")));
  QCOMPARE(window.Document().problem().ranking.entryCount, kReference.size());
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
  // And it stays there once the window manager is done.
  QTest::qWait(500);
  QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
}

QTEST_MAIN(DocumentWorkTest)
#include "document_work_test.moc"
