// The analysis dialogs of the workspace answered as a user would: the value,
// bounds, transfer and compensation dialogs.
#include <QtTest>

#include "workspace_fixture.h"

// Builds dialogs directly or has the workspace open them, works their widgets by object name, and
// checks both what they offer and what they write back. A directly built dialog reports through
// pointers to the test's own locals, so those must outlive it. Where a workspace command opens the
// dialog, the answer is queued in a ModalAnswerer first, because the command returns only after
// the dialog has closed. Tests share no state, since their documents, workspaces and results are
// locals.
class FunctionDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void valueDialogOffersTheRange();
  // Qt Test pairs slots by name: the one ending in _data fills the table, then its namesake runs
  // once per row. Renaming one without the other breaks the link.
  void boundsDialogListsHundredths_data();
  void boundsDialogListsHundredths();
  void advancedTakesOnlyBoundsBeyondTheUtilities();
  void transferDialogAmounts_data();
  void transferDialogAmounts();
  void compensationNamesUnnamedCriteria();
  void fixedTransferOnTheLastBreakpoint();
};

void FunctionDialogsTest::valueDialogOffersTheRange() {
  int status = 0;
  float value = -1;
  JumpDialog up(nullptr, 0.2f, 0.25f, 5, 1, &status, &value, 0, 0);
  auto* bar = up.findChild<QScrollBar*>("valueScroll");
  QCOMPARE(bar->maximum(), 4);
  QCOMPARE(bar->value(), 0);
  QCOMPARE(up.findChild<QLabel*>("valueShown")->text(), QString("0.250"));
  QStringList offered;
  for (int p = 0; p <= bar->maximum(); ++p) offered << QString::asprintf("%.3f", up.ValueAt(p));
  // Five positions do not divide the range evenly. Position 0 is the upper bound itself, and the
  // rest count hundredths up from the lower one: position 1 gives 0.20 + 3 x 0.01 = 0.23, so 0.24
  // is not offered.
  QCOMPARE(offered, (QStringList{"0.250", "0.230", "0.220", "0.210", "0.200"}));
  bar->setValue(bar->maximum());
  Press(&up, "changeButton");
  QCOMPARE(status, 1);
  QCOMPARE(value, 0.2f);

  JumpDialog down(nullptr, 0.3f, 0.2f, 2, 2, &status, &value, 0, 0);
  QCOMPARE(down.windowTitle(), QString("Decrease "));
  auto* downBar = down.findChild<QScrollBar*>("valueScroll");
  // The falling dialog starts at the other end of its bar, again on the second value passed, here
  // 0.2.
  QCOMPARE(downBar->value(), downBar->maximum());
  QCOMPARE(down.findChild<QLabel*>("valueShown")->text(), QString("0.200"));
  QCOMPARE(down.ValueAt(0), 0.3f);
  Press(&down, "cancelButton");
  // Status still held 1 from the first dialog, so the 0 shows that Cancel writes it.
  QCOMPARE(status, 0);
}

void FunctionDialogsTest::boundsDialogListsHundredths_data() {
  QTest::addColumn<float>("maximum");
  QTest::addColumn<float>("minimum");
  QTest::addColumn<float>("upper");
  QTest::addColumn<float>("lower");
  QTest::addColumn<QString>("firstUpper");
  QTest::addColumn<QString>("firstLower");
  QTest::addColumn<float>("setUpper");
  QTest::addColumn<float>("setLower");
  // Hundredths are cut, not rounded: 0.218 heads its list as 0.21, where rounding would give 0.22.
  QTest::newRow("whole range") << 0.734f << 0.218f << 1.0f << 0.0f << "0.73" << "0.21" << 1.0f << 0.0f;
  QTest::newRow("bounds preselected") << 0.25f << 0.20f << 0.29f << 0.10f << "0.25" << "0.20" << 0.29f << 0.10f;
  QTest::newRow("bound passed by the utilities") << 0.25f << 0.05f << 0.29f << 0.10f << "0.25" << "0.05" << 0.29f
                                                 << 0.06f;
}

