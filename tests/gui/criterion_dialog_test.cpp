// The criterion dialog and the criterion values dialog: their fields, the
// breakpoints, the function button, the bounds and decimals.
#include <QScreen>
#include <QtTest>

#include "problem_editor_fixture.h"

// Drives the problem editor, the criterion dialog and the criterion values dialog through their
// widgets, then checks both what they show and what they leave in the Problem. A function ending
// in _data fills a table, and Qt runs the test of the same name once for each row, with QFETCH
// reading a column and QTEST comparing a result with one. Each run builds its own Problem and
// FakePlatform, so rows share no state. Where an edit may invalidate the model, modelAccepted is
// set to 1 before the dialog opens, so that a drop to 0 can only come from the edit.
class CriterionDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void openingShowsNamesAsTypedAndGreysThoseOutOfUse();
  void changeOfUseGreysTheEntry_data();
  void changeOfUseGreysTheEntry();
  void criterionFieldsApplyOnClose_data();
  void criterionFieldsApplyOnClose();
  void breakpointsField_data();
  void breakpointsField();
  void functionButton_data();
  void functionButton();
  void boundsAndDigits_data();
  void boundsAndDigits();
};

void CriterionDialogTest::openingShowsNamesAsTypedAndGreysThoseOutOfUse() {
  FakePlatform platform;
  Problem problem;
  Build(problem, {"Price", "Weight", "straße"}, {});
  // Set before the editor is constructed, so the grey entry must come from filling the list on
  // opening and not from a later edit.
  problem.criteria[1].Active = 0;
  ProblemEditor dialog(nullptr, problem);
  // Names show as typed; the criterion out of use is greyed.
  QCOMPARE(Lines(&dialog, "criterionList"), (QStringList{"Price", "Weight", "straße"}));
  auto* list = Control<QListWidget>(&dialog, "criterionList");
  // The expected grey is read from the list's own palette, so the check holds whatever style or
  // colour scheme the test runs under.
  const QColor greyed = list->palette().color(QPalette::Disabled, QPalette::Text);
  QCOMPARE(list->item(1)->foreground().color(), greyed);
  QVERIFY(list->item(0)->foreground().color() != greyed);
  QCOMPARE(CriterionNames(problem), (QStringList{"Price", "Weight", "straße"}));
  // A row of -1 means nothing is selected; both lists open that way even though the alternatives
  // button is already checked.
  QCOMPARE(SelectedRow(&dialog, "criterionList"), -1);
  QCOMPARE(SelectedRow(&dialog, "alternativeList"), -1);
  QVERIFY(Control<QRadioButton>(&dialog, "alternativesButton")->isChecked());
}

// An empty statusButton or unit means that step is skipped. funcOk is the value expected in
// modelAccepted, which starts at 1 for each row.
void CriterionDialogTest::changeOfUseGreysTheEntry_data() {
  QTest::addColumn<bool>("usedBefore");
  QTest::addColumn<QString>("statusButton");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<bool>("greyed");
  QTest::addColumn<int>("funcOk");

  // Taking a criterion out of use and putting one back both drop the accepted model.
  QTest::addRow("don't use: greyed at once") << true << "dontUseButton" << "" << true << 0;
  QTest::addRow("use: plain at once") << false << "useButton" << "" << false << 0;
  QTest::addRow("the unit alone changes neither") << true << "" << "EUR" << false << 1;
  // Clicking the status the criterion already has keeps the model: a change of use counts, not the
  // click.
  QTest::addRow("use of a used criterion changes nothing") << true << "useButton" << "" << false << 1;
}

