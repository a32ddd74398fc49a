// The intensity scale: default utilities, the allowed values of a class, the
// mapping between scroll positions and utilities, and the dialog that stores
// the user's intensities in the reference ranking.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/main_menu.h"
#include "support/work.h"
#include "support/ranking_text.h"
#include "app/main_window.h"
#include "app/solve_bar.h"
#include "app/solve_options_dialog.h"
#include "ranking/intensity_scale.h"
#include "dialog_probes.h"
#include "support/fake_platform.h"

namespace {

// "A B | C": classes from best to worst over alternatives named by letters.
void MakeProblem(Problem& problem, const QString& ranking) {
  // The two lists run in parallel: flags[k] belongs to names[k], in order from best to worst.
  const auto [names, flags] = ParseRanking(ranking);
  problem.Produce(2, static_cast<int>(names.size()));  // a solve needs two criteria
  problem.ranking.Allocate(static_cast<int>(names.size()));
  for (int k = 0; k < names.size(); ++k) {
    problem.alternatives[k].SetName(names[k].toStdString());
    // Criteria without a spread of values take no part in a solve.
    problem.alternatives[k][0] = static_cast<float>(k);
    // The second criterion falls where the first rises: three alternatives get 0, 1, 2 and 0, -1,
    // -2. Both therefore have a spread as soon as there are two alternatives.
    problem.alternatives[k][1] = static_cast<float>(-k);
    // Place k of the ranking holds alternative k, so the tests can use one index for both.
    problem.ranking.alternativeIndex[k] = k;
    problem.ranking.classFlag[k] = flags[k];
  }
}

// Copies the ranking's rows into the dialog's working table and then sets the utilities. The list
// is either empty, for the default values, or has at least one value per ranked alternative, since
// it is read up to n.
void FillTable(Rank& table, Problem& problem, const QList<float>& utilities) {
  const int n = problem.ranking.entryCount;
  table.Produce(n);
  for (int k = 0; k < n; ++k) {
    table.alternativeIndex[k] = problem.ranking.alternativeIndex[k];
    table.Class[k] = problem.ranking.classFlag[k];
  }
  if (utilities.isEmpty()) {
    // The defaults depend on the classes, so the loop above has to fill in the class flags first.
    table.SetBlind();
  } else {
    for (int k = 0; k < n; ++k) table.UT[k] = utilities[k];
  }
}

QList<float> Utilities(const Rank& table) {
  QList<float> values;
  for (int k = 0; k < table.Count; ++k) values << table.UT.Row[k];
  return values;
}

bool Near(const QList<float>& actual, const QList<float>& expected) {
  // Comparing the sizes first keeps the loop from reading past the shorter list. The small
  // tolerance allows for float results reached by another order of operations.
  if (actual.size() != expected.size()) return false;
  for (int k = 0; k < actual.size(); ++k)
    if (std::abs(actual[k] - expected[k]) > 1e-6f) return false;
  return true;
}

QString Show(const QList<float>& values) {
  QStringList texts;
  // Nine significant digits tell any two floats apart, so the text of a failed comparison shows
  // even the smallest difference.
  for (float v : values) texts << QString::number(v, 'g', 9);
  return texts.join(", ");
}

template <class T>
T* Control(QWidget& dialog, const char* id) {
  T* control = dialog.findChild<T*>(QString::fromLatin1(id));
  // Ends the test program at once with the control's name, since callers use the pointer without
  // checking it. QVERIFY wouldn't do here: it returns without a value.
  if (!control) qFatal("control %s missing", id);
  return control;
}

}  // namespace

// Lets a list of floats be a column type of the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<float>)

class IntensityScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void defaultUtilities_data();
  void defaultUtilities();
  void scaleMapping_data();
  void scaleMapping();
  void movingTheScrollBar_data();
  void movingTheScrollBar();
  void opening();
  void pageAndLineSteps();
  void runReturnsAcceptedIntensities_data();
  void runReturnsAcceptedIntensities();
  void intensitySolveFromTheMenu_data();
  void intensitySolveFromTheMenu();
};

