// The problem editor dialogs driven through their controls, on small problems
// built in each test.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "app/criterion_dialog.h"
#include "app/criterion_values_dialog.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/problem_editor.h"
#include "app/rename_dialog.h"
#include "app/values_editor.h"
#include "desktop/help.h"
#include "dialog_driving.h"
#include "functions/utility_chart_painter.h"
#include "functions/utility_shape.h"
#include "model/problem.h"
#include "support/fake_platform.h"

namespace {

void Build(MAIN& problem, const QStringList& criteria, const QStringList& alternatives) {
  for (const QString& name : criteria) QVERIFY(problem.AppendCrit(name.toStdString()));
  for (const QString& name : alternatives) QVERIFY(problem.AppendAlt(name.toStdString()));
}

QStringList Lines(QWidget* dialog, int list) {
  QStringList lines;
  auto* box = Control<QListWidget>(dialog, list);
  for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
  return lines;
}

QStringList CriterionNames(const MAIN& problem) {
  QStringList names;
  for (int j = 0; j < problem.CrNumber; ++j) names << QString::fromStdString(problem.Crit[j].CritName);
  return names;
}

QStringList AlternativeNames(const MAIN& problem) {
  QStringList names;
  for (int i = 0; i < problem.AlNumber; ++i) names << QString::fromStdString(problem.Alt[i].Name);
  return names;
}

int SelectedRow(QWidget* dialog, int list) {
  const auto items = Control<QListWidget>(dialog, list)->selectedItems();
  return items.isEmpty() ? -1 : Control<QListWidget>(dialog, list)->row(items.first());
}

void Click(QWidget* dialog, int button) { Control<QAbstractButton>(dialog, button)->click(); }

void ShowActive(QWidget* dialog) {
  dialog->show();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// 38 letters and a two-byte letter: 39 characters but 40 bytes.
const QString kLongName = QString(38, u'a') + QStringLiteral("é");
const QString kLongNameCut = QString(38, u'a');

}  // namespace

class ProblemEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { StopAnsweringModals(); }
  void addRefusesListedNames_data();
  void addRefusesListedNames();
  void keyboardAddsAndDeletes();
  void tabOrderFollowsTheForm_data();
  void tabOrderFollowsTheForm();
  void openingCasesCriterionNamesByUse();
  void changeOfUseRecasesTheEntry_data();
  void changeOfUseRecasesTheEntry();
  void deleteAsksFirst_data();
  void deleteAsksFirst();
  void switchingListsKeepsEachSelection();
  void openingNeedsCriteriaAndAlternatives();
  void criterionFieldsApplyOnClose_data();
  void criterionFieldsApplyOnClose();
  void breakpointsField_data();
  void breakpointsField();
  void functionButton_data();
  void functionButton();
  void boundsAndDigits_data();
  void boundsAndDigits();
  void valuesEditorShowsOneLinePerCriterion();
  void valuesEditorCompletesAShortAlternative();
  void valuesEditorNumberCheck_data();
  void valuesEditorNumberCheck();
  void prevAndNextStopAtTheEnds_data();
  void prevAndNextStopAtTheEnds();
  void renameRule_data();
  void renameRule();
  void renameFromValuesEditorRetitles();
  void problemBuiltInDialogsSurvivesSaveAndOpen();
  void editCommandEditsTheWindowsProblem();
  void helpButtonsOpenTheirPage_data();
  void helpButtonsOpenTheirPage();
};

void ProblemEditorTest::addRefusesListedNames_data() {
  QTest::addColumn<bool>("alternatives");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("alternativesAfter");
  QTest::addColumn<QStringList>("criteriaAfter");
  QTest::addColumn<QString>("fieldAfter");
  QTest::addColumn<int>("funcOkAfter");

  const QStringList alts{"Audi"}, crits{"PRICE"};
  QTest::addRow("alternative listed in other case") << true << "audi" << alts << crits << "audi" << 1;
  QTest::addRow("criterion listed in other case") << false << "Price" << alts << crits << "Price" << 1;
  QTest::addRow("new alternative invalidates the model")
      << true << "BMW" << QStringList{"Audi", "BMW"} << crits << "" << 0;
  QTest::addRow("new criterion listed as typed") << false << "Speed" << alts << QStringList{"PRICE", "Speed"} << ""
                                                 << 1;
  QTest::addRow("name of the other list") << false << "AUDI" << alts << QStringList{"PRICE", "AUDI"} << "" << 1;
  QTest::addRow("empty name") << true << "" << alts << crits << "" << 1;
  QTest::addRow("cut on a character boundary")
      << true << kLongName << QStringList{"Audi", kLongNameCut} << crits << "" << 0;
}

void ProblemEditorTest::addRefusesListedNames() {
  QFETCH(bool, alternatives);
  QFETCH(QString, typed);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.FuncOK = 1;
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  if (!alternatives) Click(&dialog, 112);
  TypeInto(Control(&dialog, 113), typed);
  Click(&dialog, 103);

  QTEST(Lines(&dialog, 106), "alternativesAfter");
  QTEST(Lines(&dialog, 108), "criteriaAfter");
  QTEST(AlternativeNames(problem), "alternativesAfter");
  QTEST(CriterionNames(problem), "criteriaAfter");
  QTEST(Control<QLineEdit>(&dialog, 113)->text(), "fieldAfter");
  QTEST(problem.FuncOK, "funcOkAfter");
  QVERIFY(platform.messages.empty());
  for (int i = 0; i < problem.AlNumber; ++i) QCOMPARE(problem.Alt[i].CritNumber, problem.CrNumber);
}

