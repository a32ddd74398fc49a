// The keys every desktop program has, beside the Parts' own accelerators: in
// the main window Ctrl+O, Ctrl+S, Ctrl+Shift+S and Ctrl+N; in the function
// workspace Ctrl+P, Ctrl+S and F1.
#include <QDialog>
#include <QMap>
#include <QTextBrowser>
#include <QTimer>
#include <QMenuBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

#include "files/problem_file.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "app/problem_desk.h"
#include "app/problem_edits.h"
#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "files/function_file.h"
#include "functions/workspace.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"
#include "support/work.h"

namespace {

// Sends real key presses to active windows and checks what came of each. Data-driven tests take a
// key and its expected effect from the `_data` slots, press the key with a scripted file chooser
// and a modal answerer standing ready, then gather every visible effect into a list that must hold
// exactly the expected entry. Other tests look for shortcuts claimed twice, check redo against the
// model, and compare the tool bar's names and tips. Dialog helpers have to exist before a key is
// sent, because a modal dialog keeps the key call from returning until it is closed.
const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

// Lists file dialogs first, then answered modal dialogs, then help, whatever order they came in. A
// key that does nothing gives an empty list and one that does two things gives two entries, so
// comparing with a single expected entry catches both. A help window counts only while visible,
// and one showing a page other than helpContext's reads "other help".
QStringList EffectsOf(const ScriptedFileChooser& chooser, const ModalAnswerer& answerer, QWidget* window,
                      int helpContext) {
  QStringList effects;
  for (const auto& offer : chooser.offered) effects << QString::fromStdString(offer);
  effects << answerer.answered;
  if (auto* help = window->findChild<HelpWindow*>(); help && help->isVisible())
    effects << (help->Browser()->source() == HelpPage(helpContext) ? "its help" : "other help");
  return effects;
}

}  // namespace

class StandardKeysTest : public QObject {
  Q_OBJECT
  GuiPlatform platform_;

 private slots:
  void mainWindowKeys_data();
  void mainWindowKeys();
  void workspaceKeys_data();
  void workspaceKeys();
  void noKeyIsAmbiguousInTheMainWindow();
  void redoKeysRedo_data();
  void redoKeysRedo();
  void toolBarNamesTheKeys();
};

void StandardKeysTest::mainWindowKeys_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<QString>("effect");
  QTest::newRow("Ctrl+O loads") << QKeySequence("Ctrl+O") << "open *.kor";
  // A problem with its own file saves in place: no dialog, the status line says what was written.
  QTest::newRow("Ctrl+S saves") << QKeySequence("Ctrl+S") << "Saved flat.kor, flat.r01 and flat.f01";
  QTest::newRow("Ctrl+Shift+S saves as") << QKeySequence("Ctrl+Shift+S") << "save <copy>";
  QTest::newRow("Ctrl+N starts anew") << QKeySequence("Ctrl+N") << "Question: Delete all data from memory?";
}

// Runs once per row of mainWindowKeys_data, with a fresh window and folder each time, so no key
// sees what an earlier one changed.
void StandardKeysTest::mainWindowKeys() {
  QFETCH(QKeySequence, keys);
  QFETCH(QString, effect);
  MainWindow window;
  QTemporaryDir folder;
  // Ctrl+S really writes, so the window works on a copy, with the companion files that the
  // expected status line names.
  const std::string copy = CopyOfExample(folder.path(), "flat.kor", {"flat.r01", "flat.f01"});
  // Only the "save as" row holds the placeholder, since the folder's path is not known until the
  // test runs.
  effect.replace("<copy>", QString::fromStdString(copy));
  QVERIFY(window.OpenProblem(copy));
  // Clears whatever notice opening left, so that a text found afterwards comes from the key.
  window.Ribbon().ShowNotice(QString(), 0);
  ScriptedFileChooser chooser;
  chooser.answers.push_back(std::nullopt);  // each file dialog is cancelled
  ModalAnswerer answerer;
  // "No" keeps the problem in memory; the question itself is recorded as the effect.
  answerer.Press("Question: Delete all data from memory?", "&No");
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keySequence(&window, keys);
  QCoreApplication::processEvents();
  QStringList effects = EffectsOf(chooser, answerer, &window, kHelpIndex);
  if (!window.Ribbon().NoticeText().isEmpty()) effects << window.Ribbon().NoticeText();
  QCOMPARE(effects, QStringList{effect});
  QVERIFY(answerer.unexpected.isEmpty());
}

void StandardKeysTest::workspaceKeys_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<QString>("effect");
  // Nothing follows the colon because DescribeModal joins the caption to a message text, and this
  // dialog yields none.
  QTest::newRow("Ctrl+P prints") << QKeySequence("Ctrl+P") << "Function layout: ";
  // The name offered is flat.f02, beside the example, although flat.f01 is the function file
  // loaded. The dialog is cancelled, so nothing is written there.
  QTest::newRow("Ctrl+S saves the functions") << QKeySequence("Ctrl+S") << "save " + QString::fromStdString(kExample).replace(".kor", ".f02");
  QTest::newRow("F1 opens its help") << QKeySequence(Qt::Key_F1) << "its help";
}