void IntensityScaleTest::defaultUtilities_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QList<float>>("expected");
  QTest::newRow("one class") << "A B" << QList<float>{0.9f, 0.9f};
  QTest::newRow("two classes") << "A | B" << QList<float>{0.9f, 0.5f};
  // The best class gets 0.9 and each further class lies 0.8 divided by the number of classes
  // lower. With four classes the step is 0.2, giving 0.9, 0.7, 0.5 and 0.3; with two it is 0.4,
  // giving 0.9 and 0.5.
  QTest::newRow("four classes") << "A | B | C | D" << QList<float>{0.9f, 0.7f, 0.5f, 0.3f};
  // Three classes over five alternatives: the step is 0.8 / 3, counted by class and not by
  // alternative, and members of one class share their value.
  QTest::newRow("classes of several") << "A B | C | D E" << QList<float>{0.9f, 0.9f, 0.9f - 0.8f / 3, 0.9f - 2 * 0.8f / 3, 0.9f - 2 * 0.8f / 3};
}

void IntensityScaleTest::defaultUtilities() {
  QFETCH(QString, ranking);
  QFETCH(QList<float>, expected);
  Problem problem;
  MakeProblem(problem, ranking);
  Rank table;
  FillTable(table, problem, {});
  QVERIFY2(Near(Utilities(table), expected), qPrintable(Show(Utilities(table))));
}

void IntensityScaleTest::scaleMapping_data() {
  QTest::addColumn<float>("utility");
  QTest::addColumn<int>("position");
  // The scale runs downwards: position 0 is utility 1 and position 100 is utility 0, so the
  // position is 100 * (1 - utility) before rounding.
  QTest::newRow("top") << 1.0f << 0;
  QTest::newRow("bottom") << 0.0f << 100;
  // 0.625 is exact in binary, so this is a true half: 100 * 0.375 = 37.5, which goes to 37.
  QTest::newRow("0.625: a half rounds down") << 0.625f << 37;
  QTest::newRow("0.63") << 0.63f << 37;
  QTest::newRow("0.89") << 0.89f << 11;
  QTest::newRow("0.375: a half rounds down") << 0.375f << 62;
  // 100 * 0.626 = 62.6, just past the half, so it goes up to 63, while 0.375 above gives 62.5 and
  // stays at 62.
  QTest::newRow("0.374 rounds up") << 0.374f << 63;
}

void IntensityScaleTest::scaleMapping() {
  QFETCH(float, utility);
  QFETCH(int, position);
  QCOMPARE(UTToPos(utility), position);
  // These fixed cases don't depend on the row. They pin the rounding rule itself: a half goes
  // down, anything above it goes up.
  QCOMPARE(FloatToInt(2.5), 2);
  QCOMPARE(FloatToInt(2.5001), 3);
  QCOMPARE(FloatToInt(0.4999), 0);
  QCOMPARE(QString::asprintf("%.2f", PosToUT(37)), QString("0.63"));
  // One position is worth 0.01, so the way there and back may lose half of that: 0.625 goes to 37
  // and returns as 0.63, off by 0.005. The bound adds a little for float error.
  QVERIFY(std::abs(PosToUT(position) - utility) < 0.006f);
}

void IntensityScaleTest::movingTheScrollBar_data() {
  QTest::addColumn<QString>("ranking");
  QTest::addColumn<QList<float>>("start");  // empty: the default utilities
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("position");
  QTest::addColumn<QList<float>>("expected");
  QTest::addColumn<int>("beeps");
  QTest::addColumn<QString>("shown");
  // Position 0 would be 1.0, but the best class is held at 0.99. The single beep tells that the
  // value was corrected.
  QTest::newRow("best class to the top") << "A | B" << QList<float>{} << 0 << 0 << QList<float>{0.99f, 0.5f} << 1 << "0.99";
  QTest::newRow("worst class to the bottom") << "A | B" << QList<float>{} << 1 << 100 << QList<float>{0.9f, 0.01f} << 1 << "0.01";
  // Position 5 means 0.95, above the better class at 0.9. The value stops one step below that
  // class, at 0.89.
  QTest::newRow("up to 0.95 past 0.9") << "A | B" << QList<float>{} << 1 << 5 << QList<float>{0.9f, 0.89f} << 1 << "0.89";
  // Equal values would make two classes one, so even 0.9 exactly is corrected to 0.89.
  QTest::newRow("up to 0.9 exactly") << "A | B" << QList<float>{} << 1 << 10 << QList<float>{0.9f, 0.89f} << 1 << "0.89";
  QTest::newRow("inside the range") << "A | B" << QList<float>{} << 1 << 30 << QList<float>{0.9f, 0.7f} << 0 << "0.70";
  // The same limit from below: position 95 means 0.05, and the class stops one step above the 0.1
  // of the next one, at 0.11.
  QTest::newRow("down past the next class") << "A | B | C" << QList<float>{0.9f, 0.5f, 0.1f} << 1 << 95
                                            << QList<float>{0.9f, 0.11f, 0.1f} << 1 << "0.11";
  QTest::newRow("a whole class moves") << "A B | C" << QList<float>{} << 1 << 20 << QList<float>{0.8f, 0.8f, 0.5f} << 0 << "0.80";
  // One step below 0.5 is 0.49 and one step above 0.49 is 0.5, so no allowed value is left between
  // the neighbours. The old 0.495 is put back, with a beep.
  QTest::newRow("neighbours 0.01 apart: undone") << "A | B | C" << QList<float>{0.5f, 0.495f, 0.49f} << 1 << 20
                                                 << QList<float>{0.5f, 0.495f, 0.49f} << 1 << "0.50";
}