void ProblemEditorTest::keyboardAddsAndDeletes() {
  FakePlatform platform;
  MAIN problem;
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  auto* field = Control<QLineEdit>(&dialog, 113);
  TypeInto(field, "Audi");
  QTest::keyClick(field, Qt::Key_Return);
  TypeInto(field, "BMW");
  QTest::keyClick(field, Qt::Key_Enter);
  QCOMPARE(AlternativeNames(problem), (QStringList{"Audi", "BMW"}));
  QCOMPARE(Lines(&dialog, 106), (QStringList{"Audi", "BMW"}));
  QVERIFY(dialog.isVisible());

  auto* list = Control<QListWidget>(&dialog, 106);
  ClickLine(list, 0);
  platform.answers = {1};
  QTest::keyClick(list, Qt::Key_Delete);
  QCOMPARE(platform.Texts(), (std::vector<std::string>{"Delete alternative \nAudi ?"}));
  QCOMPARE(AlternativeNames(problem), QStringList{"BMW"});
  QCOMPARE(Lines(&dialog, 106), QStringList{"BMW"});

  // Return on a list opens the selected entry, as Edit does.
  Click(&dialog, 112);
  TypeInto(field, "Price");
  QTest::keyClick(field, Qt::Key_Return);
  ClickLine(Control<QListWidget>(&dialog, 108), 0);
  bool opened = false;
  WhenModal<XCritDial>([&](XCritDial* critDialog) {
    opened = true;
    critDialog->accept();
  });
  QTest::keyClick(Control(&dialog, 108), Qt::Key_Return);
  QVERIFY(opened);
}

void ProblemEditorTest::tabOrderFollowsTheForm_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("order");

  // Of a group of radio buttons only the checked one takes a tab stop.
  QTest::addRow("list editor") << "edition"
                               << QStringList{"id113", "id111", "id106", "id108", "id103", "id104", "id105", "id110",
                                              "id107", "id113"};
  QTest::addRow("criterion") << "criterion"
                             << QStringList{"id110", "id111", "id113", "id103", "id107", "id115", "id109", "id106",
                                            "id121", "id110"};
  QTest::addRow("criterion values") << "values"
                                    << QStringList{"id115", "id111", "id116", "id112", "id119", "id107", "id126",
                                                   "id115"};
  QTest::addRow("values editor") << "alternative"
                                 << QStringList{"id101", "id102", "id105", "id113", "id109", "id104", "id110", "id106",
                                                "id101"};
  QTest::addRow("rename") << "rename" << QStringList{"id101", "id105", "id106", "id101"};
}

void ProblemEditorTest::tabOrderFollowsTheForm() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, order);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi"});
  QListWidget alternatives;
  alternatives.addItem("Audi");
  int changed = 0;
  std::unique_ptr<QDialog> shown;
  if (dialog == "edition") shown = std::make_unique<XEditDial>(nullptr, problem);
  if (dialog == "criterion") shown = std::make_unique<XCritDial>(nullptr, problem, problem.Crit[0], &changed);
  if (dialog == "values") shown = std::make_unique<XMoreInfo>(nullptr, problem, problem.Crit[0]);
  if (dialog == "alternative") shown = std::make_unique<XEditAlt>(nullptr, problem, 0, &alternatives);
  if (dialog == "rename") shown = std::make_unique<ChangeAltName>(nullptr, problem.Alt[0], &alternatives, 0, &changed);
  QVERIFY(shown);
  ShowActive(shown.get());
  Control(shown.get(), order.first().mid(2).toInt())->setFocus();
  QStringList visited{QApplication::focusWidget()->objectName()};
  while (visited.size() < order.size()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, order);
}

void ProblemEditorTest::openingCasesCriterionNamesByUse() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"Price", "Weight", "straße"}, {});
  problem.Crit[1].Active = 0;
  XEditDial dialog(nullptr, problem);
  const QStringList expected{"PRICE", "weight", "STRASSE"};
  QCOMPARE(Lines(&dialog, 108), expected);
  QCOMPARE(CriterionNames(problem), expected);
  QCOMPARE(SelectedRow(&dialog, 108), -1);
  QCOMPARE(SelectedRow(&dialog, 106), -1);
  QVERIFY(Control<QRadioButton>(&dialog, 111)->isChecked());
}

void ProblemEditorTest::changeOfUseRecasesTheEntry_data() {
  QTest::addColumn<bool>("usedBefore");
  QTest::addColumn<int>("statusButton");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("funcOk");

  QTest::addRow("don't use: small letters at once") << true << 108 << "" << "price" << 0;
  QTest::addRow("use: capitals at once") << false << 107 << "" << "PRICE" << 0;
  QTest::addRow("the unit alone changes neither") << true << 0 << "EUR" << "PRICE" << 1;
  QTest::addRow("use of a used criterion changes nothing") << true << 107 << "" << "PRICE" << 1;
}

