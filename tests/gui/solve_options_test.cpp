// The solve options dialog and the threshold dialog it opens, on problems
// whose reference ranking has a chosen number of classes.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QtTest>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "app/threshold_dialog.h"
#include "desktop/help.h"
#include "dialog_driving.h"
#include "dialog_probes.h"
#include "model/problem.h"
#include "support/work.h"
#include "support/fake_platform.h"

// Drives the solve options and threshold dialogs by clicking their named controls, then checks the
// SolveChoice that comes back. Some tests build a dialog directly and read its choice, while
// others go through RunSolveOptions or the main window's solve command. Those calls return only
// when their dialogs are closed, so the answers are registered with a ModalAnswerer beforehand.
// The number of classes in the ranking decides which thresholds are on offer, and RankInClasses
// sets it. FakePlatform collects the messages shown, so a test can also require that there were
// none. The metatype declaration lets SolveMode be a column of a test data table.
Q_DECLARE_METATYPE(SolveMode)

namespace {

// A ranking of `classes` classes of one entry each (the flags alternate).
void RankInClasses(Problem& problem, int classes) {
  QVERIFY(problem.ranking.Allocate(classes));
  for (int k = 0; k < classes; ++k) {
    // A flag that differs from the one before it starts a new class, so flags 0, 1, 0, 1 make four
    // classes of one entry. Equal neighbours would merge into one class.
    problem.ranking.classFlag[k] = k % 2;
    // Entry k names alternative k. Only the solve command test adds alternatives to its problem,
    // three of them for its three entries; the other tests need just the class count.
    problem.ranking.alternativeIndex[k] = k;
  }
  // The thresholds expected further down follow from this count, so a wrong ranking shows up here
  // and not as a puzzling list.
  QCOMPARE(problem.ranking.ClassCount(), classes);
}

// Clicks instead of setting the state, so that the handlers a user's click would reach run too. A
// click toggles a check box, hence the test first: a box already in the wanted state is left
// alone. Radio buttons are only ever passed with true, because a click cannot switch one off.
void Check(QWidget* dialog, const QString& box, bool on) {
  auto* button = Control<QAbstractButton>(dialog, box);
  if (button->isChecked() != on) button->click();
}

bool IsChecked(QWidget* dialog, const QString& box) { return Control<QAbstractButton>(dialog, box)->isChecked(); }

// Returns the texts in index order, so an entry's position here is also the index to select it by.
QStringList Entries(QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class SolveOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void okReturnsTheOptionsAndReopeningShowsThem_data();
  void okReturnsTheOptionsAndReopeningShowsThem();
  void thresholdList_data();
  void thresholdList();
  void tabOrderFollowsTheForm_data();
  void tabOrderFollowsTheForm();
  void pathsWithoutSolve_data();
  void pathsWithoutSolve();
  void solveCommandPassesTheChoiceOn_data();
  void solveCommandPassesTheChoiceOn();
  void morePartChoosesTheEngine_data();
  void morePartChoosesTheEngine();
  void helpButtonsOpenTheirPage_data();
  void helpButtonsOpenTheirPage();
};

// The rows go from intensities to a threshold and back, so that a mode left over from the last
// solve would show. Solving from the intensities still reports DefaultThreshold as its status;
// only options.mode tells the two apart.
void SolveOptionsTest::okReturnsTheOptionsAndReopeningShowsThem_data() {
  QTest::addColumn<bool>("average");
  QTest::addColumn<QString>("radio");
  QTest::addColumn<bool>("concave");
  QTest::addColumn<bool>("ideal");
  QTest::addColumn<bool>("antiIdeal");
  QTest::addColumn<bool>("beep");
  QTest::addColumn<bool>("intensitiesBefore");  // the last solve was from the intensities
  QTest::addColumn<SolveMode>("status");

  QTest::addRow("everything on, intensities") << true << "intensitiesButton" << true << true << true << true << false << SolveMode::DefaultThreshold;
  QTest::addRow("everything off, default threshold") << false << "defaultThresholdButton" << false << false << false << false << true << SolveMode::DefaultThreshold;
  QTest::addRow("some on, default threshold") << true << "defaultThresholdButton" << false << true << false << true << false << SolveMode::DefaultThreshold;
  // The last solve used the intensities and the user now picks a threshold: the returned mode must
  // no longer be Intensities.
  QTest::addRow("user threshold clears intensities") << true << "userThresholdButton" << true << false << true << false << true << SolveMode::UserThreshold;
}

void SolveOptionsTest::okReturnsTheOptionsAndReopeningShowsThem() {
  QFETCH(bool, average);
  QFETCH(QString, radio);
  QFETCH(bool, concave);
  QFETCH(bool, ideal);
  QFETCH(bool, antiIdeal);
  QFETCH(bool, beep);
  QFETCH(bool, intensitiesBefore);
  FakePlatform platform;
  Problem problem;
  RankInClasses(problem, 4);
  SolveOptions before;
  // All four options start as the opposite of the wanted beep, so the sound box has to change in
  // every row. In the first two rows the other three boxes change as well.
  before.sound = before.concave = before.ideal = before.antiIdeal = !beep;
  // No list entry is negative, so the 0.25 expected after a user threshold can only have come from
  // the threshold dialog.
  before.threshold = -1;
  before.mode = intensitiesBefore ? ThresholdMode::Intensities : ThresholdMode::Automatic;

  std::optional<SolveChoice> choice;
  {
    SolveOptionsDialog dialog(nullptr, problem, before);
    QVERIFY(!IsChecked(&dialog, "averageFunctionBox"));
    QVERIFY(!IsChecked(&dialog, "userThresholdButton"));
    QCOMPARE(IsChecked(&dialog, "intensitiesButton"), intensitiesBefore);
    QCOMPARE(IsChecked(&dialog, "defaultThresholdButton"), !intensitiesBefore);
    Check(&dialog, "averageFunctionBox", average);
    Check(&dialog, radio, true);
    Check(&dialog, "concaveBox", concave);
    Check(&dialog, "idealBox", ideal);
    Check(&dialog, "antiIdealBox", antiIdeal);
    Check(&dialog, "soundBox", beep);
    ModalAnswerer answerer;
    // The answer has to be in place before Ok is clicked below, because the threshold dialog opens
    // inside that click and holds it until it is closed.
    if (radio == "userThresholdButton")
      OnDialog<ThresholdDialog>(answerer, "the threshold dialog",
                         [](ThresholdDialog& advanced) { Control<QPushButton>(&advanced, "okButton")->click(); });
    Control<QPushButton>(&dialog, "okButton")->click();
    QVERIFY(!dialog.isVisible());
    // Copied out before the dialog is destroyed at the end of the block, so the checks below do
    // not depend on its lifetime.
    choice = dialog.Choice();
  }
  QVERIFY(choice);
  // QTEST compares with the named column of the current row, which is why status is not fetched
  // above.
  QTEST(choice->mode, "status");
  const SolveOptions& options = choice->options;
  // Four classes make 1/4 = 0.25 the first entry of the list, and Ok was pressed without selecting
  // another.
  if (radio == "userThresholdButton") QCOMPARE(options.threshold, 0.25f);
  QCOMPARE(options.compensation, average);
  QCOMPARE(options.mode == ThresholdMode::Intensities, radio == "intensitiesButton");
  QCOMPARE(options.concave, concave);
  QCOMPARE(options.ideal, ideal);
  QCOMPARE(options.antiIdeal, antiIdeal);
  QCOMPARE(options.sound, beep);
  // The dialog writes nothing into the problem.
  QCOMPARE(problem.useIntensities, 0);

  SolveOptionsDialog again(nullptr, problem, options);
  // Two choices are not carried over to the next opening: the average function box comes up clear
  // even when compensation was returned as true, and a user threshold comes up as the default
  // threshold.
  QVERIFY(!IsChecked(&again, "averageFunctionBox"));
  QVERIFY(!IsChecked(&again, "userThresholdButton"));
  QCOMPARE(IsChecked(&again, "intensitiesButton"), radio == "intensitiesButton");
  QCOMPARE(IsChecked(&again, "defaultThresholdButton"), radio != "intensitiesButton");
  QCOMPARE(IsChecked(&again, "concaveBox"), concave);
  QCOMPARE(IsChecked(&again, "idealBox"), ideal);
  QCOMPARE(IsChecked(&again, "antiIdealBox"), antiIdeal);
  QCOMPARE(IsChecked(&again, "soundBox"), beep);
  QVERIFY(platform.messages.empty());
}

// The list starts at 1/classes in two decimals and falls by 0.01 down to 0.01, so the first entry
// in hundredths is also the number of entries. Index pick therefore means first - pick/100: with
// four classes, index 5 gives 0.25 - 0.05 = 0.20.
void SolveOptionsTest::thresholdList_data() {
  QTest::addColumn<int>("classes");
  QTest::addColumn<QString>("first");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("pick");
  QTest::addColumn<float>("threshold");

  QTest::addRow("one class") << 1 << "1.00" << 100 << 0 << 1.0f;
  QTest::addRow("three classes, first entry") << 3 << "0.33" << 33 << 0 << 0.33f;
  // Index 32 is the last of 33 entries: 0.33 - 0.32 = 0.01.
  QTest::addRow("three classes, last entry") << 3 << "0.33" << 33 << 32 << 0.01f;
  QTest::addRow("four classes") << 4 << "0.25" << 25 << 5 << 0.20f;
  QTest::addRow("seven classes") << 7 << "0.14" << 14 << 1 << 0.13f;
  QTest::addRow("twenty-five classes") << 25 << "0.04" << 4 << 0 << 0.04f;
  QTest::addRow("a hundred classes") << 100 << "0.01" << 1 << 0 << 0.01f;
  // 1/150 is less than 0.01, yet the list must still offer 0.01 and neither be empty nor contain
  // 0.00.
  QTest::addRow("more than a hundred classes") << 150 << "0.01" << 1 << 0 << 0.01f;
}

void SolveOptionsTest::thresholdList() {
  QFETCH(int, classes);
  QFETCH(int, count);
  QFETCH(int, pick);
  FakePlatform platform;
  Problem problem;
  RankInClasses(problem, classes);
  QStringList entries;
  // -1 is no valid selection, so a threshold dialog that never opened cannot pass for one that
  // opened on index 0.
  int selectedFirst = -1;
  ModalAnswerer answerer;
  OnDialog<SolveOptionsDialog>(answerer, "the solve options", [](SolveOptionsDialog& exec) {
    Check(&exec, "userThresholdButton", true);
    Control<QPushButton>(&exec, "okButton")->click();
  });
  // This dialog appears while the Ok click of the handler above is still in progress, so both
  // handlers must be registered before RunSolveOptions is called.
  OnDialog<ThresholdDialog>(answerer, "the threshold dialog", [&](ThresholdDialog& advanced) {
    auto* combo = Control<QComboBox>(&advanced, "thresholdBox");
    entries = Entries(combo);
    selectedFirst = combo->currentIndex();
    combo->setCurrentIndex(pick);
    Control<QPushButton>(&advanced, "okButton")->click();
  });
  const std::optional<SolveChoice> chosen = RunSolveOptions(nullptr, problem, {});
  QVERIFY(chosen);
  const SolveMode status = chosen->mode;
  const SolveOptions& choice = chosen->options;

  // value(0) gives an empty string for an empty list, so the test fails and returns here before
  // last() is called on a list without entries.
  QTEST(entries.value(0), "first");
  QCOMPARE(entries.size(), count);
  QCOMPARE(entries.last(), QString("0.01"));
  QVERIFY(!entries.contains("0.00"));
  // Compared as whole hundredths, since the difference of two decimals such as 0.33 and 0.32 is
  // not exactly 0.01 in floating point. A step of 1 each time rules out gaps, duplicates and a
  // rising order.
  for (int i = 1; i < entries.size(); ++i)
    QCOMPARE(qRound(entries[i - 1].toDouble() * 100) - qRound(entries[i].toDouble() * 100), 1);
  QCOMPARE(selectedFirst, 0);
  QCOMPARE(status, SolveMode::UserThreshold);
  QCOMPARE(choice.mode, ThresholdMode::UserThreshold);
  QTEST(choice.threshold, "threshold");
  QVERIFY(platform.messages.empty());
}

// Each order ends with the control it began with, which checks that Tab wraps around and that no
// further control takes a stop.
void SolveOptionsTest::tabOrderFollowsTheForm_data() {
  QTest::addColumn<bool>("threshold");
  QTest::addColumn<QStringList>("order");

  // Of the three radio buttons only the checked one takes a tab stop.
  QTest::addRow("options") << false
                           << QStringList{"averageFunctionBox", "defaultThresholdButton", "concaveBox", "idealBox",
                                          "antiIdealBox", "soundBox", "moreButton", "helpButton", "cancelButton",
                                          "okButton", "averageFunctionBox"};
  QTest::addRow("threshold") << true
                             << QStringList{"thresholdBox", "okButton", "cancelButton", "helpButton", "thresholdBox"};
}

void SolveOptionsTest::tabOrderFollowsTheForm() {
  QFETCH(bool, threshold);
  QFETCH(QStringList, order);
  FakePlatform platform;
  Problem problem;
  std::unique_ptr<QDialog> shown;
  if (threshold)
    shown = std::make_unique<ThresholdDialog>(nullptr, 0.5f);
  else
    shown = std::make_unique<SolveOptionsDialog>(nullptr, problem, SolveOptions{});
  shown->show();
  // Without an active window QApplication::focusWidget() is null, and the lines below dereference
  // it.
  QVERIFY(QTest::qWaitForWindowActive(shown.get()));
  Control(shown.get(), order.first())->setFocus();
  QStringList visited{QApplication::focusWidget()->objectName()};
  // Bounded by the expected length, so a Tab that leaves the focus where it was ends in a failed
  // comparison and not in an endless loop.
  while (visited.size() < order.size()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, order);
}

// The path says how the options dialog is left: "cancel" and "escape" close it, and any other
// value presses Ok. optionsWritten tells whether RunSolveOptions returns a value at all, even if
// its mode is NoSolve.
void SolveOptionsTest::pathsWithoutSolve_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("classes");
  QTest::addColumn<bool>("optionsWritten");
  QTest::addColumn<QString>("message");

