// The analysis dialogs of the workspace answered as a user would: the value,
// bounds, transfer and compensation dialogs.
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QtTest>

#include "workspace_fixture.h"

class FunctionDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void valueDialogOffersTheRange();
  void boundsDialogListsHundredths_data();
  void boundsDialogListsHundredths();
  void advancedTakesOnlyBoundsBeyondTheUtilities();
  void transferDialogAmounts_data();
  void transferDialogAmounts();
  void compensationNamesUnnamedCriteria();
  void fixedTransferOnTheLastBreakpoint();
};

void FunctionDialogsTest::valueDialogOffersTheRange() {
  JumpDialog up(nullptr, 0.2f, 0.25f, 5, 1);
  QCOMPARE(up.windowTitle(), QString("Increase "));
  auto* slider = up.findChild<QSlider*>("valueSlider");
  QCOMPARE(slider->maximum(), 4);
  QCOMPARE(slider->value(), 0);
  QCOMPARE(up.findChild<QLabel*>("valueShown")->text(), QString("0.250"));
  // The ends of the range stand at the ends of the slider, the larger at the top.
  QCOMPARE(up.findChild<QLabel*>("topValue")->text(), QString("0.250"));
  QCOMPARE(up.findChild<QLabel*>("bottomValue")->text(), QString("0.200"));
  QStringList offered;
  for (int p = 0; p <= slider->maximum(); ++p) offered << QString::asprintf("%.3f", up.ValueAt(p));
  QCOMPARE(offered, (QStringList{"0.250", "0.230", "0.220", "0.210", "0.200"}));
  slider->setValue(slider->maximum());
  QCOMPARE(up.findChild<QLabel*>("valueShown")->text(), QString("0.200"));
  Press(&up, "changeButton");
  QCOMPARE(up.Chosen(), std::optional<float>(0.2f));

  JumpDialog down(nullptr, 0.3f, 0.2f, 2, 2);
  QCOMPARE(down.windowTitle(), QString("Decrease "));
  auto* downSlider = down.findChild<QSlider*>("valueSlider");
  QCOMPARE(downSlider->value(), downSlider->maximum());
  QCOMPARE(down.findChild<QLabel*>("valueShown")->text(), QString("0.200"));
  QCOMPARE(down.ValueAt(0), 0.3f);
  Press(&down, "cancelButton");
  QVERIFY(!down.Chosen());
  // Wide enough for its whole caption beside a title bar's three buttons, and nothing to scroll.
  for (JumpDialog* dialog : {&up, &down}) {
    dialog->show();
    const int buttons = 3 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY(dialog->width() >= dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + buttons);
    QVERIFY(!dialog->findChild<QScrollArea*>());
  }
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
  BoundsDialog dialog(nullptr, maximum, minimum, BoundsChoice{lower, upper});
  QCOMPARE(dialog.windowTitle(), QString("Set values for sensitivity analysis"));
  auto* most = dialog.findChild<QComboBox*>("mostCombo");
  auto* least = dialog.findChild<QComboBox*>("leastCombo");
  QCOMPARE(most->itemText(0), firstUpper);
  QCOMPARE(most->itemText(most->count() - 1), QString("1.00"));
  QCOMPARE(least->itemText(0), firstLower);
  QCOMPARE(least->itemText(least->count() - 1), QString("0.00"));
  Press(&dialog, "setButton");
  QVERIFY(dialog.Chosen());
  QCOMPARE(dialog.Chosen()->most, setUpper);
  QCOMPARE(dialog.Chosen()->least, setLower);
}