void StandardKeysTest::workspaceKeys() {
  QFETCH(QKeySequence, keys);
  QFETCH(QString, effect);
  ProblemDocument work;
  Problem& problem = work.problem();
  QVERIFY(LoadProblem(problem, kExample));
  QVERIFY(LoadFunctionFile(problem, kFunction));
  AdoptLoadedModel(problem);
  // The problem, functions and model must be in the document before this call, which takes them as
  // the document's work under the example's path.
  auto* frame = OpenWorkspace(work, ModelStatus::DefaultThreshold, {}, kExample);
  frame->show();
  frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame));
  ScriptedFileChooser chooser;
  chooser.answers.push_back(std::nullopt);
  ModalAnswerer answerer;
  answerer.When("the layout dialog", [](QWidget* w) { return w->windowTitle() == "Function layout"; },
                [](QWidget* w) { PressButton(w, "cancelButton"); });
  QTest::keySequence(frame, keys);
  QCoreApplication::processEvents();
  QStringList effects = EffectsOf(chooser, answerer, frame, kWorkspaceHelp);
  if (effects.size() == 1 && effects[0] == "the layout dialog") effects[0] = "Function layout: ";
  QCOMPARE(effects, QStringList{effect});
  frame->Exit();
  // Runs the event loop, deferred deletions included, while the document the workspace was built
  // on still exists.
  QTest::qWait(1);
}

namespace {

// At namespace scope because a Qt message handler is a plain function and can't capture a local
// list.
QStringList warnings;

void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

// Closes whatever modal dialog a command opens, so that every key can be pressed in turn.
struct ModalCloser {
  QTimer timer;
  ModalCloser() {
    // The timer fires inside the dialog's own event loop, which is what lets the blocked key press
    // return. It repeats, so a dialog opened after another is closed too.
    QObject::connect(&timer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->reject();
        } else {
          modal->close();
        }
      }
    });
    timer.start(10);
  }
};

}  // namespace

void StandardKeysTest::noKeyIsAmbiguousInTheMainWindow() {
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  QVERIFY(window.LoadFunctionFile(kFunction));
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // Every key belongs to one action of the window.
  QMap<QString, QString> owner;
  for (QAction* action : window.findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const QString name = key.toString();
      QVERIFY2(!owner.contains(name), qPrintable(name + ": " + owner[name] + " and " + action->objectName()));
      owner[name] = action->objectName();
    }
  }
  // Guards against an empty or partial map, with which the checks around it would pass without
  // testing much.
  QVERIFY(owner.contains("Ctrl+Shift+Z") && owner.contains("Ctrl+Y") && owner.contains("Ctrl+Q"));
  // And pressing each one finds its action alone.
  ScriptedFileChooser chooser;
  // Each file dialog uses up one answer, and an empty one cancels it.
  for (int i = 0; i < 20; ++i) chooser.answers.push_back(std::nullopt);
  ModalCloser closer;
  warnings.clear();
  // Qt reports an ambiguous shortcut only as a warning and triggers no action, so the messages are
  // collected while the keys are pressed.
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  for (auto it = owner.begin(); it != owner.end(); ++it) {
    if (it.value() == "id504") continue;  // Exit would end the test's window
    // An earlier key may have brought another window to the front.
    if (!window.isActiveWindow()) window.activateWindow();
    QTest::keySequence(&window, QKeySequence(it.key()));
    QCoreApplication::processEvents();
  }
  // Restored before the checks, since a failing QVERIFY2 returns at once and would leave Collect
  // installed.
  qInstallMessageHandler(previous);
  for (const QString& warning : warnings) QVERIFY2(!warning.contains("Ambiguous"), qPrintable(warning));
}

void StandardKeysTest::redoKeysRedo_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::newRow("Ctrl+Shift+Z") << QKeySequence("Ctrl+Shift+Z");
  QTest::newRow("Ctrl+Y") << QKeySequence("Ctrl+Y");
}

void StandardKeysTest::redoKeysRedo() {
  QFETCH(QKeySequence, keys);
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QVERIFY(window.Desk().Edits().RenameAlternative(0, "Loft"));
  QTest::keySequence(&window, QKeySequence::Undo);
  // Proves that undo took effect; otherwise the name would still be "Loft" and the redo check
  // would pass by itself.
  QVERIFY(window.Document().problem().alternatives[0].Name != "Loft");
  QTest::keySequence(&window, keys);
  QCOMPARE(window.Document().problem().alternatives[0].Name, std::string("Loft"));
}

void StandardKeysTest::toolBarNamesTheKeys() {
  MainWindow window;
  QToolBar* bar = window.ToolBar();
  QVERIFY(bar);
  QStringList names, tips;
  for (QAction* action : bar->actions()) {
    // Separators are skipped so that positions in names and tips count commands alone: 0 is open,
    // 3 redo, 5 solve.
    if (action->isSeparator()) continue;
    names << action->objectName();
    tips << action->toolTip();
    QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
  }
  // Comes before the indexed checks, as a match guarantees nine tips. The extra parentheses keep
  // the macro from splitting the list at its commas.
  QCOMPARE(names, (QStringList{"openTool", "saveTool", "undoTool", "redoTool", "rankingTool", "solveTool",
                               "functionTool", "finalRankingTool", "analysisTool"}));
  // The menu bar keeps the commands' texts.
  for (QAction* action : window.menuBar()->actions()) QVERIFY(action->icon().isNull());
  QCOMPARE(tips[0], "Open a problem (" + QKeySequence("Ctrl+O").toString(QKeySequence::NativeText) + ", F3)");
  QVERIFY2(tips[3].contains(QKeySequence("Ctrl+Y").toString(QKeySequence::NativeText)), qPrintable(tips[3]));
  QCOMPARE(tips[5], QString("Solve (F9)"));
  // The model's commands wait for a model.
  QVERIFY(!bar->actions().last()->isEnabled());
}

// Makes the application object before the test object, so the platform_ member is built with a
// QApplication in place.
QTEST_MAIN(StandardKeysTest)
#include "standard_keys_test.moc"