  QTest::addRow("threshold dialog cancelled") << "cancel advanced" << 3 << true << "";
  QTest::addRow("ranking without classes") << "ok" << 0 << true << "No preference in ranking.";
  QTest::addRow("options dialog cancelled") << "cancel" << 3 << false << "";
  QTest::addRow("options dialog closed by Escape") << "escape" << 3 << false << "";
}

void SolveOptionsTest::pathsWithoutSolve() {
  QFETCH(QString, path);
  QFETCH(int, classes);
  QFETCH(bool, optionsWritten);
  QFETCH(QString, message);
  FakePlatform platform;
  Problem problem;
  // With 0 classes the ranking stays unallocated, the case in which there is no threshold to
  // offer.
  if (classes) RankInClasses(problem, classes);
  bool advancedOpened = false;
  ModalAnswerer answerer;
  OnDialog<SolveOptionsDialog>(answerer, "the solve options", [&](SolveOptionsDialog& exec) {
    for (const char* box : {"averageFunctionBox", "concaveBox", "idealBox", "antiIdealBox", "soundBox"}) Check(&exec, box, true);
    Check(&exec, "userThresholdButton", true);
    if (path == "cancel") {
      Control<QPushButton>(&exec, "cancelButton")->click();
    } else if (path == "escape") {
      QTest::keyClick(&exec, Qt::Key_Escape);
    } else {
      Control<QPushButton>(&exec, "okButton")->click();
    }
  });
  // Also registered for the ranking without classes, where the dialog must not open;
  // advancedOpened would reveal it if it did.
  if (path != "cancel" && path != "escape")
    OnDialog<ThresholdDialog>(answerer, "the threshold dialog", [&](ThresholdDialog& advanced) {
      advancedOpened = true;
      Control<QPushButton>(&advanced, "cancelButton")->click();
    });
  SolveOptions before;
  // Three classes offer 0.33 at most, so a 0.5 found afterwards is the old threshold kept and not
  // one picked from the list.
  before.threshold = 0.5f;
  const std::optional<SolveChoice> chosen = RunSolveOptions(nullptr, problem, before);

  // A cancelled dialog returns nothing; Ok without a threshold returns the
  // options, written all the same, and no solve.
  QCOMPARE(chosen.has_value(), optionsWritten);
  QCOMPARE(advancedOpened, path == "cancel advanced");
  if (chosen) {
    QCOMPARE(chosen->mode, SolveMode::NoSolve);
    const SolveOptions& choice = chosen->options;
    // The user threshold button was checked, but without a threshold chosen the mode must not
    // claim one.
    QVERIFY(choice.mode != ThresholdMode::UserThreshold);
    QCOMPARE(choice.threshold, 0.5f);
    QVERIFY(choice.concave && choice.compensation && choice.ideal && choice.antiIdeal && choice.sound);
  }
  QCOMPARE(problem.useIntensities, 0);
  if (message.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    QCOMPARE(platform.Texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::SystemInfo);
  }
}