void FunctionDialogsTest::boundsDialogListsHundredths() {
  QFETCH(float, maximum);
  QFETCH(float, minimum);
  QFETCH(float, upper);
  QFETCH(float, lower);
  QFETCH(QString, firstUpper);
  QFETCH(QString, firstLower);
  QFETCH(float, setUpper);
  QFETCH(float, setLower);
  // The lower bound precedes the upper one here, unlike in the table's columns. All are floats, so
  // a swap would still compile.
  BoundsValues data{maximum, minimum, lower, upper, 1.0f, 0};
  BoundsDialog dialog(nullptr, &data);
  QCOMPARE(dialog.windowTitle(), QString("Set values for sensitivity analysis"));
  auto* most = dialog.findChild<QComboBox*>("mostCombo");
  auto* least = dialog.findChild<QComboBox*>("leastCombo");
  QCOMPARE(most->itemText(0), firstUpper);
  QCOMPARE(most->itemText(most->count() - 1), QString("1.00"));
  QCOMPARE(least->itemText(0), firstLower);
  QCOMPARE(least->itemText(least->count() - 1), QString("0.00"));
  Press(&dialog, "setButton");
  QCOMPARE(data.STAT, 1.0f);
  QCOMPARE(data.ActMax, setUpper);
  QCOMPARE(data.ActMin, setLower);
}

void FunctionDialogsTest::advancedTakesOnlyBoundsBeyondTheUtilities() {
  ProblemDocument work;
  Problem& problem = work.problem();
  // Reference utilities 0.75 (A) and 0.25 (B).
  MakeModel(problem, {{"X", 1, {0, 0.5f}}, {"Y", 1, {0, 0.5f}}}, {{10, 5}, {0, 5}}, {0, 1});
  Workspace w(work);
  // A deliberately stale value: finding 1.0 after the dialog proves that TakeTresh recomputed it.
  w.frame->Session().Bounds.ActKK = 0.5f;
  ModalAnswerer answerer;
  OnDialog<BoundsDialog>(answerer, "bounds", [](BoundsDialog& dialog) {
    dialog.findChild<QComboBox*>("leastCombo")->setCurrentText("0.10");
    Press(&dialog, "setButton");
  });
  w.frame->TakeTresh();
  QCOMPARE(w.frame->Session().Bounds.MINUT, 0.10f);
  QCOMPARE(w.frame->Session().Bounds.MAXUT, 1.0f);
  QCOMPARE(w.frame->Session().Bounds.ActKK, 1.0f);  // refreshed from the functions
  OnDialog<BoundsDialog>(answerer, "bounds", [](BoundsDialog& dialog) {
    // Both choices differ from the bounds held, 1.0 and 0.10, so a Cancel that stored them would
    // show below.
    dialog.findChild<QComboBox*>("mostCombo")->setCurrentText("0.90");
    dialog.findChild<QComboBox*>("leastCombo")->setCurrentText("0.00");
    Press(&dialog, "cancelButton");
  });
  w.frame->TakeTresh();
  QCOMPARE(w.frame->Session().Bounds.MINUT, 0.10f);
  QCOMPARE(w.frame->Session().Bounds.MAXUT, 1.0f);
  QVERIFY(answerer.unexpected.isEmpty());
  QVERIFY(answerer.Pending().isEmpty());
}

void FunctionDialogsTest::transferDialogAmounts_data() {
  QTest::addColumn<int>("dir");
  QTest::addColumn<int>("scrollTo");  // -1: leave the bar where it starts
  QTest::addColumn<int>("answer");
  QTest::addColumn<float>("amount");
  QTest::newRow("full amount") << 1 << -1 << 0 << 0.237f;
  QTest::newRow("scrolled to the bottom") << 1 << 23 << -1 << 0.237f;
  // Each step takes a hundredth off: 23 - 3 = 20 gives 0.20. An unmoved bar keeps the exact 0.237
  // instead of the 0.23 displayed.
  QTest::newRow("scrolled down by 3") << 1 << 3 << 0 << 0.20f;
  QTest::newRow("fall, full amount") << 0 << -1 << 0 << 0.237f;
  // For a fall the zero end of the bar is the top, so position 0 means no transfer: the answer is
  // -1 and the table keeps its amount.
  QTest::newRow("fall, scrolled to the top") << 0 << 0 << -1 << 0.237f;
}