// Goes the whole way a user does: pick the criterion in the editor, press Edit, change it in the
// dialog that opens, then look at the editor's list again.
void CriterionDialogTest::changeOfUseGreysTheEntry() {
  QFETCH(bool, usedBefore);
  QFETCH(QString, statusButton);
  QFETCH(QString, unit);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"Price", "Speed"}, {"Audi"});
  problem.criteria[0].Active = usedBefore;
  problem.modelAccepted = 1;
  ProblemEditor dialog(nullptr, problem);
  ShowActive(&dialog);
  ClickLine(Control<QListWidget>(&dialog, "criterionList"), 0);
  bool opened = false;
  ModalAnswerer answerer;
  // The answer has to be registered before Edit is clicked, because the dialog is filled in and
  // closed while that click is still being handled.
  OnDialog<CriterionDialog>(answerer, "the criterion dialog", [&](CriterionDialog& critDialog) {
    opened = true;
    if (!statusButton.isEmpty()) Click(&critDialog, statusButton);
    if (!unit.isEmpty()) TypeInto(Control(&critDialog, "unitEdit"), unit);
    Click(&critDialog, "mainButton");
  });
  Click(&dialog, "editButton");

  // Without this check the row that expects no change at all would pass even if the dialog had
  // never opened.
  QVERIFY(opened);
  QCOMPARE(Lines(&dialog, "criterionList").first(), QString("Price"));
  auto* list = Control<QListWidget>(&dialog, "criterionList");
  const QColor greyed = list->palette().color(QPalette::Disabled, QPalette::Text);
  QTEST(list->item(0)->foreground().color() == greyed, "greyed");
  QCOMPARE(QString::fromStdString(problem.criteria[0].CritName), QString("Price"));
  QTEST(problem.modelAccepted, "funcOk");
  // The edited criterion stays selected once its entry has been refreshed.
  QCOMPARE(SelectedRow(&dialog, "criterionList"), 0);
  QCOMPARE(QString::fromStdString(problem.criteria[0].CritUnit), unit);
  // The entry is updated in place; a third line would mean it had been added again.
  QCOMPARE(Lines(&dialog, "criterionList").size(), 2);
}

// kindAfter is 1 for gain and 0 for cost. changed is the flag the dialog sets through the pointer
// it is given, and in these rows it follows the name alone: a new unit or direction by itself
// leaves it at 0.
void CriterionDialogTest::criterionFieldsApplyOnClose_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("kindButton");
  QTest::addColumn<int>("closeKey");
  QTest::addColumn<QString>("nameAfter");
  QTest::addColumn<QString>("unitAfter");
  QTest::addColumn<int>("kindAfter");
  QTest::addColumn<int>("changed");
  QTest::addColumn<int>("funcOk");
  QTest::addColumn<QString>("message");  // what the user is told; empty: nothing

  // Zero stands for closing with the Main button; it cannot be confused with a key, since the Qt
  // key codes used here are not zero.
  const int main = 0, escape = Qt::Key_Escape, enter = Qt::Key_Return;
  const QString longName = "The name \"" + kLongName + "\" takes 40 bytes, more than the 39 a file keeps";
  QTest::addRow("new name redraws the entry") << "Speed" << "" << "" << main << "Speed" << "EUR" << 1 << 1 << 1 << "";
  QTest::addRow("empty name and unit keep the old ones") << "" << "" << "" << main << "PRICE" << "EUR" << 1 << 0 << 1 << "";
  // A name or unit that does not fit its field is refused whole, never cut.
  QTest::addRow("a name too long for its field")
      << kLongName << "" << "" << main << "PRICE" << "EUR" << 1 << 0 << 1 << longName;
  // Length is counted in bytes, not characters: the euro sign takes three bytes in UTF-8, so four
  // of them make 12 and exceed the 9 allowed.
  QTest::addRow("a unit too long for its field")
      << "PRICE" << "€€€€" << "" << main << "PRICE" << "EUR" << 1 << 0 << 1
      << "The unit \"€€€€\" takes 12 bytes, more than the 9 a file keeps";
  // The direction drops the model but leaves changed at 0, while a new name does the opposite; the
  // two results are independent.
  QTest::addRow("cost invalidates the model") << "PRICE" << "" << "costButton" << main << "PRICE" << "EUR" << 0 << 0 << 0 << "";
  QTest::addRow("closing by Escape applies too") << "Speed" << "" << "costButton" << escape << "Speed" << "EUR" << 0 << 1 << 0 << "";
  QTest::addRow("Enter closes by Main") << "Speed" << "USD" << "" << enter << "Speed" << "USD" << 1 << 1 << 1 << "";
}