void ProblemEditorTest::changeOfUseRecasesTheEntry() {
  QFETCH(bool, usedBefore);
  QFETCH(int, statusButton);
  QFETCH(QString, unit);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"Price", "Speed"}, {"Audi"});
  problem.Crit[0].Active = usedBefore;
  problem.FuncOK = 1;
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  ClickLine(Control<QListWidget>(&dialog, 108), 0);
  bool opened = false;
  WhenModal<XCritDial>([&](XCritDial* critDialog) {
    opened = true;
    if (statusButton) Click(critDialog, statusButton);
    if (!unit.isEmpty()) TypeInto(Control(critDialog, 111), unit);
    Click(critDialog, 115);
  });
  Click(&dialog, 105);

  QVERIFY(opened);
  QTEST(Lines(&dialog, 108).first(), "line");
  QTEST(QString::fromStdString(problem.Crit[0].CritName), "line");
  QTEST(problem.FuncOK, "funcOk");
  QCOMPARE(SelectedRow(&dialog, 108), 0);
  QCOMPARE(QString::fromStdString(problem.Crit[0].CritUnit), unit);
  QCOMPARE(Lines(&dialog, 108).size(), 2);
}

void ProblemEditorTest::deleteAsksFirst_data() {
  QTest::addColumn<bool>("alternatives");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QStringList>("alternativesAfter");
  QTest::addColumn<QStringList>("criteriaAfter");
  QTest::addColumn<int>("funcOk");

  const QStringList alts{"A very long alternative name", "BMW"}, crits{"PRICE", "SPEED"};
  QTest::addRow("alternative, yes") << true << 0 << 1 << "Delete alternative \nA very long alt ?"
                                    << QStringList{"BMW"} << crits << 0;
  QTest::addRow("alternative, no") << true << 0 << 0 << "Delete alternative \nA very long alt ?" << alts << crits
                                   << 1;
  QTest::addRow("criterion, yes") << false << 1 << 1 << "Delete criterion\nSPEED ?" << alts << QStringList{"PRICE"}
                                  << 0;
  QTest::addRow("criterion, no") << false << 1 << 0 << "Delete criterion\nSPEED ?" << alts << crits << 1;
  QTest::addRow("no selection asks nothing") << true << -1 << 1 << "" << alts << crits << 1;
}

void ProblemEditorTest::deleteAsksFirst() {
  QFETCH(bool, alternatives);
  QFETCH(int, row);
  QFETCH(int, answer);
  QFETCH(QString, question);
  FakePlatform platform;
  platform.answers = {answer};
  MAIN problem;
  Build(problem, {"PRICE", "SPEED"}, {"A very long alternative name", "BMW"});
  problem.Alt[0][1] = 5;
  problem.Alt[1][1] = 7;
  problem.FuncOK = 1;
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  const int list = alternatives ? 106 : 108;
  Click(&dialog, alternatives ? 111 : 112);
  if (row >= 0) ClickLine(Control<QListWidget>(&dialog, list), row);
  Click(&dialog, 104);

  if (question.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    QCOMPARE(platform.messages.size(), size_t{1});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Question);
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&dialog));
    QCOMPARE(QString::fromStdString(platform.messages[0].text), question);
  }
  QTEST(Lines(&dialog, 106), "alternativesAfter");
  QTEST(Lines(&dialog, 108), "criteriaAfter");
  QTEST(AlternativeNames(problem), "alternativesAfter");
  QTEST(CriterionNames(problem), "criteriaAfter");
  QTEST(problem.FuncOK, "funcOk");
  // A deleted criterion takes its evaluations with it.
  for (int i = 0; i < problem.AlNumber; ++i) QCOMPARE(problem.Alt[i].CritNumber, problem.CrNumber);
  if (problem.CrNumber == 2) QCOMPARE(problem.Alt[problem.AlNumber - 1][1], 7.0f);
}

void ProblemEditorTest::switchingListsKeepsEachSelection() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"X", "Y"}, {"A", "B", "C"});
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  ClickLine(Control<QListWidget>(&dialog, 106), 2);
  QCOMPARE(SelectedRow(&dialog, 106), 2);

  Click(&dialog, 112);
  QCOMPARE(SelectedRow(&dialog, 106), -1);
  QCOMPARE(SelectedRow(&dialog, 108), 0);
  QVERIFY(Control<QListWidget>(&dialog, 108)->hasFocus());
  ClickLine(Control<QListWidget>(&dialog, 108), 1);

  Click(&dialog, 111);
  QCOMPARE(SelectedRow(&dialog, 106), 2);
  QCOMPARE(SelectedRow(&dialog, 108), -1);
  QVERIFY(Control<QListWidget>(&dialog, 106)->hasFocus());

  // Clicking into the other list makes it the active one.
  ClickLine(Control<QListWidget>(&dialog, 108), 0);
  QVERIFY(Control<QRadioButton>(&dialog, 112)->isChecked());
  QCOMPARE(SelectedRow(&dialog, 108), 0);
  QCOMPARE(SelectedRow(&dialog, 106), -1);
  ClickLine(Control<QListWidget>(&dialog, 106), 1);
  QVERIFY(Control<QRadioButton>(&dialog, 111)->isChecked());
  QCOMPARE(SelectedRow(&dialog, 106), 1);
  QCOMPARE(SelectedRow(&dialog, 108), -1);
}

