// The values editor of an alternative and the rename dialog.
#include <QtTest>

#include "problem_editor_fixture.h"

// Drives the values editor and the rename dialog through their widgets, then checks both what they
// show and what they leave in the problem. Each test builds its own problem and dialog, so none
// depends on another's result. A slot ending in _data supplies the rows for the slot of the same
// name, which runs once per row. Typing alone stores no value: the tests move the focus out of the
// value field first. Messages are read back from the fake platform, so a test can also show that
// nothing was said.
class ValuesEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void valuesEditorShowsOneLinePerCriterion();
  void valuesEditorCompletesAShortAlternative();
  void valuesEditorNumberCheck_data();
  void valuesEditorNumberCheck();
  void prevAndNextStopAtTheEnds_data();
  void prevAndNextStopAtTheEnds();
  void renameRule_data();
  void renameRule();
  void renameFromValuesEditorRetitles();
};

void ValuesEditorTest::valuesEditorShowsOneLinePerCriterion() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"Fuel consumption", "speed"}, {"", "Audi"});
  problem.criteria[0].SetUnit("l/100km");
  // One criterion inactive and without decimals, the other left as built, so that both ways of
  // drawing a line show up in one list.
  problem.criteria[1].Active = 0;
  problem.criteria[1].decimals = 0;
  problem.alternatives[0][0] = 7.5f;
  problem.alternatives[0][1] = 181.6f;
  ValuesEditor editor(nullptr, problem, 0, nullptr);
  QCOMPARE(editor.windowTitle(), QString("Nonamed"));
  // The name is cut to 12 characters in the list, and the criterion with Active 0 is not put in
  // capitals. The value follows the criterion's decimals: 181.6 with none becomes 182.
  QCOMPARE(Lines(&editor, "alternativeList"), (QStringList{"FUEL CONSUMP\t7.50", "speed\t182"}));
  QCOMPARE(SelectedRow(&editor, "alternativeList"), 0);
  QCOMPARE(Control<QLineEdit>(&editor, "valueEdit")->text(), QString("7.50"));
  // The whole value is selected, so typing replaces it instead of adding to it.
  QCOMPARE(Control<QLineEdit>(&editor, "valueEdit")->selectedText(), QString("7.50"));
  QCOMPARE(Control<QLabel>(&editor, "criterionName")->text(), QString("Fuel consumption"));
  QCOMPARE(Control<QLabel>(&editor, "unitName")->text(), QString("l/100km"));
  ClickLine(Control<QListWidget>(&editor, "alternativeList"), 1);
  QCOMPARE(Control<QLineEdit>(&editor, "valueEdit")->text(), QString("182"));
  // This criterion was given no unit here, and the label then holds ten blanks, not an empty text.
  QCOMPARE(Control<QLabel>(&editor, "unitName")->text(), QString(10, u' '));
}

void ValuesEditorTest::valuesEditorCompletesAShortAlternative() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE", "SPEED"}, {"Audi"});
  // As a problem file may hold it: one evaluation for two criteria.
  problem.alternatives[0].Value = {7.5f};
  // Kept in step with the shortened Value, so that the alternative is consistent in itself and
  // only short against the problem's two criteria.
  problem.alternatives[0].CritNumber = 1;
  // Starts at 1 so that the check for 0 at the end can only pass if storing the value reset it.
  problem.modelAccepted = 1;
  ValuesEditor editor(nullptr, problem, 0, nullptr);
  ShowActive(&editor);
  // The missing evaluation is listed as 0.
  QCOMPARE(Lines(&editor, "alternativeList"), (QStringList{"PRICE\t7.50", "SPEED\t0.00"}));
  ClickLine(Control<QListWidget>(&editor, "alternativeList"), 1);
  TypeInto(Control(&editor, "valueEdit"), "180");
  Control(&editor, "alternativeList")->setFocus();
  // The alternative now counts both criteria; the evaluation it already had must survive the
  // lengthening.
  QCOMPARE(problem.alternatives[0].CritNumber, 2);
  QCOMPARE(problem.alternatives[0][0], 7.5f);
  QCOMPARE(problem.alternatives[0][1], 180.0f);
  QCOMPARE(problem.modelAccepted, 0);
  QVERIFY(platform.messages.empty());
}