void IntensityScaleTest::movingTheScrollBar() {
  QFETCH(QString, ranking);
  QFETCH(QList<float>, start);
  QFETCH(int, line);
  QFETCH(int, position);
  QFETCH(QList<float>, expected);
  QFETCH(int, beeps);
  QFETCH(QString, shown);
  // In place before the dialog is built, so that the beeps of the move are counted here.
  FakePlatform platform;
  Problem problem;
  MakeProblem(problem, ranking);
  Rank table;
  FillTable(table, problem, start);
  int stat = -1;
  IntensityScaleDialog dialog(nullptr, &table, &problem, &stat);
  auto* list = Control<QListWidget>(dialog, "alternativesList");
  auto* bar = Control<QScrollBar>(dialog, "utilityScrollBar");
  // The line comes first, because the bar changes the utility of the current line's class.
  list->setCurrentRow(line);
  // Setting the value from code emits the same change signal as moving the bar by hand, so the
  // table is already updated when the checks below run.
  bar->setValue(position);

  QVERIFY2(Near(Utilities(table), expected), qPrintable(Show(Utilities(table))));
  QCOMPARE(platform.beeps, beeps);
  // The scroll bar snaps to the stored value.
  QCOMPARE(bar->value(), UTToPos(table.UT[line]));
  QCOMPARE(Control<QLabel>(dialog, "utilityValue")->text(), shown);
  // Every line of the class shows the same value.
  for (int k = 0; k < table.Count; ++k) {
    list->setCurrentRow(k);
    QCOMPARE(bar->value(), UTToPos(expected[k]));
  }
}

void IntensityScaleTest::opening() {
  Problem problem;
  MakeProblem(problem, "A B | C | D");
  Rank table;
  FillTable(table, problem, {0.8f, 0.8f, 0.625f, 0.3f});
  // Starts at a value the dialog isn't expected to leave, so the 0 checked further down must have
  // been written by the dialog.
  int stat = -1;
  IntensityScaleDialog dialog(nullptr, &table, &problem, &stat);
  QCOMPARE(dialog.windowTitle(), QString("Preference intensities between alternatives"));
  auto* list = Control<QListWidget>(dialog, "alternativesList");
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  // The number is that of the class, not of the line. Members of a class with several alternatives
  // carry "=", and a class of one does not.
  QCOMPARE(lines, QStringList({"1. = A", "1. = B", "2. C", "3. D"}));
  QCOMPARE(list->currentRow(), 0);
  auto* bar = Control<QScrollBar>(dialog, "utilityScrollBar");
  QCOMPARE(bar->minimum(), 0);
  QCOMPARE(bar->maximum(), 100);
  QCOMPARE(bar->value(), 20);
  QCOMPARE(Control<QLabel>(dialog, "utilityValue")->text(), QString("0.80"));
  list->setCurrentRow(2);
  // 0.625 falls on position 37, and the label shows the 0.63 of that position.
  QCOMPARE(bar->value(), 37);
  QCOMPARE(Control<QLabel>(dialog, "utilityValue")->text(), QString("0.63"));
  QCOMPARE(stat, 0);
  QCOMPARE(Control<QPushButton>(dialog, "okButton")->text(), QString("&Ok"));
  QCOMPARE(Control<QPushButton>(dialog, "cancelButton")->text(), QString("&Cancel"));
  QCOMPARE(Control<QPushButton>(dialog, "helpButton")->text(), QString("&Help"));
  // Help opens the page of this dialog, which exists and says something.
  dialog.findChild<QPushButton*>("helpButton")->click();
  HelpWindow* help = OpenHelpWindow(dialog, "1008.html");
  QVERIFY(help);
  // Asks for more than 200 characters of plain text, so an empty page or a bare heading fails.
  QVERIFY(help->Browser()->toPlainText().size() > 200);
  delete help;
}