void ProblemEditorTest::openingNeedsCriteriaAndAlternatives() {
  FakePlatform platform;
  MAIN noCriteria;
  Build(noCriteria, {}, {"Audi"});
  XEditDial dialog(nullptr, noCriteria);
  ShowActive(&dialog);
  DoubleClickLine(Control<QListWidget>(&dialog, 106), 0);
  QCOMPARE(platform.messages.size(), size_t{1});
  QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
  QCOMPARE(platform.messages[0].text, std::string("No criteria defined!"));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);

  MAIN noAlternatives;
  Build(noAlternatives, {"PRICE"}, {});
  int changed = 0;
  XCritDial critDialog(nullptr, noAlternatives, noAlternatives.Crit[0], &changed);
  Click(&critDialog, 106);
  QCOMPARE(platform.messages.size(), size_t{2});
  QCOMPARE(platform.messages[1].kind, kor::MessageKind::SystemInfo);
  QCOMPARE(platform.messages[1].text, std::string("No alternative!"));
}

void ProblemEditorTest::criterionFieldsApplyOnClose_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<int>("kindButton");
  QTest::addColumn<int>("closeKey");
  QTest::addColumn<QString>("nameAfter");
  QTest::addColumn<QString>("unitAfter");
  QTest::addColumn<int>("kindAfter");
  QTest::addColumn<int>("changed");
  QTest::addColumn<int>("funcOk");

  const int main = 0, escape = Qt::Key_Escape, enter = Qt::Key_Return;
  QTest::addRow("new name redraws the entry") << "Speed" << "" << 0 << main << "Speed" << "EUR" << 1 << 1 << 1;
  QTest::addRow("empty name and unit keep the old ones") << "" << "" << 0 << main << "PRICE" << "EUR" << 1 << 0 << 1;
  QTest::addRow("name cut on a character boundary")
      << kLongName << "" << 0 << main << kLongNameCut << "EUR" << 1 << 1 << 1;
  QTest::addRow("unit cut on a character boundary")
      << "PRICE" << "€€€€" << 0 << main << "PRICE" << "€€€" << 1 << 0 << 1;
  QTest::addRow("cost invalidates the model") << "PRICE" << "" << 104 << main << "PRICE" << "EUR" << 0 << 0 << 0;
  QTest::addRow("closing by Escape applies too") << "Speed" << "" << 104 << escape << "Speed" << "EUR" << 0 << 1 << 0;
  QTest::addRow("Enter closes by Main") << "Speed" << "USD" << 0 << enter << "Speed" << "USD" << 1 << 1 << 1;
}

void ProblemEditorTest::criterionFieldsApplyOnClose() {
  QFETCH(QString, name);
  QFETCH(QString, unit);
  QFETCH(int, kindButton);
  QFETCH(int, closeKey);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.Crit[0].DefUnit("EUR");
  problem.FuncOK = 1;
  int changed = 0;
  XCritDial dialog(nullptr, problem, problem.Crit[0], &changed);
  ShowActive(&dialog);
  QCOMPARE(Control<QLineEdit>(&dialog, 110)->text(), QString("PRICE"));
  QCOMPARE(Control<QLineEdit>(&dialog, 113)->text(), QString("2"));
  QVERIFY(Control<QRadioButton>(&dialog, 103)->isChecked());
  QVERIFY(Control<QRadioButton>(&dialog, 107)->isChecked());
  TypeInto(Control(&dialog, 111), unit);
  TypeInto(Control(&dialog, 110), name);
  if (kindButton) Click(&dialog, kindButton);
  QCOMPARE(problem.Crit[0].CrKind, 1);  // the direction waits for the close
  if (closeKey)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));
  else
    Click(&dialog, 115);

  QVERIFY(!dialog.isVisible());
  QTEST(QString::fromStdString(problem.Crit[0].CritName), "nameAfter");
  QTEST(QString::fromStdString(problem.Crit[0].CritUnit), "unitAfter");
  QTEST(problem.Crit[0].CrKind, "kindAfter");
  QTEST(changed, "changed");
  QTEST(problem.FuncOK, "funcOk");
}

void ProblemEditorTest::breakpointsField_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("breaks");
  QTest::addColumn<int>("funcOk");

  QTest::addRow("0 is ignored") << "0" << 3 << 1;
  QTest::addRow("1 is ignored") << "1" << 3 << 1;
  QTest::addRow("a negative number is ignored") << "-4" << 3 << 1;
  QTest::addRow("text is ignored") << "abc" << 3 << 1;
  QTest::addRow("a number with text is ignored") << "5x" << 3 << 1;
  QTest::addRow("empty is ignored") << "" << 3 << 1;
  QTest::addRow("the same number changes nothing") << "3" << 3 << 1;
  QTest::addRow("a new number invalidates the model") << "5" << 5 << 0;
  QTest::addRow("nine still fits the problem file") << "9" << 9 << 0;
  QTest::addRow("ten would not read back") << "10" << 3 << 1;
}

void ProblemEditorTest::breakpointsField() {
  QFETCH(QString, text);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.Crit[0].SetBreaks(3);
  problem.FuncOK = 1;
  int changed = 0;
  XCritDial dialog(nullptr, problem, problem.Crit[0], &changed);
  ShowActive(&dialog);
  TypeInto(Control(&dialog, 113), text);
  Click(&dialog, 115);
  QTEST(problem.Crit[0].Breaks, "breaks");
  QTEST(problem.FuncOK, "funcOk");
  QCOMPARE(changed, 0);
  QVERIFY(platform.messages.empty());
}