void FunctionDialogsTest::transferDialogAmounts() {
  QFETCH(int, dir);
  QFETCH(int, scrollTo);
  QFETCH(int, answer);
  QFETCH(float, amount);
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem, {{"Weight", 1, {0, 0.5f}}, {"Price", 1, {0, 0.5f}}}, {{10, 10}, {0, 0}}, {0, 1});
  Workspace w(work);
  w.frame->Session().ActChild = 0;
  w.frame->Change();
  MaximumTransfer table;
  table.DeltaUT = {0.237f};
  // Despite its name this holds a criterion's index: 1 is Price, the name the candidate list
  // shows.
  table.alternativeIndex = {1};
  int chosen = -1;
  TransferDialog dialog(w.frame, w.frame->Chart(0), problem.criteria.data(), &table, &chosen, dir);
  QCOMPARE(dialog.findChild<QListWidget*>("candidateList")->item(0)->text(),
           dir == 1 ? QString("+0.23 for Price") : QString("-0.23 for Price"));
  QCOMPARE(TextOf(&dialog, "increaseAmount"), dir == 1 ? QString("+0.23") : QString("----"));
  QCOMPARE(TextOf(&dialog, "decreaseAmount"), dir == 1 ? QString("----") : QString("-0.23"));
  UtilityChart& shown = *w.frame->Chart(1);
  QCOMPARE(shown.CompMaxON, 1);
  QVERIFY(!w.frame->WindowOf(1)->isMinimized());
  // The preview moves by the exact amount, 0.5 + 0.237 = 0.737 for a rise, although the texts cut
  // it to 0.23.
  QCOMPARE(shown.MemUT.back(), dir == 1 ? 0.5f + 0.237f : 0.5f - 0.237f);
  auto* bar = dialog.findChild<QScrollBar*>("amountScroll");
  QCOMPARE(bar->maximum(), 23);
  if (scrollTo >= 0) bar->setValue(scrollTo);
  Press(&dialog, "changeButton");
  // The answer is a row of the table, not a criterion: Price is criterion 1 but row 0.
  QCOMPARE(chosen, answer);
  QCOMPARE(table.DeltaUT[0], amount);
  QCOMPARE(shown.CompMaxON, 0);
  QVERIFY(w.frame->WindowOf(1)->isMinimized());
  QCOMPARE(problem.criteria[1].utilities[1], 0.5f);  // the dialog itself moves nothing
}

void FunctionDialogsTest::compensationNamesUnnamedCriteria() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem,
            {{"A", 1, {0, 0.25f}}, {"B", 1, {0, 0.25f}}, {"C", 1, {0, 0.25f}}, {"", 1, {0, 0.25f}}},
            {{10, 10, 10, 10}, {0, 0, 0, 0}}, {0, 1});
  Workspace w(work);
  int chosen = -2;
  CompensationDialog dialog(w.frame, w.frame->Chart(0), problem.criteria.data(), {1, 3}, 1, &chosen);
  auto* list = dialog.findChild<QListWidget*>("candidateList");
  QCOMPARE(list->item(0)->text(), QString("B"));
  // An unnamed criterion is shown by its zero-based index, so the fourth one reads 3.
  QCOMPARE(list->item(1)->text(), QString("Crit 3"));
  list->setCurrentRow(1);
  Press(&dialog, "showButton");  // Show: the candidate's maximum would fall by 0.01
  QCOMPARE(w.frame->Chart(3)->Modified.back(), 0.25f - 0.01f);
  Press(&dialog, "changeButton");
  // Unlike the transfer dialog, this one answers with the criterion's index: row 1 of {1, 3} is
  // criterion 3.
  QCOMPARE(chosen, 3);
  // The previewed curve must be gone once the dialog is answered.
  QVERIFY(w.frame->Chart(3)->Modified.empty());
}

void FunctionDialogsTest::fixedTransferOnTheLastBreakpoint() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(0, 2);  // Price's maximum
  UtilityChart& chart = *w.frame->Chart(0);
  QCOMPARE(chart.BreakToMove, 2);
  ModalAnswerer answerer;
  QStringList offered;
  // The handler runs while Press on upButton is still waiting, so the list captured by reference
  // is filled when that call returns.
  OnDialog<CompensationDialog>(answerer, "compensation", [&offered](CompensationDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>("candidateList");
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->setCurrentRow(1);
    Press(&dialog, "changeButton");
  });
  Press(chart.Button, "upButton");
  QCOMPARE(offered, (QStringList{"Crit 1", "Comfort"}));
  // Raising Price from 0.30 to 0.31 takes the same 0.01 from Comfort, the row chosen, so the sum
  // of the two maxima stays 0.50.
  QCOMPARE(problem.criteria[0].utilities[2], 0.3f + 0.01f);
  QCOMPARE(problem.criteria[2].utilities[1], 0.2f - 0.01f);
  QVERIFY(answerer.unexpected.isEmpty());
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(FunctionDialogsTest)
#include "function_dialogs_test.moc"