void IntensityScaleTest::pageAndLineSteps() {
  Problem problem;
  MakeProblem(problem, "A | B | C");
  Rank table;
  FillTable(table, problem, {0.9f, 0.5f, 0.1f});
  int stat = 0;
  IntensityScaleDialog dialog(nullptr, &table, &problem, &stat);
  dialog.show();
  dialog.activateWindow();
  // Key presses and focus changes reach the controls as for a user only once the window is active.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // From the keyboard alone: the line, then Tab to the scale, Page Up and Down.
  auto* list = Control<QListWidget>(dialog, "alternativesList");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->currentRow(), 1);
  QTest::keyClick(list, Qt::Key_Tab);
  auto* bar = Control<QScrollBar>(dialog, "utilityScrollBar");
  // Tab has to lead straight from the list to the scroll bar.
  QCOMPARE(QApplication::focusWidget(), bar);
  // The line stands at 0.5, position 50. A page is ten positions and upwards means a smaller
  // position, so this gives 40, or 0.6.
  QTest::keyClick(bar, Qt::Key_PageUp);
  QVERIFY(std::abs(table.UT[1] - 0.6f) < 1e-6f);
  // One line down is one position: 41, or 0.59.
  QTest::keyClick(bar, Qt::Key_Down);
  QVERIFY(std::abs(table.UT[1] - 0.59f) < 1e-6f);
  QCOMPARE(bar->value(), 41);
}

void IntensityScaleTest::runReturnsAcceptedIntensities_data() {
  QTest::addColumn<bool>("hadIntensities");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QList<float>>("expected");  // what was chosen, else what the problem still holds
  QTest::newRow("defaults, accepted") << false << true << QList<float>{0.9f, 0.7f, 0.1f};
  // A cancelled dialog returns nothing, so the problem's own intensities are compared, which were
  // never set.
  QTest::newRow("defaults, cancelled") << false << false << QList<float>{0, 0, 0};
  QTest::newRow("own intensities, accepted") << true << true << QList<float>{0.8f, 0.7f, 0.1f};
  QTest::newRow("own intensities, cancelled") << true << false << QList<float>{0.8f, 0.4f, 0.2f};
}

void IntensityScaleTest::runReturnsAcceptedIntensities() {
  QFETCH(bool, hadIntensities);
  QFETCH(bool, accept);
  QFETCH(QList<float>, expected);
  Problem problem;
  MakeProblem(problem, "A | B | C");
  if (hadIntensities) {
    const float own[] = {0.8f, 0.4f, 0.2f};
    for (int k = 0; k < 3; ++k) problem.ranking.intensity[k] = own[k];
    // With this flag on, the dialog is expected to open with the stored values, 0.80 on the first
    // line, and otherwise with the default 0.90.
    problem.ranking.intensitiesOn = 1;
  }
  QString shownAtOpening;
  ModalAnswerer answerer;
  // Registered before RunIntensityScale, which returns only after the dialog has been closed by
  // the click at the end of this reply.
  OnDialog<IntensityScaleDialog>(answerer, "the scale", [&](IntensityScaleDialog& dialog) {
    shownAtOpening = Control<QLabel>(dialog, "utilityValue")->text();
    Control<QListWidget>(dialog, "alternativesList")->setCurrentRow(1);
    Control<QScrollBar>(dialog, "utilityScrollBar")->setValue(30);
    Control<QListWidget>(dialog, "alternativesList")->setCurrentRow(2);
    Control<QScrollBar>(dialog, "utilityScrollBar")->setValue(90);
    Control<QPushButton>(dialog, accept ? "okButton" : "cancelButton")->click();
  });
  const std::optional<std::vector<float>> chosen = RunIntensityScale(nullptr, problem);
  QCOMPARE(chosen.has_value(), accept);
  // The part after the colon is empty, as this dialog is recorded with its title only.
  QCOMPARE(answerer.answered, QStringList{"Preference intensities between alternatives: "});
  QCOMPARE(shownAtOpening, QString(hadIntensities ? "0.80" : "0.90"));
  // The problem itself is left alone: the caller takes the intensities in.
  QCOMPARE(problem.ranking.intensitiesOn, hadIntensities ? 1 : 0);
  QList<float> stored;
  // After a cancel there is no list to index, so the values come from the problem instead.
  for (int k = 0; k < 3; ++k) stored << (chosen ? (*chosen)[static_cast<size_t>(k)] : problem.ranking.intensity[k]);
  QVERIFY2(Near(stored, expected), qPrintable(Show(stored)));
}