void ProblemEditorTest::functionButton_data() {
  QTest::addColumn<int>("funcOk");
  QTest::addColumn<int>("criteriaInUse");
  QTest::addColumn<bool>("chart");

  QTest::addRow("no accepted model") << 0 << 1 << false;
  QTest::addRow("criteria in use not known") << 1 << -1 << false;
  QTest::addRow("valid model") << 1 << 1 << true;
}

void ProblemEditorTest::functionButton() {
  QFETCH(int, funcOk);
  QFETCH(int, criteriaInUse);
  QFETCH(bool, chart);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  CRIT& price = problem.Crit[0];
  price.SetBreaks(3);
  price.SetMinVal(10);
  price.SetMaxVal(30);
  price.SetUtType(0);
  QVERIFY(price.ProduceAlfa());
  price.UTValue[1] = 0.2f;
  price.UTValue[2] = 0.5f;
  problem.FuncOK = funcOk;
  problem.UCrNumber = criteriaInUse;
  int changed = 0;
  XCritDial dialog(nullptr, problem, price, &changed);
  ShowActive(&dialog);
  auto* button = Control<QPushButton>(&dialog, 109);
  button->click();

  if (!chart) {
    QCOMPARE(platform.Texts(), std::vector<std::string>{"Function unknown"});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::SystemInfo);
    QCOMPARE(dialog.Chart(), nullptr);
    QVERIFY(!button->isChecked());
    return;
  }
  QVERIFY(platform.messages.empty());
  auto* shape = qobject_cast<UTShape*>(dialog.Chart());
  QVERIFY(shape);
  QCOMPARE(shape->windowTitle(), QString("TEST"));
  QCOMPARE(shape->parentWidget(), &dialog);
  QVERIFY(shape->isVisible());
  QCOMPARE(shape->DataC, &price);
  // Drawn exactly as a chart of the function workspace of that size.
  QImage expected(shape->size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    DrawUtilityChart(painter, expected.rect(), price, ScreenChartStyle());
  }
  QCOMPARE(shape->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
  QVERIFY(button->isChecked());
  button->click();
  QCOMPARE(dialog.Chart(), shape);
  QCOMPARE(dialog.findChildren<UTShape*>().size(), 1);
  QVERIFY(button->isChecked());
}

void ProblemEditorTest::boundsAndDigits_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("minInUse");
  QTest::addColumn<float>("minUseVal");
  QTest::addColumn<int>("maxInUse");
  QTest::addColumn<float>("maxUseVal");
  QTest::addColumn<int>("digits");
  QTest::addColumn<int>("funcOk");
  QTest::addColumn<bool>("refused");

  QTest::addRow("untouched fields change nothing") << "none" << "" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << false;
  QTest::addRow("Min-> uses the found minimum") << "min" << "" << 1 << 1.234f << 0 << 0.0f << 2 << 0 << false;
  QTest::addRow("Max-> uses the found maximum") << "max" << "" << 0 << 0.0f << 1 << 9.876f << 2 << 0 << false;
  QTest::addRow("typed minimum") << "typedMin" << "2.5" << 1 << 2.5f << 0 << 0.0f << 2 << 0 << false;
  QTest::addRow("typed maximum beyond the found one") << "typedMax" << "12" << 0 << 0.0f << 1 << 12.0f << 2 << 0 << false;
  QTest::addRow("more digits keep the model") << "digits" << "3" << 0 << 0.0f << 0 << 0.0f << 3 << 1 << false;
  QTest::addRow("negative digits are ignored") << "digits" << "-1" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << false;
  // A range to use whose ends meet is refused, and the dialog stays open.
  QTest::addRow("a maximum at the found minimum") << "typedMax" << "1.234" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << true;
  QTest::addRow("one value for both ends") << "typedBoth" << "5" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << true;
}

void ProblemEditorTest::boundsAndDigits() {
  QFETCH(QString, action);
  QFETCH(QString, typed);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  problem.Alt[0][0] = 1.234f;
  problem.Alt[1][0] = 9.876f;
  QVERIFY(problem.SetMinMax());
  problem.FuncOK = 1;
  XMoreInfo dialog(nullptr, problem, problem.Crit[0]);
  ShowActive(&dialog);
  auto text = [&](int id) { return Control<QLabel>(&dialog, id) ? Control<QLabel>(&dialog, id)->text()
                                                                   : Control<QLineEdit>(&dialog, id)->text(); };
  QCOMPARE(text(109), QString("1.23"));
  QCOMPARE(text(110), QString("9.88"));
  QCOMPARE(text(111), QString("1.23"));
  QCOMPARE(text(112), QString("9.88"));
  QCOMPARE(text(122), QString("PRICE"));
  QCOMPARE(text(119), QString("2"));

  if (action == "min" || action == "max") {
    const bool min = action == "min";
    TypeInto(Control(&dialog, min ? 111 : 112), "5");
    Click(&dialog, min ? 115 : 116);
    QCOMPARE(text(min ? 111 : 112), QString(min ? "1.23" : "9.88"));
    QCOMPARE(min ? problem.Crit[0].MinUseVal : problem.Crit[0].MaxUseVal, 0.0f);
    QCOMPARE(problem.FuncOK, 0);
  } else if (action == "typedMin" || action == "typedMax") {
    TypeInto(Control(&dialog, action == "typedMin" ? 111 : 112), typed);
  } else if (action == "typedBoth") {
    TypeInto(Control(&dialog, 111), typed);
    TypeInto(Control(&dialog, 112), typed);
  } else if (action == "digits") {
    TypeInto(Control(&dialog, 119), typed);
    Control(&dialog, 111)->setFocus();  // leaving the digits field refreshes every number
    const QString min = typed == "3" ? "1.234" : "1.23";
    QCOMPARE(text(109), min);
    QCOMPARE(text(111), min);
    QCOMPARE(text(112), QString(typed == "3" ? "9.876" : "9.88"));
  }
  Click(&dialog, 107);
  QFETCH(bool, refused);
  QCOMPARE(dialog.isVisible(), refused);
  QCOMPARE(platform.Texts(), refused ? std::vector<std::string>{kEmptyRangeMessage} : std::vector<std::string>{});

  const CRIT& price = problem.Crit[0];
  QTEST(price.MinInUse, "minInUse");
  QTEST(price.MinUseVal, "minUseVal");
  QTEST(price.MaxInUse, "maxInUse");
  QTEST(price.MaxUseVal, "maxUseVal");
  QTEST(price.DigNumber, "digits");
  QTEST(problem.FuncOK, "funcOk");
  QCOMPARE(price.MinValue, 1.234f);
  QCOMPARE(price.MaxValue, 9.876f);
}