void SolveOptionsTest::solveCommandPassesTheChoiceOn_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<bool>("cancelThreshold");
  QTest::addColumn<int>("runs");
  QTest::addColumn<bool>("userThreshold");
  QTest::addColumn<float>("threshold");

  QTest::addRow("default threshold") << "defaultThresholdButton" << false << 1 << false << 0.0f;
  QTest::addRow("user threshold") << "userThresholdButton" << false << 1 << true << 0.32f;
  // The threshold dialog is cancelled, so the runner must not be called and the recorded values
  // keep their initial 0 and false.
  QTest::addRow("threshold not chosen") << "userThresholdButton" << true << 0 << false << 0.0f;
}

void SolveOptionsTest::solveCommandPassesTheChoiceOn() {
  QFETCH(QString, radio);
  QFETCH(bool, cancelThreshold);
  FakePlatform platform;
  MainWindow window;
  // Enough for the solve command's check: three alternatives told apart by two criteria.
  Problem& problem = window.Document().problem();
  for (const char* name : {"PRICE", "SPEED"}) QVERIFY(problem.AppendCriterion(name));
  for (const char* name : {"Audi", "BMW", "Citroen"}) QVERIFY(problem.AppendAlternative(name));
  // The first criterion gets 10, 20, 30 and the second 100, 99, 98, so neither is constant over
  // the alternatives.
  for (int i = 0; i < 3; ++i) {
    problem.alternatives[i][0] = 10.0f * static_cast<float>(i + 1);
    problem.alternatives[i][1] = 100.0f - static_cast<float>(i);
  }
  RankInClasses(problem, 3);
  int runs = 0;
  bool userThreshold = false;
  float threshold = 0;
  // This runner solves nothing; it counts its calls and records what it was given. The threshold
  // is recorded only in user threshold mode, so the other rows compare with 0 whatever the options
  // hold.
  window.SetSolveRunner([&](const Problem&, const SolveOptions& options, const SolveControl&) {
    ++runs;
    userThreshold = options.mode == ThresholdMode::UserThreshold;
    threshold = userThreshold ? options.threshold : 0.0f;
    return SolveReport{};
  });
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  QAction* solve = window.Command(menu1::kSolve);
  // Triggering a disabled action does nothing, which would look just like the row that expects no
  // run.
  QVERIFY(solve->isEnabled());
  ModalAnswerer answerer;
  OnDialog<SolveOptionsDialog>(answerer, "the solve options", [&](SolveOptionsDialog& exec) {
    Check(&exec, radio, true);
    Check(&exec, "idealBox", true);
    Control<QPushButton>(&exec, "okButton")->click();
  });
  if (radio == "userThresholdButton")
    OnDialog<ThresholdDialog>(answerer, "the threshold dialog", [&](ThresholdDialog& advanced) {
      // Three classes start the list at 0.33, so index 1 is the 0.32 expected for the user
      // threshold.
      Control<QComboBox>(&advanced, "thresholdBox")->setCurrentIndex(1);
      Control<QPushButton>(&advanced, cancelThreshold ? "cancelButton" : "okButton")->click();
    });
  // The progress dialog is expected only when a threshold was settled; after a cancelled threshold
  // dialog the command ends before it.
  if (!cancelThreshold)
    OnDialog<SolveProgressDialog>(answerer, "the progress dialog", [](SolveProgressDialog& bar) {
      Control<QPushButton>(&bar, "solveButton")->click();  // Solve
      Control<QPushButton>(&bar, "discardButton")->click();  // nothing to accept
    });
  solve->trigger();

  QTEST(runs, "runs");
  QTEST(userThreshold, "userThreshold");
  QTEST(threshold, "threshold");
  // The options stand for the next solve, whether this one ran or not.
  QVERIFY(window.Document().Options().ideal);
}