void ValuesEditorTest::valuesEditorNumberCheck_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("value");
  QTest::addColumn<QString>("line");
  // Expected modelAccepted afterwards: it starts at 1 and drops to 0 only when the stored value
  // really changes.
  QTest::addColumn<int>("funcOk");
  QTest::addColumn<QString>("error");  // what the editor says of a refused field

  QTest::addRow("negative value") << "-2.25" << -2.25f << "PRICE\t-2.25" << 0 << "";
  QTest::addRow("a fraction without a whole part") << ".5" << 0.5f << "PRICE\t0.50" << 0 << "";
  // Another spelling of the stored 7.5: the comparison is by value, not by text, so the model
  // stays accepted.
  QTest::addRow("the same value changes nothing") << "7.500" << 7.5f << "PRICE\t7.50" << 1 << "";
  QTest::addRow("empty is refused") << "" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: ";
  QTest::addRow("a lone minus is refused") << "-" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: -";
  QTest::addRow("1.2.3 is refused") << "1.2.3" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: 1.2.3";
  // The whole field must be a number: the leading 11 is not taken from it, nor the 12 or the 1 in
  // the next two rows.
  QTest::addRow("a range is refused") << "11-50" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: 11-50";
  QTest::addRow("12x5 is refused") << "12x5" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: 12x5";
  QTest::addRow("1e3 is refused") << "1e3" << 7.5f << "PRICE\t7.50" << 1 << "Not a number: 1e3";
}

void ValuesEditorTest::valuesEditorNumberCheck() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE", "SPEED"}, {"Audi"});
  problem.alternatives[0][0] = 7.5f;
  // A value of its own for the second criterion, to show that an entry for the first does not
  // spill over.
  problem.alternatives[0][1] = 3;
  problem.modelAccepted = 1;
  ValuesEditor editor(nullptr, problem, 0, nullptr);
  // The window must be active, or the later setFocus would not take the focus from the field and
  // nothing would be stored.
  ShowActive(&editor);
  QFETCH(QString, typed);
  TypeInto(Control(&editor, "valueEdit"), typed);
  Control(&editor, "alternativeList")->setFocus();  // leaving the value field stores it

  QTEST(problem.alternatives[0][0], "value");
  QTEST(Lines(&editor, "alternativeList").first(), "line");
  QTEST(problem.modelAccepted, "funcOk");
  QCOMPARE(problem.alternatives[0][1], 3.0f);
  QCOMPARE(SelectedRow(&editor, "alternativeList"), 0);
  QFETCH(QString, error);
  if (error.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    // Said once, by the editor as owner; the field shows the stored value again.
    QCOMPARE(platform.messages.size(), size_t{1});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::Error);
    QCOMPARE(platform.messages[0].owner, static_cast<kor::Owner>(&editor));
    QCOMPARE(QString::fromStdString(platform.messages[0].text), error);
    QCOMPARE(Control<QLineEdit>(&editor, "valueEdit")->text(), QString("7.50"));
  }
}

void ValuesEditorTest::prevAndNextStopAtTheEnds_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("field");

  QTest::addRow("prev on the first line") << 0 << "previousButton" << 0 << "1.00";
  QTest::addRow("next on the last line") << 2 << "nextButton" << 2 << "3.00";
  QTest::addRow("next") << 0 << "nextButton" << 1 << "2.00";
  QTest::addRow("prev") << 2 << "previousButton" << 1 << "2.00";
}

void ValuesEditorTest::prevAndNextStopAtTheEnds() {
  QFETCH(int, start);
  QFETCH(QString, button);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"A", "B", "C"}, {"Audi"});
  for (int j = 0; j < 3; ++j) problem.alternatives[0][j] = static_cast<float>(j + 1);
  ValuesEditor editor(nullptr, problem, 0, nullptr);
  ShowActive(&editor);
  ClickLine(Control<QListWidget>(&editor, "alternativeList"), start);
  Click(&editor, button);
  QTEST(SelectedRow(&editor, "alternativeList"), "end");
  QTEST(Control<QLineEdit>(&editor, "valueEdit")->text(), "field");
  // Moving between the lines must not alter a value.
  QCOMPARE(Lines(&editor, "alternativeList"), (QStringList{"A\t1.00", "B\t2.00", "C\t3.00"}));
}