void ProblemEditorTest::valuesEditorShowsOneLinePerCriterion() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"Fuel consumption", "speed"}, {"", "Audi"});
  problem.Crit[0].DefUnit("l/100km");
  problem.Crit[1].Active = 0;
  problem.Crit[1].DigNumber = 0;
  problem.Alt[0][0] = 7.5f;
  problem.Alt[0][1] = 181.6f;
  XEditAlt editor(nullptr, problem, 0, nullptr);
  QCOMPARE(editor.windowTitle(), QString("Nonamed"));
  QCOMPARE(Lines(&editor, 101), (QStringList{"FUEL CONSUMP\t7.50", "speed\t182"}));
  QCOMPARE(SelectedRow(&editor, 101), 0);
  QCOMPARE(Control<QLineEdit>(&editor, 102)->text(), QString("7.50"));
  QCOMPARE(Control<QLineEdit>(&editor, 102)->selectedText(), QString("7.50"));
  QCOMPARE(Control<QLabel>(&editor, 107)->text(), QString("Fuel consumption"));
  QCOMPARE(Control<QLabel>(&editor, 108)->text(), QString("l/100km"));
  ClickLine(Control<QListWidget>(&editor, 101), 1);
  QCOMPARE(Control<QLineEdit>(&editor, 102)->text(), QString("182"));
  QCOMPARE(Control<QLabel>(&editor, 108)->text(), QString(10, u' '));
}

void ProblemEditorTest::valuesEditorCompletesAShortAlternative() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE", "SPEED"}, {"Audi"});
  // As a problem file may hold it: one evaluation for two criteria.
  problem.Alt[0].Value = {7.5f};
  problem.Alt[0].CritNumber = 1;
  problem.FuncOK = 1;
  XEditAlt editor(nullptr, problem, 0, nullptr);
  ShowActive(&editor);
  QCOMPARE(Lines(&editor, 101), (QStringList{"PRICE\t7.50", "SPEED\t0.00"}));
  ClickLine(Control<QListWidget>(&editor, 101), 1);
  TypeInto(Control(&editor, 102), "180");
  Control(&editor, 101)->setFocus();
  QCOMPARE(problem.Alt[0].CritNumber, 2);
  QCOMPARE(problem.Alt[0][0], 7.5f);
  QCOMPARE(problem.Alt[0][1], 180.0f);
  QCOMPARE(problem.FuncOK, 0);
  QVERIFY(platform.messages.empty());
}

void ProblemEditorTest::valuesEditorNumberCheck_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("value");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("funcOk");

  QTest::addRow("empty is 0") << "" << 0.0f << "PRICE\t0.00" << 0;
  QTest::addRow("a lone minus is 0") << "-" << 0.0f << "PRICE\t0.00" << 0;
  QTest::addRow("1.2.3 is 1.2") << "1.2.3" << 1.2f << "PRICE\t1.20" << 0;
  QTest::addRow("negative value") << "-2.25" << -2.25f << "PRICE\t-2.25" << 0;
  QTest::addRow("1e3 is ignored") << "1e3" << 7.5f << "PRICE\t7.50" << 1;
  QTest::addRow("12a is ignored") << "12a" << 7.5f << "PRICE\t7.50" << 1;
  QTest::addRow("the same value changes nothing") << "7.500" << 7.5f << "PRICE\t7.50" << 1;
}

void ProblemEditorTest::valuesEditorNumberCheck() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE", "SPEED"}, {"Audi"});
  problem.Alt[0][0] = 7.5f;
  problem.Alt[0][1] = 3;
  problem.FuncOK = 1;
  XEditAlt editor(nullptr, problem, 0, nullptr);
  ShowActive(&editor);
  QFETCH(QString, typed);
  TypeInto(Control(&editor, 102), typed);
  Control(&editor, 101)->setFocus();  // leaving the value field stores it

  QTEST(problem.Alt[0][0], "value");
  QTEST(Lines(&editor, 101).first(), "line");
  QTEST(problem.FuncOK, "funcOk");
  QCOMPARE(problem.Alt[0][1], 3.0f);
  QCOMPARE(SelectedRow(&editor, 101), 0);
  QVERIFY(platform.messages.empty());
}