// Set values takes a bound only where it lies beyond the utilities it bounds,
// and judges the functions from where they are: the Kendall reference that a
// step lowered is their coefficient again.
void FunctionDialogsTest::advancedTakesOnlyBoundsBeyondTheUtilities() {
  FakePlatform platform;
  ProblemDocument work;
  Problem& problem = work.problem();
  // Reference utilities 0.75 (A) and 0.5 (B); X's inner breakpoint lowered to 0 ties them.
  MakeModel(problem, {{"X", 1, {0, 0.25f, 0.5f}}, {"Y", 1, {0, 0.5f}}}, {{5, 10}, {10, 0}}, {0, 1});
  Workspace w(work);
  FunctionEditSession& session = w.frame->Session();
  QVERIFY(session.Select(0, 1));
  session.SetStep(0.25f);
  session.Step(kDown);  // to 0: A ties with B
  session.Step(kUp);    // back to 0.25
  QCOMPARE(session.Kendall(), 1.0f);
  QVERIFY(session.KendallReference() < 1.0f);  // lowered by the tie, not raised again
  ModalAnswerer answerer;
  OnDialog<BoundsDialog>(answerer, "bounds", [](BoundsDialog& dialog) {
    dialog.findChild<QComboBox*>("leastCombo")->setCurrentText("0.10");
    Press(&dialog, "setButton");
  });
  w.frame->SetSensitivityValues();
  QCOMPARE(session.Bounds().leastUtility, 0.10f);
  QCOMPARE(session.Bounds().mostUtility, 1.0f);
  QCOMPARE(session.KendallReference(), 1.0f);  // refreshed from the functions
  OnDialog<BoundsDialog>(answerer, "bounds", [](BoundsDialog& dialog) {
    dialog.findChild<QComboBox*>("mostCombo")->setCurrentText("0.90");
    dialog.findChild<QComboBox*>("leastCombo")->setCurrentText("0.00");
    Press(&dialog, "cancelButton");
  });
  w.frame->SetSensitivityValues();
  QCOMPARE(session.Bounds().leastUtility, 0.10f);
  QCOMPARE(session.Bounds().mostUtility, 1.0f);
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
  QTest::newRow("scrolled down by 3") << 1 << 3 << 0 << 0.20f;
  QTest::newRow("fall, full amount") << 0 << -1 << 0 << 0.237f;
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
  FunctionEditSession& session = w.frame->Session();
  MaximumTransfer table;
  table.amount = {0.237f};
  table.criterion = {1};
  TransferDialog dialog(w.frame, session, table, dir);
  QCOMPARE(dialog.findChild<QListWidget*>("candidateList")->item(0)->text(),
           dir == 1 ? QString("+0.23 for Price") : QString("-0.23 for Price"));
  QCOMPARE(TextOf(&dialog, "increaseAmount"), dir == 1 ? QString("+0.23") : QString("----"));
  QCOMPARE(TextOf(&dialog, "decreaseAmount"), dir == 1 ? QString("----") : QString("-0.23"));
  // Price's chart shows the transfer's preview, beside the dialog.
  QVERIFY(!w.frame->WindowOf(1)->isMinimized());
  QCOMPARE(session.PreviewLookOf(1), FunctionEditSession::PreviewLook::kSolid);
  QCOMPARE(session.Preview(1).back(), dir == 1 ? 0.5f + 0.237f : 0.5f - 0.237f);
  auto* bar = dialog.findChild<QScrollBar*>("amountScroll");
  QCOMPARE(bar->maximum(), 23);
  if (scrollTo >= 0) bar->setValue(scrollTo);
  Press(&dialog, "changeButton");
  QCOMPARE(dialog.Chosen(), answer);
  QCOMPARE(table.amount[0], amount);
  QVERIFY(session.Preview(1).empty());
  QCOMPARE(problem.criteria[1].utilities[1], 0.5f);  // the dialog itself moves nothing
}

void FunctionDialogsTest::compensationNamesUnnamedCriteria() {
  ProblemDocument work;
  Problem& problem = work.problem();
  MakeModel(problem,
            {{"A", 1, {0, 0.25f}}, {"B", 1, {0, 0.25f}}, {"C", 1, {0, 0.25f}}, {"", 1, {0, 0.25f}}},
            {{10, 10, 10, 10}, {0, 0, 0, 0}}, {0, 1});
  Workspace w(work);
  FunctionEditSession& session = w.frame->Session();
  CompensationDialog dialog(w.frame, session, {1, 3}, 1);
  auto* list = dialog.findChild<QListWidget*>("candidateList");
  QCOMPARE(list->item(0)->text(), QString("B"));
  QCOMPARE(list->item(1)->text(), QString("Crit 3"));
  list->setCurrentRow(1);
  Press(&dialog, "showButton");  // Show: the candidate's maximum would fall by 0.01, dotted
  QCOMPARE(session.Preview(3).back(), 0.25f - 0.01f);
  QCOMPARE(session.PreviewLookOf(3), FunctionEditSession::PreviewLook::kDotted);
  Press(&dialog, "changeButton");
  QCOMPARE(dialog.Chosen(), 3);
  QVERIFY(session.Preview(3).empty());
}

void FunctionDialogsTest::fixedTransferOnTheLastBreakpoint() {
  ProblemDocument work;
  Problem& problem = work.problem();
  ThreeCriteria(problem);
  Workspace w(work);
  w.OpenEdit(0, 2);  // Price's maximum
  QVERIFY(w.frame->Session().MaximumSelected());
  ModalAnswerer answerer;
  QStringList offered;
  OnDialog<CompensationDialog>(answerer, "compensation", [&offered](CompensationDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>("candidateList");
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    list->setCurrentRow(1);
    Press(&dialog, "changeButton");
  });
  Press(w.frame->Inspector(), "upButton");
  QCOMPARE(offered, (QStringList{"Crit 1", "Comfort"}));
  QCOMPARE(problem.criteria[0].utilities[2], 0.3f + 0.01f);
  QCOMPARE(problem.criteria[2].utilities[1], 0.2f - 0.01f);
  QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(FunctionDialogsTest)
#include "function_dialogs_test.moc"