// Opens the dialog directly, without the editor, so that the changed flag can be read.
void CriterionDialogTest::criterionFieldsApplyOnClose() {
  QFETCH(QString, name);
  QFETCH(QString, unit);
  QFETCH(QString, kindButton);
  QFETCH(int, closeKey);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.criteria[0].SetUnit("EUR");
  problem.modelAccepted = 1;
  int changed = 0;
  CriterionDialog dialog(nullptr, problem, problem.criteria[0], &changed);
  ShowActive(&dialog);
  QCOMPARE(Control<QLineEdit>(&dialog, "nameEdit")->text(), QString("PRICE"));
  QCOMPARE(Control<QLineEdit>(&dialog, "breaksEdit")->text(), QString("2"));
  QVERIFY(Control<QRadioButton>(&dialog, "gainButton")->isChecked());
  QVERIFY(Control<QRadioButton>(&dialog, "useButton")->isChecked());
  // Both fields are always typed into, so a row with an empty unit really clears "EUR" from the
  // field and shows that the old unit survives.
  TypeInto(Control(&dialog, "unitEdit"), unit);
  TypeInto(Control(&dialog, "nameEdit"), name);
  if (!kindButton.isEmpty()) Click(&dialog, kindButton);
  QCOMPARE(problem.criteria[0].CrKind, 1);  // the direction waits for the close
  // The key goes to the widget that has the focus, as a real key press would, so the dialog must
  // be active by now.
  if (closeKey)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(closeKey));
  else
    Click(&dialog, "mainButton");

  // This holds for the refused names and units too: the user is told, the old value stays, and the
  // dialog closes all the same.
  QVERIFY(!dialog.isVisible());
  QTEST(QString::fromStdString(problem.criteria[0].CritName), "nameAfter");
  QTEST(QString::fromStdString(problem.criteria[0].CritUnit), "unitAfter");
  QTEST(problem.criteria[0].CrKind, "kindAfter");
  QTEST(changed, "changed");
  QTEST(problem.modelAccepted, "funcOk");
  QFETCH(QString, message);
  QCOMPARE(platform.Texts(), message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
}

// Every row starts from three breakpoints and an accepted model, so 3 and 1 together mean the
// input had no effect.
void CriterionDialogTest::breakpointsField_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("breaks");
  QTest::addColumn<int>("funcOk");

  QTest::addRow("0 is ignored") << "0" << 3 << 1;
  QTest::addRow("1 is ignored") << "1" << 3 << 1;
  QTest::addRow("a negative number is ignored") << "-4" << 3 << 1;
  QTest::addRow("text is ignored") << "abc" << 3 << 1;
  QTest::addRow("a number with text is ignored") << "5x" << 3 << 1;
  QTest::addRow("empty is ignored") << "" << 3 << 1;
  // Only a different number costs the model; typing the current one again keeps it.
  QTest::addRow("the same number changes nothing") << "3" << 3 << 1;
  QTest::addRow("a new number invalidates the model") << "5" << 5 << 0;
  QTest::addRow("nine still fits the problem file") << "9" << 9 << 0;
  QTest::addRow("ten would not read back") << "10" << 3 << 1;
}

void CriterionDialogTest::breakpointsField() {
  QFETCH(QString, text);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi"});
  problem.criteria[0].SetBreaks(3);
  problem.modelAccepted = 1;
  int changed = 0;
  CriterionDialog dialog(nullptr, problem, problem.criteria[0], &changed);
  ShowActive(&dialog);
  TypeInto(Control(&dialog, "breaksEdit"), text);
  Click(&dialog, "mainButton");
  QTEST(problem.criteria[0].Breaks, "breaks");
  QTEST(problem.modelAccepted, "funcOk");
  // A new number of breakpoints may invalidate the model, yet it does not raise the changed flag.
  QCOMPARE(changed, 0);
  // Unusable numbers are dropped silently, unlike a name or unit that is too long, which brings a
  // message.
  QVERIFY(platform.messages.empty());
}

// The chart needs both an accepted model and a known number of criteria in use; -1 marks that
// number as unknown.
void CriterionDialogTest::functionButton_data() {
  QTest::addColumn<int>("funcOk");
  QTest::addColumn<int>("criteriaInUse");
  QTest::addColumn<bool>("chart");

  QTest::addRow("no accepted model") << 0 << 1 << false;
  QTest::addRow("criteria in use not known") << 1 << -1 << false;
  QTest::addRow("valid model") << 1 << 1 << true;
}