void ProblemEditorTest::prevAndNextStopAtTheEnds_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("field");

  QTest::addRow("prev on the first line") << 0 << 109 << 0 << "1.00";
  QTest::addRow("next on the last line") << 2 << 104 << 2 << "3.00";
  QTest::addRow("next") << 0 << 104 << 1 << "2.00";
  QTest::addRow("prev") << 2 << 109 << 1 << "2.00";
}

void ProblemEditorTest::prevAndNextStopAtTheEnds() {
  QFETCH(int, start);
  QFETCH(int, button);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"A", "B", "C"}, {"Audi"});
  for (int j = 0; j < 3; ++j) problem.Alt[0][j] = static_cast<float>(j + 1);
  XEditAlt editor(nullptr, problem, 0, nullptr);
  ShowActive(&editor);
  ClickLine(Control<QListWidget>(&editor, 101), start);
  Click(&editor, button);
  QTEST(SelectedRow(&editor, 101), "end");
  QTEST(Control<QLineEdit>(&editor, 102)->text(), "field");
  QCOMPARE(Lines(&editor, 101), (QStringList{"A\t1.00", "B\t2.00", "C\t3.00"}));
}

void ProblemEditorTest::renameRule_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("changed");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("list");

  QTest::addRow("a new name") << "Citroen" << 105 << 1 << "" << QStringList{"Citroen", "BMW"};
  QTest::addRow("listed in other case") << "bmw" << 105 << 0 << "Such alternative already exists!"
                                        << QStringList{"Audi", "BMW"};
  QTest::addRow("its own name counts as listed") << "AUDI" << 105 << 0 << "Such alternative already exists!"
                                                 << QStringList{"Audi", "BMW"};
  QTest::addRow("an empty name when none is listed") << "" << 105 << 1 << "" << QStringList{"", "BMW"};
  QTest::addRow("cut on a character boundary") << kLongName << 105 << 1 << "" << QStringList{kLongNameCut, "BMW"};
  QTest::addRow("cancel") << "Citroen" << 106 << 0 << "" << QStringList{"Audi", "BMW"};
}

void ProblemEditorTest::renameRule() {
  QFETCH(QString, typed);
  QFETCH(int, button);
  QFETCH(QString, message);
  QFETCH(QStringList, list);
  FakePlatform platform;
  ALT audi;
  QVERIFY(audi.Produce("Audi", 1));
  QListWidget alternatives;
  alternatives.addItems({"Audi", "BMW"});
  int changed = -1;
  ChangeAltName dialog(nullptr, audi, &alternatives, 0, &changed);
  ShowActive(&dialog);
  QCOMPARE(dialog.windowTitle(), QString("Audi"));
  QCOMPARE(Control<QLineEdit>(&dialog, 101)->text(), QString("Audi"));
  TypeInto(Control(&dialog, 101), typed);
  Click(&dialog, button);

  QVERIFY(!dialog.isVisible());
  QTEST(changed, "changed");
  QCOMPARE(QString::fromStdString(audi.Name), list.first());
  QStringList lines;
  for (int i = 0; i < alternatives.count(); ++i) lines << alternatives.item(i)->text();
  QCOMPARE(lines, list);
  if (message.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    QCOMPARE(platform.Texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::SystemInfo);
  }
  if (changed == 1) QCOMPARE(alternatives.currentRow(), 0);
}

void ProblemEditorTest::renameFromValuesEditorRetitles() {
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  XEditDial listEditor(nullptr, problem);
  auto* alternatives = Control<QListWidget>(&listEditor, 106);
  XEditAlt editor(nullptr, problem, 1, alternatives);
  QCOMPARE(editor.windowTitle(), QString("BMW"));
  WhenModal<ChangeAltName>([](ChangeAltName* rename) {
    TypeInto(Control(rename, 101), "Citroen");
    Click(rename, 105);
  });
  Click(&editor, 113);
  QCOMPARE(editor.windowTitle(), QString("Citroen"));
  QCOMPARE(alternatives->item(1)->text(), QString("Citroen"));
  QCOMPARE(AlternativeNames(problem), (QStringList{"Audi", "Citroen"}));
}