void SolveOptionsTest::morePartChoosesTheEngine_data() {
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("chosen");
  QTest::addColumn<bool>("ok");
  QTest::addRow("library chosen") << int(EngineKind::Auto) << int(EngineKind::Library) << true;
  QTest::addRow("tableau chosen") << int(EngineKind::Library) << int(EngineKind::Tableau) << true;
  QTest::addRow("back to automatic") << int(EngineKind::Tableau) << int(EngineKind::Auto) << true;
  QTest::addRow("cancel keeps the engine") << int(EngineKind::Tableau) << int(EngineKind::Library) << false;
}

void SolveOptionsTest::morePartChoosesTheEngine() {
  QFETCH(int, before);
  QFETCH(int, chosen);
  QFETCH(bool, ok);
  FakePlatform platform;
  Problem problem;
  RankInClasses(problem, 3);
  SolveOptions options;
  options.engine = static_cast<EngineKind>(before);
  SolveOptionsDialog dialog(nullptr, problem, options);
  // isVisible() is false for every child of a window that is not shown, so the checks of the
  // folding need the dialog on screen.
  dialog.show();
  auto* more = dialog.findChild<QPushButton*>("moreButton");
  auto* box = dialog.findChild<QWidget*>("moreBox");
  auto* engine = dialog.findChild<QComboBox*>("engineBox");
  QVERIFY(more && box && engine);
  // The More part opens folded, showing the engine in force.
  QVERIFY(!box->isVisible());
  QCOMPARE(more->text(), QStringLiteral("&More >>"));
  // The combo index is used directly as the EngineKind value, here and when the choice is read
  // back. The order of the entries must therefore follow the numbering of the enum.
  QCOMPARE(engine->currentIndex(), before);
  QCOMPARE(Entries(engine), (QStringList{"Automatic (by the size of the problem)", "Tableau simplex",
                                         "Library (COIN-OR CLP)"}));
  more->click();
  QVERIFY(box->isVisible());
  QCOMPARE(more->text(), QStringLiteral("<< &Less"));
  engine->setCurrentIndex(chosen);
  Control<QPushButton>(&dialog, ok ? "okButton" : "cancelButton")->click();
  QCOMPARE(dialog.Choice().has_value(), ok);
  // Read only after Ok, because a cancelled dialog holds no choice to dereference.
  if (ok) QCOMPARE(int(dialog.Choice()->options.engine), chosen);
  more->click();
  QVERIFY(!box->isVisible());
  QCOMPARE(more->text(), QStringLiteral("&More >>"));
}