void IntensityScaleTest::intensitySolveFromTheMenu_data() {
  QTest::addColumn<int>("useScale");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<bool>("scaleShown");
  QTest::addColumn<int>("solves");
  QTest::newRow("accepted intensities are solved") << 1 << true << true << 1;
  QTest::newRow("cancelled intensities start no solve") << 1 << false << true << 0;
  QTest::newRow("without intensities no scale") << 0 << true << false << 1;
}

void IntensityScaleTest::intensitySolveFromTheMenu() {
  QFETCH(int, useScale);
  QFETCH(bool, accept);
  QFETCH(bool, scaleShown);
  QFETCH(int, solves);
  FakePlatform platform;
  MainWindow window;
  Problem& problem = window.Document().problem();
  MakeProblem(problem, "A | B");
  problem.useIntensities = useScale;
  QList<float> solvedWith;
  int runs = 0;
  // Replaces the real calculation before the command is triggered. It counts the runs and copies
  // the intensities during the run, because the window's own problem no longer shows them
  // afterwards.
  window.SetSolveRunner([&](const Problem& solved, const SolveOptions&, const SolveControl&) {
    ++runs;
    solvedWith = {solved.ranking.intensity.Row[0], solved.ranking.intensity.Row[1]};
    return SolveReport{};
  });
  // Comes after the problem has been filled in directly and before the command is looked up, which
  // must then be enabled.
  TakeAsWork(window.Document(), ModelStatus::DefaultThreshold, {}, window.FileName());
  QAction* solve = window.Command(menu1::kSolve);
  QVERIFY(solve->isEnabled());

  // The solve options as they stand.
  ModalAnswerer answerer;
  // The replies are registered in the order the dialogs open: the options, then the scale, then
  // the progress of the run.
  OnDialog<SolveOptionsDialog>(answerer, "the solve options", [](SolveOptionsDialog& dialog) { dialog.Start(); });
  if (scaleShown) {
    OnDialog<IntensityScaleDialog>(answerer, "the scale", [&](IntensityScaleDialog& dialog) {
      Control<QListWidget>(dialog, "alternativesList")->setCurrentRow(1);
      // Position 80 is utility 0.2, below the 0.9 of the first class, so it is taken as it is.
      Control<QScrollBar>(dialog, "utilityScrollBar")->setValue(80);
      Control<QPushButton>(dialog, accept ? "okButton" : "cancelButton")->click();
    });
  }
  // After a cancel no reply is registered for a progress dialog, so one that opened all the same
  // would be reported as unexpected.
  if (solves) {
    OnDialog<SolveProgressDialog>(answerer, "the progress dialog", [](SolveProgressDialog& dialog) {
      dialog.Start();
      dialog.Discard();  // the run found nothing to accept
    });
  }
  solve->trigger();
  QVERIFY2(answerer.Pending().isEmpty(), qPrintable(answerer.Pending().join(", ")));
  QVERIFY2(answerer.unexpected.isEmpty(), qPrintable(answerer.unexpected.join(", ")));
  // One dialog for the options, one for the scale if shown, one for each run: 3 when the
  // intensities are accepted, 2 in the other two rows.
  QCOMPARE(answerer.answered.size(), 1 + int(scaleShown) + solves);
  QCOMPARE(runs, solves);
  // The intensities go into the work with the model they were solved for:
  // a run that is discarded leaves the ranking as it was.
  QCOMPARE(problem.ranking.intensitiesOn, 0);
  QVERIFY(!window.Document().Modified());
  // Only a run with accepted intensities has values to compare: the default 0.9 of the first class
  // and the 0.2 set in the dialog.
  if (useScale && accept) QVERIFY2(Near(solvedWith, {0.9f, 0.2f}), qPrintable(Show(solvedWith)));
}

QTEST_MAIN(IntensityScaleTest)
#include "intensity_scale_test.moc"