void ProblemEditorTest::problemBuiltInDialogsSurvivesSaveAndOpen() {
  FakePlatform platform;
  MAIN problem;
  XEditDial dialog(nullptr, problem);
  ShowActive(&dialog);
  auto* field = Control<QLineEdit>(&dialog, 113);
  auto add = [&](const QString& name) {
    TypeInto(field, name);
    QTest::keyClick(field, Qt::Key_Return);
  };
  Click(&dialog, 112);
  add("Price");
  add("Speed");
  add("Comfort");
  auto editCriterion = [&](int row, std::function<void(XCritDial*)> edit) {
    ClickLine(Control<QListWidget>(&dialog, 108), row);
    WhenModal<XCritDial>([edit](XCritDial* critDialog) {
      edit(critDialog);
      Click(critDialog, 115);
    });
    Click(&dialog, 105);
  };
  editCriterion(0, [](XCritDial* d) {
    TypeInto(Control(d, 111), "EUR");
    Click(d, 104);
    TypeInto(Control(d, 113), "4");
  });
  editCriterion(1, [](XCritDial* d) { TypeInto(Control(d, 111), "km/h"); });
  editCriterion(2, [](XCritDial* d) { Click(d, 108); });

  Click(&dialog, 111);
  add("Audi");
  add("BMW");
  auto enterValues = [&](int row, QStringList values) {
    ClickLine(Control<QListWidget>(&dialog, 106), row);
    WhenModal<XEditAlt>([values](XEditAlt* editor) {
      for (int j = 0; j < values.size(); ++j) {
        TypeInto(Control(editor, 102), values[j]);
        Click(editor, j + 1 < values.size() ? 104 : 105);
      }
    });
    Click(&dialog, 105);
  };
  enterValues(0, {"21500", "180", "3"});
  enterValues(1, {"30000.5", "210.25", "4"});
  Click(&dialog, 110);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(Lines(&dialog, 108), (QStringList{"Price", "Speed", "comfort"}));

  QTemporaryDir dir;
  const std::string path = dir.filePath("built.kor").toStdString();
  QCOMPARE(problem.SwapProblem(path), 1);
  MAIN opened;
  QCOMPARE(opened.TakeProblem(path), 1);
  QVERIFY(platform.messages.empty());

  QCOMPARE(CriterionNames(opened), (QStringList{"Price", "Speed", "comfort"}));
  QCOMPARE(AlternativeNames(opened), (QStringList{"Audi", "BMW"}));
  const std::vector<std::string> units{"EUR", "km/h", ""};
  const std::vector<int> breaks{4, 2, 2}, kinds{0, 1, 1};
  const std::vector<std::vector<float>> values{{21500, 180, 3}, {30000.5f, 210.25f, 4}};
  for (int j = 0; j < 3; ++j) {
    QCOMPARE(opened.Crit[j].CritUnit, units[j]);
    QCOMPARE(opened.Crit[j].Breaks, breaks[j]);
    QCOMPARE(opened.Crit[j].CrKind, kinds[j]);
    QCOMPARE(opened.Crit[j].CritName, problem.Crit[j].CritName);
    QCOMPARE(opened.Crit[j].CritUnit, problem.Crit[j].CritUnit);
  }
  for (int i = 0; i < 2; ++i) {
    QCOMPARE(opened.Alt[i].CritNumber, 3);
    for (int j = 0; j < 3; ++j) {
      QCOMPARE(opened.Alt[i][j], values[i][j]);
      QCOMPARE(opened.Alt[i][j], problem.Alt[i][j]);
    }
  }
  QCOMPARE(problem.Crit[2].Active, 0);
}

void ProblemEditorTest::editCommandEditsTheWindowsProblem() {
  FakePlatform platform;
  TMyWindow window;
  Build(window.MyProblem, {"PRICE"}, {"Audi"});
  window.MyProblem.FuncOK = 1;
  window.UpdateCheck();
  QVERIFY(window.Command(menu1::kFunction)->isEnabled());
  QVERIFY(window.ItemEnabled(menu1::kFunction));
  QAction* edit = window.Command(menu1::kEdit);
  QVERIFY(edit->isEnabled());
  bool opened = false;
  WhenModal<XEditDial>([&](XEditDial* dialog) {
    opened = true;
    TypeInto(Control(dialog, 113), "BMW");
    Click(dialog, 103);
    Click(dialog, 110);
  });
  edit->trigger();
  QVERIFY(opened);
  QCOMPARE(AlternativeNames(window.MyProblem), (QStringList{"Audi", "BMW"}));
  // The new alternative invalidated the model, and the menu follows at once.
  QCOMPARE(window.MyProblem.FuncOK, 0);
  QVERIFY(!window.ItemEnabled(menu1::kFunction));
  QVERIFY(!window.ItemEnabled(menu1::kFinalRanking));
}

void ProblemEditorTest::helpButtonsOpenTheirPage_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("title");

  QTest::addRow("list editor") << "edition" << 107 << "qrc:/help/1001.html" << "Editing the problem";
  QTest::addRow("criterion") << "criterion" << 121 << "qrc:/help/1002.html" << "A criterion";
  QTest::addRow("criterion values") << "values" << 126 << "qrc:/help/1006.html" << "A criterion's values";
}

void ProblemEditorTest::helpButtonsOpenTheirPage() {
  QFETCH(QString, dialog);
  QFETCH(int, button);
  FakePlatform platform;
  MAIN problem;
  Build(problem, {"PRICE"}, {"Audi"});
  int changed = 0;
  std::unique_ptr<QDialog> shown;
  if (dialog == "edition") shown = std::make_unique<XEditDial>(nullptr, problem);
  if (dialog == "criterion") shown = std::make_unique<XCritDial>(nullptr, problem, problem.Crit[0], &changed);
  if (dialog == "values") shown = std::make_unique<XMoreInfo>(nullptr, problem, problem.Crit[0]);
  QVERIFY(shown);
  Click(shown.get(), button);
  auto* help = shown->findChild<HelpWindow*>();
  QVERIFY(help);
  QTEST(help->Browser()->source().toString(), "page");
  QTEST(help->Browser()->documentTitle(), "title");
}

QTEST_MAIN(ProblemEditorTest)
#include "problem_editor_test.moc"