void SolveOptionsTest::helpButtonsOpenTheirPage_data() {
  QTest::addColumn<bool>("threshold");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("title");

  QTest::addRow("options") << false << "helpButton" << "qrc:/help/1007.html" << "Solve options";
  QTest::addRow("threshold") << true << "helpButton" << "qrc:/help/1003.html" << "Preference threshold";
}

void SolveOptionsTest::helpButtonsOpenTheirPage() {
  QFETCH(bool, threshold);
  QFETCH(QString, button);
  FakePlatform platform;
  Problem problem;
  std::unique_ptr<QDialog> shown;
  if (threshold)
    shown = std::make_unique<ThresholdDialog>(nullptr, 0.5f);
  else
    shown = std::make_unique<SolveOptionsDialog>(nullptr, problem, SolveOptions{});
  Control<QPushButton>(shown.get(), button)->click();
  // The help window is looked up as a child of the dialog, so it must be created with the dialog
  // as its parent. It does not block the click, so no answerer is needed.
  auto* help = shown->findChild<HelpWindow*>();
  QVERIFY(help);
  QTEST(help->Browser()->source().toString(), "page");
  // The title comes from the loaded page itself, so this checks the content as well as the
  // address.
  QTEST(help->Browser()->documentTitle(), "title");
  // Help chooses nothing.
  if (threshold)
    QVERIFY(!static_cast<ThresholdDialog*>(shown.get())->Threshold());
  else
    QVERIFY(!static_cast<SolveOptionsDialog*>(shown.get())->Choice());
}

// Supplies main() with a QApplication and runs the class above. Because a Q_OBJECT class is
// defined in this .cpp, its moc output has to be included after it.
QTEST_MAIN(SolveOptionsTest)
#include "solve_options_test.moc"
