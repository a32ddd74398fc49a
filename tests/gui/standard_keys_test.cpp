// The keys every desktop program has, beside the Parts' own accelerators: in
// the main window Ctrl+O, Ctrl+S, Ctrl+Shift+S and Ctrl+N; in the function
// workspace Ctrl+P, Ctrl+S and F1.
#include <QTextBrowser>
#include <QtTest>

#include "files/problem_file.h"
#include "app/main_window.h"
#include "desktop/gui_platform.h"
#include "desktop/help.h"
#include "files/function_file.h"
#include "functions/workspace.h"
#include "support/modal_answerer.h"
#include "support/scripted_file_chooser.h"

namespace {

const std::string kExample = KOR_EXAMPLES_DIR "/flat.kor";
const std::string kFunction = KOR_EXAMPLES_DIR "/flat.f01";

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
};

void StandardKeysTest::mainWindowKeys_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<QString>("effect");
  QTest::newRow("Ctrl+O loads") << QKeySequence("Ctrl+O") << "open *.kor";
  QTest::newRow("Ctrl+S saves") << QKeySequence("Ctrl+S") << "save " + QString::fromStdString(kExample);
  QTest::newRow("Ctrl+Shift+S saves as") << QKeySequence("Ctrl+Shift+S") << "save " + QString::fromStdString(kExample);
  QTest::newRow("Ctrl+N starts anew") << QKeySequence("Ctrl+N") << "Question: Delete all data from memory?";
}

void StandardKeysTest::mainWindowKeys() {
  QFETCH(QKeySequence, keys);
  QFETCH(QString, effect);
  MainWindow window;
  QVERIFY(window.OpenProblem(kExample));
  ScriptedFileChooser chooser;
  chooser.answers.push_back(std::nullopt);  // each file dialog is cancelled
  ModalAnswerer answerer;
  answerer.Press("Question: Delete all data from memory?", "&No");
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keySequence(&window, keys);
  QCoreApplication::processEvents();
  QCOMPARE(EffectsOf(chooser, answerer, &window, kHelpIndex), QStringList{effect});
  QVERIFY(answerer.unexpected.isEmpty());
}

void StandardKeysTest::workspaceKeys_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<QString>("effect");
  QTest::newRow("Ctrl+P prints") << QKeySequence("Ctrl+P") << "Function layout: ";
  QTest::newRow("Ctrl+S saves the functions") << QKeySequence("Ctrl+S") << "save " + QString::fromStdString(kExample).replace(".kor", ".f02");
  QTest::newRow("F1 opens its help") << QKeySequence(Qt::Key_F1) << "its help";
}

void StandardKeysTest::workspaceKeys() {
  QFETCH(QKeySequence, keys);
  QFETCH(QString, effect);
  Problem problem;
  QVERIFY(LoadProblem(problem, kExample));
  FunctionLoad status = FunctionLoad::kCannotOpen;
  FunctionFileReader(&problem, kFunction, &status);
  AdoptLoadedModel(problem);
  auto* frame = new FunctionWorkspace(&problem, kExample, ModelStatus::DefaultThreshold);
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
  QTest::qWait(1);
}

QTEST_MAIN(StandardKeysTest)
#include "standard_keys_test.moc"