void ValuesEditorTest::renameRule_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("changed");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("list");

  QTest::addRow("a new name") << "Citroen" << "changeButton" << 1 << "" << QStringList{"Citroen", "BMW"};
  // Names are compared without regard to case, so "bmw" meets the listed "BMW".
  QTest::addRow("listed in other case") << "bmw" << "changeButton" << 0 << "Such alternative already exists!"
                                        << QStringList{"Audi", "BMW"};
  QTest::addRow("its own name counts as listed") << "AUDI" << "changeButton" << 0 << "Such alternative already exists!"
                                                 << QStringList{"Audi", "BMW"};
  // Emptiness is not refused as such; the name only has to differ from those listed.
  QTest::addRow("an empty name when none is listed") << "" << "changeButton" << 1 << "" << QStringList{"", "BMW"};
  QTest::addRow("a name too long for its field is refused") << kLongName << "changeButton" << 0
                                                            << "The name \"" + kLongName + "\" takes 40 bytes, more than the 39 a file keeps"
                                                            << QStringList{"Audi", "BMW"};
  QTest::addRow("cancel") << "Citroen" << "cancelButton" << 0 << "" << QStringList{"Audi", "BMW"};
}

void ValuesEditorTest::renameRule() {
  QFETCH(QString, typed);
  QFETCH(QString, button);
  QFETCH(QString, message);
  QFETCH(QStringList, list);
  FakePlatform platform;
  Alternative audi;
  QVERIFY(audi.Produce("Audi", 1));
  QListWidget alternatives;
  alternatives.addItems({"Audi", "BMW"});
  // Neither 0 nor 1, so a dialog that never wrote its result would fail every row.
  int changed = -1;
  RenameDialog dialog(nullptr, audi, &alternatives, 0, &changed);
  ShowActive(&dialog);
  QCOMPARE(dialog.windowTitle(), QString("Audi"));
  QCOMPARE(Control<QLineEdit>(&dialog, "nameEdit")->text(), QString("Audi"));
  TypeInto(Control(&dialog, "nameEdit"), typed);
  Click(&dialog, button);

  // A name that does not fit is refused and the dialog stays for another.
  const bool refused = message.startsWith("The name ");
  // Only the name that is too long keeps the dialog open; after the message about an existing name
  // it is closed, as after a change or Cancel.
  QCOMPARE(dialog.isVisible(), refused);
  QTEST(changed, "changed");
  QCOMPARE(QString::fromStdString(audi.Name), list.first());
  QStringList lines;
  for (int i = 0; i < alternatives.count(); ++i) lines << alternatives.item(i)->text();
  QCOMPARE(lines, list);
  if (message.isEmpty()) {
    QVERIFY(platform.messages.empty());
  } else {
    QCOMPARE(platform.Texts(), std::vector<std::string>{message.toStdString()});
    // The two refusals differ in kind: a name that does not fit is an error, one already listed is
    // only information.
    QCOMPARE(platform.messages[0].kind, refused ? kor::MessageKind::SystemError : kor::MessageKind::SystemInfo);
  }
  if (changed == 1) QCOMPARE(alternatives.currentRow(), 0);
}

void ValuesEditorTest::renameFromValuesEditorRetitles() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  ProblemEditor listEditor(nullptr, problem);
  auto* alternatives = Control<QListWidget>(&listEditor, "alternativeList");
  ValuesEditor editor(nullptr, problem, 1, alternatives);
  QCOMPARE(editor.windowTitle(), QString("BMW"));
  ModalAnswerer answerer;
  // Set up before the click, because the rename dialog opens while the click is being handled.
  OnDialog<RenameDialog>(answerer, "the rename dialog", [](RenameDialog& rename) {
    TypeInto(Control(&rename, "nameEdit"), "Citroen");
    Click(&rename, "changeButton");
  });
  Click(&editor, "changeNameButton");
  // The new name must arrive in three places: this title, the other editor's list and the problem
  // itself.
  QCOMPARE(editor.windowTitle(), QString("Citroen"));
  QCOMPARE(alternatives->item(1)->text(), QString("Citroen"));
  QCOMPARE(AlternativeNames(problem), (QStringList{"Audi", "Citroen"}));
}

QTEST_MAIN(ValuesEditorTest)
#include "values_editor_test.moc"