void CriterionDialogTest::functionButton() {
  QFETCH(int, funcOk);
  QFETCH(int, criteriaInUse);
  QFETCH(bool, chart);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  Criterion& price = problem.criteria[0];
  price.SetBreaks(3);
  price.SetMinVal(10);
  price.SetMaxVal(30);
  price.SetDirection(0);
  QVERIFY(price.PlaceBreakpoints());
  // With three breakpoints the indexes run from 0 to 2. The utilities are set after the
  // breakpoints are placed, and give the curve a shape for the image comparison below.
  price.utilities[1] = 0.2f;
  price.utilities[2] = 0.5f;
  problem.modelAccepted = funcOk;
  problem.criteriaInUse = criteriaInUse;
  int changed = 0;
  CriterionDialog dialog(nullptr, problem, price, &changed);
  ShowActive(&dialog);
  auto* button = Control<QPushButton>(&dialog, "functionButton");
  button->click();

  // The button is checkable, so after a refusal it must come back unchecked, as no chart is open.
  // The remaining checks need a chart, hence the early return.
  if (!chart) {
    QCOMPARE(platform.Texts(), std::vector<std::string>{"Function unknown"});
    QCOMPARE(platform.messages[0].kind, kor::MessageKind::SystemInfo);
    QCOMPARE(dialog.Chart(), nullptr);
    QVERIFY(!button->isChecked());
    return;
  }
  QVERIFY(platform.messages.empty());
  // The cast gives null both for no chart and for a widget of another class, so the next check
  // covers both.
  auto* shape = qobject_cast<UtilityShape*>(dialog.Chart());
  QVERIFY(shape);
  // Captioned with the criterion's name, 200 x 200, without a maximise box,
  // beside the dialog and wholly on its screen.
  QCOMPARE(shape->windowTitle(), QString("PRICE"));
  QCOMPARE(shape->size(), QSize(200, 200));
  QVERIFY(!(shape->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(shape->windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(!shape->frameGeometry().intersects(dialog.frameGeometry()));
  QVERIFY(dialog.screen()->availableGeometry().contains(shape->frameGeometry()));
  QCOMPARE(shape->frameGeometry().top(), dialog.frameGeometry().top());
  // As a child of the dialog, the chart window is destroyed together with it.
  QCOMPARE(shape->parentWidget(), &dialog);
  QVERIFY(shape->isVisible());
  const QByteArray folder = qgetenv("KOR_SCREENSHOT_DIR");
  if (!folder.isEmpty()) shape->grab().save(QString::fromLocal8Bit(folder) + "/criterion_chart.png");
  // The chart points at the criterion itself rather than at a copy, so the criterion must outlive
  // the chart.
  QCOMPARE(shape->DataC, &price);
  // Drawn exactly as a chart of the function workspace of that size.
  QImage expected(shape->size(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so the background must be filled before anything is
  // drawn or compared.
  expected.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read.
    QPainter painter(&expected);
    DrawUtilityChart(painter, expected.rect(), price, ScreenChartStyle(expected.size()));
  }
  // Images of different formats do not compare equal, so the grabbed one is first converted to the
  // format of the expected one.
  QCOMPARE(shape->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
  QVERIFY(button->isChecked());
  // A second click neither closes the chart nor opens another: the same window stays, and the
  // button remains checked.
  button->click();
  QCOMPARE(dialog.Chart(), shape);
  QCOMPARE(dialog.findChildren<UtilityShape*>().size(), 1);
  QVERIFY(button->isChecked());
}

// MinInUse and MaxInUse tell whether a bound of the user's own replaces the found one; while one
// is 0, its value stays 0.0.
void CriterionDialogTest::boundsAndDigits_data() {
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
  // The bound stored is the full 1.234, not the 1.23 the field displays.
  QTest::addRow("Min-> uses the found minimum") << "min" << "" << 1 << 1.234f << 0 << 0.0f << 2 << 0 << false;
  QTest::addRow("Max-> uses the found maximum") << "max" << "" << 0 << 0.0f << 1 << 9.876f << 2 << 0 << false;
  QTest::addRow("typed minimum") << "typedMin" << "2.5" << 1 << 2.5f << 0 << 0.0f << 2 << 0 << false;
  QTest::addRow("typed maximum beyond the found one") << "typedMax" << "12" << 0 << 0.0f << 1 << 12.0f << 2 << 0 << false;
  QTest::addRow("more digits keep the model") << "digits" << "3" << 0 << 0.0f << 0 << 0.0f << 3 << 1 << false;
  QTest::addRow("negative digits are ignored") << "digits" << "-1" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << false;
  // A range to use whose ends meet is refused, and the dialog stays open.
  QTest::addRow("a maximum at the found minimum") << "typedMax" << "1.234" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << true;
  // Five lies well inside the found range of 1.234 to 9.876; it is refused only because both ends
  // are the same.
  QTest::addRow("one value for both ends") << "typedBoth" << "5" << 0 << 0.0f << 0 << 0.0f << 2 << 1 << true;
}

void CriterionDialogTest::boundsAndDigits() {
  QFETCH(QString, action);
  QFETCH(QString, typed);
  FakePlatform platform;
  Problem problem;
  Build(problem, {"PRICE"}, {"Audi", "BMW"});
  problem.alternatives[0][0] = 1.234f;
  problem.alternatives[1][0] = 9.876f;
  QVERIFY(problem.FindValueRanges());
  problem.modelAccepted = 1;
  CriterionValuesDialog dialog(nullptr, problem, problem.criteria[0]);
  ShowActive(&dialog);
  // Some ids name a label and others an edit field; the label is tried first, and the edit field
  // is read when there is none.
  auto text = [&](const QString& id) { return Control<QLabel>(&dialog, id) ? Control<QLabel>(&dialog, id)->text()
                                                                   : Control<QLineEdit>(&dialog, id)->text(); };
  // At two decimals 1.234 shows as 1.23 and 9.876 rounds up to 9.88.
  QCOMPARE(text("minimumValue"), QString("1.23"));
  QCOMPARE(text("maximumValue"), QString("9.88"));
  QCOMPARE(text("minimumInUseEdit"), QString("1.23"));
  QCOMPARE(text("maximumInUseEdit"), QString("9.88"));
  QCOMPARE(text("criterionName"), QString("PRICE"));
  QCOMPARE(text("decimalsEdit"), QString("2"));
  // The field sets decimals, and says so: "Display [2] decimals".
  QCOMPARE(text("digitsLabel"), QString("decimals"));

  if (action == "min" || action == "max") {
    const bool min = action == "min";
    // Typing 5 first gives the button something to overwrite; otherwise the field would already
    // show the found value and the check below would prove nothing.
    TypeInto(Control(&dialog, min ? "minimumInUseEdit" : "maximumInUseEdit"), "5");
    Click(&dialog, min ? "minimumToUseButton" : "maximumToUseButton");
    QCOMPARE(text(min ? "minimumInUseEdit" : "maximumInUseEdit"), QString(min ? "1.23" : "9.88"));
    // The new bound waits for OK, so the criterion still holds 0 here, while the model is already
    // dropped by the button.
    QCOMPARE(min ? problem.criteria[0].MinUseVal : problem.criteria[0].MaxUseVal, 0.0f);
    QCOMPARE(problem.modelAccepted, 0);
  } else if (action == "typedMin" || action == "typedMax") {
    TypeInto(Control(&dialog, action == "typedMin" ? "minimumInUseEdit" : "maximumInUseEdit"), typed);
  } else if (action == "typedBoth") {
    TypeInto(Control(&dialog, "minimumInUseEdit"), typed);
    TypeInto(Control(&dialog, "maximumInUseEdit"), typed);
  } else if (action == "digits") {
    TypeInto(Control(&dialog, "decimalsEdit"), typed);
    Control(&dialog, "minimumInUseEdit")->setFocus();  // leaving the digits field refreshes every number
    // The row that types -1 expects two decimals still, so the numbers look as they did on
    // opening.
    const QString min = typed == "3" ? "1.234" : "1.23";
    QCOMPARE(text("minimumValue"), min);
    QCOMPARE(text("minimumInUseEdit"), min);
    QCOMPARE(text("maximumInUseEdit"), QString(typed == "3" ? "9.876" : "9.88"));
  }
  Click(&dialog, "okButton");
  QFETCH(bool, refused);
  // A refused range leaves the dialog open with one message; otherwise OK closes it without any.
  QCOMPARE(dialog.isVisible(), refused);
  QCOMPARE(platform.Texts(), refused ? std::vector<std::string>{kEmptyRangeMessage} : std::vector<std::string>{});

  // For refused rows these checks show that nothing was stored, not even the end that was
  // acceptable by itself.
  const Criterion& price = problem.criteria[0];
  QTEST(price.MinInUse, "minInUse");
  QTEST(price.MinUseVal, "minUseVal");
  QTEST(price.MaxInUse, "maxInUse");
  QTEST(price.MaxUseVal, "maxUseVal");
  QTEST(price.decimals, "digits");
  QTEST(problem.modelAccepted, "funcOk");
  // The found range stays as computed from the alternatives, whatever bounds were chosen for use.
  QCOMPARE(price.MinValue, 1.234f);
  QCOMPARE(price.MaxValue, 9.876f);
}

// Supplies a main that creates the QApplication the widgets need and runs the private slots. The
// moc include after it is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(CriterionDialogTest)
#include "criterion_dialog_test.moc"
